// make_sfx: synthesises every sound effect and both music tracks of the game and writes them as Ogg
// Vorbis files named after their eSoundType / eBGMType value into the build's assets.
//
//   make_sfx --out build/assets/Sound [--report]
//
// Each clip is levelled to its class's loudness (Levels.h) with its peaks held under the ceiling,
// encoded, decoded again and, if the codec pushed its true peak over the ceiling, encoded once more
// with the gain corrected. The output depends on nothing but this code.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Effects.h"
#include "Levels.h"
#include "Loudness.h"
#include "OggWriter.h"
#include "Songs.h"
#include "Synth.h"
#include "engine/audio/OggVorbisFile.h"

namespace {

// Starting level for the builders; Level sets the final one for clips that have a loudness class.
constexpr double kPeak = 0.8913;  // -1 dBFS
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;

// Channels are kept apart, one vector each and of equal length. `music` selects the loudness
// measure.
struct Job {
    std::string name;
    std::vector<std::vector<float>> channels;
    float quality;
    bool music = false;
};

// `ok` is set at the very end of Make, so an early return counts as a failure and `error` tells
// why. The figures describe the decoded file, not the samples that went into the encoder.
struct Result {
    bool ok = false;
    std::string error;
    // seamStep is the jump from the last frame back to the first. Compared with maxStep, the
    // largest jump inside the clip, it shows whether the loop point stands out.
    double seconds = 0, peakDb = 0, rmsDb = 0, seamStep = 0, maxStep = 0;
    loudness::Levels levels;
    size_t bytes = 0;
};

// Silence gets a floor of -120 instead of minus infinity.
double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -120.0;
}

// Frame by frame, L0 R0 L1 R1 for stereo. The length comes from the first channel, so the others
// must not be shorter.
std::vector<float> Interleave(const std::vector<std::vector<float>>& ch) {
    const size_t n = ch.empty() ? 0 : ch[0].size();
    std::vector<float> out(n * ch.size());
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < ch.size(); ++c) out[i * ch.size() + c] = ch[c][i];
    return out;
}

// Music is judged over its whole length, an effect by its loudest moment, so silence around a
// short sound does not count against it.
double Loudness(const std::vector<std::vector<float>>& ch, bool music) {
    const auto l = loudness::Measure(Interleave(ch), static_cast<int>(ch.size()), sfx::kRate, false);
    return music ? l.integrated : l.momentaryMax;
}

// Holds every sample under `ceiling`: the gain needed at each peak is reached smoothly a little
// ahead of it and let go over 40 ms, so the limiting itself makes no click.
void Limit(std::vector<std::vector<float>>& ch, double ceiling) {
    const size_t n = ch.empty() ? 0 : ch[0].size();
    std::vector<double> g(n, 1.0);
    // The gain is found from the loudest channel of the frame and shared by the others, which
    // keeps the stereo image in place. A peak of 1.0 under a ceiling of 0.8 needs 0.8.
    for (size_t i = 0; i < n; ++i) {
        double m = 0;
        for (const auto& c : ch) m = std::max(m, static_cast<double>(std::abs(c[i])));
        if (m > ceiling) g[i] = ceiling / m;
    }
    const double attack = 1 - std::exp(-1.0 / (0.0015 * sfx::kRate));
    const double release = 1 - std::exp(-1.0 / (0.04 * sfx::kRate));
    std::vector<double> ahead(g);
    // Runs backwards so that the gain starts to fall before the peak arrives, with a time constant
    // of 1.5 ms or about 66 samples. The loop ends at index 1 because it writes i - 1, and an
    // empty clip skips it.
    for (size_t i = n; i-- > 1;) ahead[i - 1] = std::min(ahead[i - 1], ahead[i] + (1 - ahead[i]) * attack);
    double held = 1;
    for (size_t i = 0; i < n; ++i) {
        // Follows a falling gain at once and recovers slowly. It cannot rise above ahead[i], which
        // is at most g[i], so the ceiling holds at each sample.
        held = std::min(ahead[i], held + (1 - held) * release);
        const double gain = std::min(held, g[i]);
        for (auto& c : ch) c[i] = static_cast<float>(c[i] * gain);
    }
}

// To the class's loudness, sample peaks under the ceiling less a margin for the codec and the
// peaks between samples.
void Level(std::vector<std::vector<float>>& ch, const std::string& name, bool music) {
    // A clip without a class keeps the level it came with.
    const auto cls = sfx::LevelOf(name);
    if (!cls) return;
    const double target = sfx::TargetOf(*cls).lufs;
    const double ceiling = std::pow(10.0, (sfx::kCeilingDbtp - 1.0) / 20);
    // Limiting takes away some loudness, so gain and limiter are repeated until the target is met
    // within 0.2 or ten passes are done.
    for (int pass = 0; pass < 10; ++pass) {
        const double now = Loudness(ch, music);
        // Near silence the computed gain would be enormous, so such a clip is left alone.
        if (now <= -119) return;
        const double gain = std::pow(10.0, (target - now) / 20);
        // Not tested on the first pass, so that even a clip already at its target goes through the
        // limiter once.
        if (pass > 0 && std::abs(target - now) < 0.2) return;
        for (auto& c : ch)
            for (float& v : c) v = static_cast<float>(v * gain);
        Limit(ch, ceiling);
    }
}

// Runs on a pool thread and works on its own copy of the job. Errors come back in the Result,
// since an exception leaving the thread would end the program.
Result Make(const Job& original, const std::filesystem::path& dir) {
    Job job = original;
    Level(job.channels, job.name, job.music);
    Result r;
    const std::string path = (dir / (job.name + ".ogg")).string();
    const std::string tmp = path + ".part";
    double gain = 1;
    std::optional<engine::OggVorbisFile::Decoded> decoded;
    std::string bytes;
    // Each pass starts again from the levelled samples with the gain gathered so far, so coding
    // losses do not pile up. The third pass is kept whatever its true peak.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<std::vector<float>> scaled = job.channels;
        for (auto& ch : scaled)
            for (float& v : ch) v = static_cast<float>(v * gain);
        bytes = sfx::EncodeVorbis(scaled, sfx::kRate, job.quality, job.name);
        if (bytes.empty() || !sfx::WriteFileAtomically(tmp, bytes, &r.error)) {
            if (r.error.empty()) r.error = "the encoder refused the clip";
            return r;
        }
        decoded = engine::OggVorbisFile::Decode(tmp, &r.error);
        if (!decoded) return r;
        r.levels = loudness::Measure(decoded->samples, decoded->info.channels, decoded->info.sampleRate);
        if (r.levels.truePeak <= sfx::kCeilingDbtp) break;
        // Aims 0.2 dB below the ceiling: a true peak 0.5 dB over it lowers the gain by 0.7 dB, a
        // factor of about 0.923.
        gain *= std::pow(10.0, (sfx::kCeilingDbtp - 0.2 - r.levels.truePeak) / 20);
    }
    std::error_code ec;
    // The final name is touched only after a successful encode and decode, so a clip that fails
    // earlier leaves an existing file in place. Both names are in one directory, so no copy
    // between file systems is needed.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        r.error = "cannot write " + path + ": " + ec.message();
        return r;
    }
    const auto& s = decoded->samples;
    const int nch = decoded->info.channels;
    double peak = 0, sum = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
        sum += static_cast<double>(v) * v;
    }
    const size_t frames = s.size() / static_cast<size_t>(nch);
    // Samples are interleaved, so the neighbour in the same channel is nch places back.
    for (size_t i = 1; i < frames; ++i)
        for (int c = 0; c < nch; ++c)
            r.maxStep =
                std::max(r.maxStep, static_cast<double>(std::abs(s[i * nch + c] - s[(i - 1) * nch + c])));
    for (int c = 0; c < nch && frames > 0; ++c)
        r.seamStep = std::max(
            r.seamStep, static_cast<double>(std::abs(s[static_cast<size_t>(c)] - s[(frames - 1) * nch + c])));
    r.ok = true;
    r.seconds = decoded->info.seconds();
    r.peakDb = Db(peak);
    // The minimum of 1 keeps an empty clip from dividing zero by zero.
    r.rmsDb = Db(std::sqrt(sum / std::max<size_t>(1, s.size())));
    r.bytes = bytes.size();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // "--out" as the last argument has no value and ends in the unknown option branch. Usage
        // errors return 2, failures while working return 1.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--report") {
            report = true;
        } else {
            std::fprintf(stderr, "make_sfx: unknown option '%s'\nusage: make_sfx --out DIR [--report]\n",
                         a.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make_sfx --out DIR [--report]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    // A directory that exists already is not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "make_sfx: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<Job> jobs;
    // The long tracks first, so they start while the effects fill the other threads.
    for (sfx::Song song : {sfx::MakeTitleBGM(kPeak), sfx::MakeGameBGM(kPeak), sfx::MakeLobbyBGM(kPeak)})
        jobs.push_back({song.name, {std::move(song.left), std::move(song.right)}, kMusicQuality, true});
    // Effects are mono: their samples become the single channel of the job.
    for (sfx::Effect& e : sfx::MakeEffects(kPeak))
        jobs.push_back({e.name, {std::move(e.samples)}, kEffectQuality});

    // Sized before the threads start, so each job writes its own element without a lock and
    // nothing is reallocated.
    std::vector<Result> results(jobs.size());
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the number is unknown; the clamp still gives one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic counter hands out each index once. A thread that finishes a short clip
            // takes the next one, so long tracks do not hold up the rest.
            for (size_t i; (i = next++) < jobs.size();) results[i] = Make(jobs[i], out);
        });
    // The results may be read only after the joins.
    for (auto& t : pool) t.join();

    int failed = 0;
    size_t total = 0;
    // Reporting follows job order, whichever thread finished first. A failed clip is named and
    // counted but does not keep the others from being written.
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Result& r = results[i];
        if (!r.ok) {
            std::fprintf(stderr, "make_sfx: %s: %s\n", jobs[i].name.c_str(), r.error.c_str());
            ++failed;
            continue;
        }
        total += r.bytes;
        if (report)
            std::printf(
                "%-18s %7.2f s  %s %6.1f LUFS  true peak %6.2f dBTP  peak %6.2f dBFS  rms %6.1f dBFS  "
                "%7zu bytes  seam %.4f (max step %.4f)\n",
                jobs[i].name.c_str(), r.seconds, jobs[i].music ? "integrated" : "momentary max",
                jobs[i].music ? r.levels.integrated : r.levels.momentaryMax, r.levels.truePeak, r.peakDb,
                r.rmsDb, r.bytes, r.seamStep, r.maxStep);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (report)
        std::printf("%zu clips, %zu bytes, %.2f s\n", jobs.size() - static_cast<size_t>(failed), total, secs);
    return failed ? 1 : 0;
}
