// sound_levels: what the player hears, in figures.
//
//   sound_levels --clips build/assets/Sound      each clip's loudness and true peak, by class
//   sound_levels --capture mix.raw               a capture of the mixed output (16-bit stereo,
//                                                44.1 kHz, as SDL's disk driver writes it)
//
// For the clips: momentary maximum (integrated for music) against the class target, true peak, and
// the spread per class; the exit status is 1 when a clip misses its target by more than the
// tolerance or goes over the ceiling. For a capture: full-scale samples, peak, loudness, and the
// largest jump of the 10 ms level against its neighbours (a hard cut shows as a big one).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

int Clips(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".ogg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    struct Spread {
        double lo = 1e9, hi = -1e9;
    };
    std::map<std::string, Spread> spread;
    int bad = 0;
    std::printf("%-20s %-10s %8s %8s %8s\n", "clip", "class", "LUFS", "target", "dBTP");
    for (const auto& f : files) {
        const std::string name = f.stem().string();
        std::string error;
        auto d = engine::OggVorbisFile::Decode(f.string(), &error);
        if (!d) {
            std::printf("%-20s cannot be read: %s\n", name.c_str(), error.c_str());
            ++bad;
            continue;
        }
        const auto l = loudness::Measure(d->samples, d->info.channels, d->info.sampleRate);
        const auto cls = sfx::LevelOf(name);
        const bool music = cls == sfx::LevelClass::Music;
        const double lufs = music ? l.integrated : l.momentaryMax;
        const char* cname = cls ? sfx::TargetOf(*cls).name : "?";
        const double target = cls ? sfx::TargetOf(*cls).lufs : 0;
        const bool off = !cls || std::abs(lufs - target) > sfx::kToleranceLu || l.truePeak > sfx::kCeilingDbtp;
        bad += off;
        std::printf("%-20s %-10s %8.1f %8.1f %8.2f%s\n", name.c_str(), cname, lufs, target, l.truePeak,
                    off ? "  <- off" : "");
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

int Capture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t n = bytes.size() / 2 & ~size_t(1);
    std::vector<float> s(n);
    size_t clipped = 0;
    for (size_t i = 0; i < n; ++i) {
        int16_t v;
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        if (v >= 32767 || v <= -32767) ++clipped;
        s[i] = static_cast<float>(v / 32768.0);
    }
    const auto l = loudness::Measure(s, 2, 44100, n < 44100u * 2 * 60);
    // 10 ms levels; a jump is against the quieter neighbour, ignoring the near-silent.
    double jump = 0, at = 0;
    std::vector<double> lv;
    for (size_t i = 0; i + 882 <= n; i += 882) {
        double e = 0;
        for (size_t k = i; k < i + 882; ++k) e += static_cast<double>(s[k]) * s[k];
        lv.push_back(loudness::Db(std::sqrt(e / 882)));
    }
    for (size_t i = 1; i < lv.size(); ++i) {
        const double a = std::max(lv[i - 1], -60.0), b = std::max(lv[i], -60.0);
        if (std::abs(a - b) > jump) {
            jump = std::abs(a - b);
            at = static_cast<double>(i) * 0.01;
        }
    }
    std::printf("%.1f s captured\nfull-scale samples %zu\nsample peak %.2f dBFS\n", static_cast<double>(n) / 2 / 44100,
                clipped, l.samplePeak);
    if (n < 44100u * 2 * 60) std::printf("true peak %.2f dBTP\n", l.truePeak);
    std::printf("momentary max %.1f LUFS\nintegrated %.1f LUFS\nlargest 10 ms level jump %.1f dB at %.2f s\n",
                l.momentaryMax, l.integrated, jump, at);
    return clipped ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--clips") return Clips(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--capture") return Capture(argv[2]);
    std::fprintf(stderr, "usage: sound_levels --clips DIR | --capture FILE.raw\n");
    return 2;
}
