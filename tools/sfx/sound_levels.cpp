// sound_levels: what the player hears, in figures.
//
//   sound_levels --clips build/assets/Sound      each clip's loudness and true peak, by class
//   sound_levels --capture mix.raw               a capture of the mixed output (16-bit stereo,
//                                                44.1 kHz, as SDL's disk driver writes it)
//   sound_levels --silences mix.raw              where a capture falls silent (an ad's pause)
//   sound_levels --spectrogram IN OUT.png [FROM TO]
//                                                a picture of a clip (.ogg) or a stretch of a
//                                                capture (.raw, seconds FROM to TO)
//
// For the clips: momentary maximum (integrated for music) against the class target, true peak, and
// the spread per class; the exit status is 1 when a clip misses its target by more than the
// tolerance or goes over the ceiling. For a capture: full-scale samples, peak, loudness, and the
// largest jump of the 10 ms level against its neighbours (a hard cut shows as a big one).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Levels.h"
#include "Loudness.h"
#include "engine/audio/OggVorbisFile.h"

namespace {

// Looks only at the folder itself, not its subfolders. Returns 2 when the folder cannot be listed
// or holds no .ogg file, 1 when at least one clip is unreadable or off, and 0 otherwise.
int Clips(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ogg") files.push_back(it->path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "sound_levels: no clips in '%s'%s%s\n", dir.string().c_str(), ec ? ": " : "",
                     ec ? ec.message().c_str() : "");
        return 2;
    }
    // Directory iteration has no defined order, so the list is sorted to make two reports
    // comparable line by line.
    std::sort(files.begin(), files.end());
    struct Spread {
        // The bounds start inverted so that the first clip of a class replaces both of them.
        double lo = 1e9, hi = -1e9;
    };
    std::map<std::string, Spread> spread;
    int bad = 0;
    std::printf("%-20s %-10s %8s %8s %8s\n", "clip", "class", "LUFS", "target", "dBTP");
    for (const auto& f : files) {
        const std::string name = f.stem().string();
        std::string error;
        auto d = engine::OggVorbisFile::Decode(f.string(), &error);
        // An unreadable clip counts as bad but does not stop the run, so one report covers the
        // whole folder.
        if (!d) {
            std::printf("%-20s cannot be read: %s\n", name.c_str(), error.c_str());
            ++bad;
            continue;
        }
        const auto l = loudness::Measure(d->samples, d->info.channels, d->info.sampleRate);
        // A name without a class compares unequal to Music, so it is measured by its momentary
        // maximum. It prints "?" with a target of 0 and is marked off whatever its level.
        const auto cls = sfx::LevelOf(name);
        const bool music = cls == sfx::LevelClass::Music;
        const double lufs = music ? l.integrated : l.momentaryMax;
        const char* cname = cls ? sfx::TargetOf(*cls).name : "?";
        const double target = cls ? sfx::TargetOf(*cls).lufs : 0;
        const bool off =
            !cls || std::abs(lufs - target) > sfx::kToleranceLu || l.truePeak > sfx::kCeilingDbtp;
        // A bool adds 0 or 1, so a clip that misses both its target and the ceiling still counts
        // once.
        bad += off;
        std::printf("%-20s %-10s %8.1f %8.1f %8.2f%s\n", name.c_str(), cname, lufs, target, l.truePeak,
                    off ? "  <- off" : "");
        // Spread is kept as distance from the target, not as absolute loudness: clips 1.2 LU under
        // and 0.8 LU over print as -1.2 .. +0.8. Music and unclassified clips stay out of it.
        if (cls && !music) {
            Spread& s = spread[cname];
            s.lo = std::min(s.lo, lufs - target);
            s.hi = std::max(s.hi, lufs - target);
        }
    }
    for (const auto& [cname, s] : spread)
        std::printf("spread %-10s %+.1f .. %+.1f LU around the target\n", cname.c_str(), s.lo, s.hi);
    std::printf("%d clip(s) off\n", bad);
    return bad ? 1 : 0;
}

// A raw capture (16-bit stereo), as floats; empty (with a message) when it cannot be read.
std::vector<float> ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sound_levels: cannot read '%s'\n", file.string().c_str());
        return {};
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Dividing by 4 first keeps whole stereo frames only: 10 bytes give 2 frames, so 4 samples,
    // and the last 2 bytes are dropped. Later code can then rely on an even count.
    std::vector<float> s(bytes.size() / 4 * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        int16_t v;
        // Copying the two bytes avoids an unaligned or wrongly typed read. The sample is taken in
        // the machine's own byte order.
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        // Dividing by 32768 maps -32768 to exactly -1.0, while 32767 lands just below 1.0.
        s[i] = static_cast<float>(v / 32768.0);
    }
    return s;
}

// Returns 2 when there is nothing to measure and 1 when at least one sample is at full scale;
// loudness and jumps are printed but do not affect the status.
int Capture(const std::filesystem::path& file) {
    const std::vector<float> s = ReadRaw(file);
    if (s.empty()) return 2;
    const size_t n = s.size();
    // Both -32768 and -32767 count as full scale, to match 32767 on the positive side. These
    // fractions are exact in a float, so the comparisons need no margin.
    size_t clipped = 0;
    for (float v : s)
        if (v >= 32767 / 32768.0f || v <= -32767 / 32768.0f) ++clipped;
    // The last argument is true only for captures under 60 seconds (5,292,000 interleaved
    // samples). The true peak line below is printed under the same condition, so the two must
    // change together.
    const auto l = loudness::Measure(s, 2, 44100, n < 44100u * 2 * 60);
    // 10 ms levels; a jump is against the quieter neighbour, ignoring the near-silent.
    double jump = 0, at = 0;
    std::vector<double> lv;
    // 882 samples are 441 stereo frames, 10 ms at 44.1 kHz. Both channels go into one RMS value,
    // and an incomplete block at the end is left out.
    for (size_t i = 0; i + 882 <= n; i += 882) {
        double e = 0;
        for (size_t k = i; k < i + 882; ++k) e += static_cast<double>(s[k]) * s[k];
        lv.push_back(loudness::Db(std::sqrt(e / 882)));
    }
    for (size_t i = 1; i < lv.size(); ++i) {
        // Levels are raised to at least -60 dB before comparing, so a step from -90 to -65 counts
        // as 0 dB and one from -90 to -20 as 40 dB.
        const double a = std::max(lv[i - 1], -60.0), b = std::max(lv[i], -60.0);
        if (std::abs(a - b) > jump) {
            jump = std::abs(a - b);
            // The time is the start of the later block of the pair. The strict comparison above
            // keeps the earliest of equally large jumps.
            at = static_cast<double>(i) * 0.01;
        }
    }
    std::printf("%.1f s captured\nfull-scale samples %zu\nsample peak %.2f dBFS\n",
                static_cast<double>(n) / 2 / 44100, clipped, l.samplePeak);
    if (n < 44100u * 2 * 60) std::printf("true peak %.2f dBTP\n", l.truePeak);
    std::printf("momentary max %.1f LUFS\nintegrated %.1f LUFS\nlargest 10 ms level jump %.1f dB at %.2f s\n",
                l.momentaryMax, l.integrated, jump, at);
    return clipped ? 1 : 0;
}

// Walks the capture in 10 ms blocks and joins neighbouring quiet ones into a stretch, which is
// printed when the next loud block ends it.
int Silences(const std::filesystem::path& file) {
    const std::vector<float> s = ReadRaw(file);
    if (s.empty()) return 2;
    const size_t frames = s.size() / 2, block = 441;  // 10 ms
    // A negative start means that no quiet stretch is open.
    double start = -1;
    for (size_t b = 0; b * block < frames; ++b) {
        bool quiet = true;
        // The bound is cut to the capture's length because the last block may be short, and the
        // scan stops at the first loud sample. With 16-bit input the limit of 1e-4 lets values up
        // to 3 either way pass as quiet (3 / 32768 is about 0.00009); 4 is already loud.
        for (size_t i = b * block * 2; i < std::min(s.size(), (b + 1) * block * 2) && quiet; ++i)
            quiet = std::abs(s[i]) < 1e-4f;
        const double t = static_cast<double>(b) * 0.01;
        if (quiet && start < 0) start = t;
        if (!quiet && start >= 0) {
            // Shorter gaps are dropped: quiet from 1.00 to 1.30 s prints nothing, while 1.00 to
            // 1.60 s is reported as 0.60 s.
            if (t - start >= 0.5) std::printf("silent %.2f .. %.2f s (%.2f s)\n", start, t, t - start);
            start = -1;
        }
    }
    return 0;
}

// PNG with stored (uncompressed) deflate blocks: no library needed, and these pictures are small.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, which applies
        // the polynomial only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c;
}

// Appends one PNG chunk: length, type, data, CRC, with the numbers big-endian. The length counts
// the data alone, but the CRC covers the type as well, hence the joined body.
void Chunk(std::string& out, const char* type, const std::string& data) {
    auto be = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be(static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    be(Crc(reinterpret_cast<const uint8_t*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

// Expects rgb to hold at least w * h * 3 bytes, rows from the top down; the size is not checked
// here.
bool WritePng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgb) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // PNG wants a filter byte before each row; 0 means the row is stored unfiltered.
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(y) * w * 3,
                   static_cast<size_t>(w) * 3);
    }
    std::string z = "\x78\x01";
    // Adler-32 over the uncompressed bytes, filter bytes included. The loop reads unsigned char
    // because a negative value would spoil the sums.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, hence the steps of 65535. A picture 200 wide and 160
    // high has 160 rows of 601 bytes, 96160 in all, and becomes blocks of 65535 and 30625 bytes,
    // with only the second flagged as last.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // The length goes low byte first, followed by its complement, unlike the big-endian
        // numbers elsewhere in the PNG.
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        if (raw.empty()) break;
    }
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<char>((adler >> s) & 0xFF));
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    for (uint32_t v : {static_cast<uint32_t>(w), static_cast<uint32_t>(h)})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<char>((v >> s) & 0xFF));
    // The explicit length is needed because the string contains zero bytes, which would otherwise
    // end it early.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

// Time across, 60 Hz to 20 kHz up on a log scale, level as colour over 80 dB.
int Spectrogram(const std::filesystem::path& in, const std::filesystem::path& out, double from, double to) {
    std::vector<float> mono;
    int rate = 44100;
    if (in.extension() == ".ogg") {
        std::string error;
        auto d = engine::OggVorbisFile::Decode(in.string(), &error);
        if (!d) {
            std::fprintf(stderr, "sound_levels: %s\n", error.c_str());
            return 1;
        }
        rate = d->info.sampleRate;
        const size_t ch = static_cast<size_t>(d->info.channels);
        // Only the first channel of a clip is drawn, whereas a capture is averaged over both
        // channels.
        for (size_t i = 0; i + ch <= d->samples.size(); i += ch) mono.push_back(d->samples[i]);
    } else {
        const std::vector<float> s = ReadRaw(in);
        const size_t a = static_cast<size_t>(from * rate),
                     b = std::min(s.size() / 2, static_cast<size_t>(to * rate));
        for (size_t i = a; i < b; ++i) mono.push_back(0.5f * (s[2 * i] + s[2 * i + 1]));
    }
    constexpr int kH = 160, kFrame = 2048;
    const double seconds = static_cast<double>(mono.size()) / rate;
    // 400 columns per second within limits: 0.25 s is widened to 200, 2 s gives 800, and 4 s or
    // more gives 1600.
    const int w = std::clamp(static_cast<int>(seconds * 400), 200, 1600);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * kH * 3);
    std::vector<double> window(kFrame);
    // A Hann window fades both ends of the frame so that its edges do not smear energy across the
    // picture.
    for (int i = 0; i < kFrame; ++i)
        window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / kFrame);
    for (int x = 0; x < w; ++x) {
        const long centre = static_cast<long>(static_cast<double>(x) / w * static_cast<double>(mono.size()));
        for (int y = 0; y < kH; ++y) {
            // Row 0 is 20 kHz and the bottom row 60 Hz, in equal ratios, so half the height is
            // about 1.1 kHz.
            const double f = 60 * std::pow(20000.0 / 60, static_cast<double>(kH - 1 - y) / (kH - 1));
            double re = 0, im = 0;
            // Correlates the frame with a single frequency, since the log-spaced rows do not fall
            // on FFT bins. The cost is 2048 steps per pixel, about 524 million for a picture 1600
            // wide.
            for (int i = 0; i < kFrame; ++i) {
                const long at = centre - kFrame / 2 + i;
                // Positions outside the sound count as silence, so the first and last columns work
                // with partly empty frames.
                if (at < 0 || at >= static_cast<long>(mono.size())) continue;
                const double v = mono[static_cast<size_t>(at)] * window[static_cast<size_t>(i)];
                const double ph = 2 * M_PI * f * i / rate;
                re += v * std::cos(ph);
                im -= v * std::sin(ph);
            }
            // The window sums to half the frame, so a full-scale sine gives a magnitude of kFrame
            // / 4; dividing by its square puts that sine at 0 dB. The 1e-12 keeps the logarithm
            // finite on silence.
            const double db = 10 * std::log10((re * re + im * im) / (kFrame * kFrame / 16.0) + 1e-12);
            // -80 dB and below become 0, -40 dB becomes 0.5, and 0 dB and above become 1.
            const double t = std::clamp((db + 80) / 80, 0.0, 1.0);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // Dark blue through red to yellow-white.
            p[0] = static_cast<uint8_t>(255 * std::clamp(t * 2, 0.0, 1.0));
            p[1] = static_cast<uint8_t>(255 * std::clamp(t * 2 - 1, 0.0, 1.0));
            p[2] = static_cast<uint8_t>(
                255 * std::clamp(0.4 - std::abs(t - 0.25) * 1.6 + (t > 0.85 ? t - 0.85 : 0) * 4, 0.0, 1.0));
        }
    }
    if (!WritePng(out, w, kH, rgb)) {
        std::fprintf(stderr, "sound_levels: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%s: %.2f s, %d x %d\n", out.string().c_str(), seconds, w, kH);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // Argument counts are matched exactly, so a missing or extra argument falls through to the
    // usage text and status 2.
    if (argc == 3 && mode == "--clips") return Clips(argv[2]);
    if (argc == 3 && mode == "--capture") return Capture(argv[2]);
    if (argc == 3 && mode == "--silences") return Silences(argv[2]);
    if ((argc == 4 || argc == 6) && mode == "--spectrogram")
        return Spectrogram(argv[2], argv[3], argc == 6 ? std::atof(argv[4]) : 0,
                           argc == 6 ? std::atof(argv[5]) : 0);
    std::fprintf(stderr,
                 "usage: sound_levels --clips DIR | --capture FILE.raw | --silences FILE.raw |\n"
                 "       --spectrogram IN.ogg|IN.raw OUT.png [FROM TO]\n");
    return 2;
}
