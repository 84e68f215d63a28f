#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "game/audio/SoundLibrary.h"
#include "game/foundation/AudioEnums.h"
#include "game/foundation/EnumReflection.h"
#include "tools/sfx/Levels.h"
#include "tools/sfx/Loudness.h"

namespace game {
namespace {

using engine::OggVorbisFile;

struct Measured {
    OggVorbisFile::Info info;
    double peak = 0, rms = 0;
    double largestStep = 0;  // between neighbouring samples of one channel, inside the clip
    double seamStep = 0;     // from the last sample back to the first, as a loop plays it
};

Measured Measure(const OggVorbisFile::Decoded& d) {
    Measured m;
    m.info = d.info;
    const auto& s = d.samples;
    const size_t ch = static_cast<size_t>(d.info.channels), frames = s.size() / ch;
    double sum = 0;
    for (float v : s) {
        m.peak = std::max(m.peak, static_cast<double>(std::abs(v)));
        sum += static_cast<double>(v) * v;
    }
    m.rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(1, s.size())));
    for (size_t c = 0; c < ch; ++c) {
        for (size_t i = 1; i < frames; ++i)
            m.largestStep =
                std::max(m.largestStep, static_cast<double>(std::abs(s[i * ch + c] - s[(i - 1) * ch + c])));
        m.seamStep = std::max(m.seamStep, static_cast<double>(std::abs(s[c] - s[(frames - 1) * ch + c])));
    }
    return m;
}

double Db(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

OggVorbisFile::Decoded DecodeBuilt(std::string_view name) {
    const std::string file = SoundLibrary::FileOf(name);
    auto path = engine::Assets::Locate(file);
    EXPECT_TRUE(path) << file << " was not built";
    if (!path) return {};
    std::string error;
    auto d = OggVorbisFile::Decode(path->string(), &error);
    EXPECT_TRUE(d) << error;
    return d ? std::move(*d) : OggVorbisFile::Decoded{};
}

// The beat: the lag (0.35 to 1 s, 60 to 170 beats a minute) at which the loudness envelope best
// matches itself.
double BeatSeconds(const OggVorbisFile::Decoded& d) {
    const size_t ch = static_cast<size_t>(d.info.channels);
    const size_t hop = static_cast<size_t>(d.info.sampleRate / 100);  // 10 ms
    std::vector<double> env;
    for (size_t i = 0; (i + hop) * ch <= d.samples.size(); i += hop) {
        double e = 0;
        for (size_t k = i * ch; k < (i + hop) * ch; ++k)
            e += static_cast<double>(d.samples[k]) * d.samples[k];
        env.push_back(std::sqrt(e / static_cast<double>(hop * ch)));
    }
    // Onsets only: the rises of the envelope.
    std::vector<double> rise(env.size(), 0);
    for (size_t i = 1; i < env.size(); ++i) rise[i] = std::max(0.0, env[i] - env[i - 1]);
    std::vector<double> scores(101, 0);
    double bestScore = -1;
    for (size_t lag = 35; lag <= 100; ++lag) {
        for (size_t i = lag; i < rise.size(); ++i) scores[lag] += rise[i] * rise[i - lag];
        bestScore = std::max(bestScore, scores[lag]);
    }
    // A bar's backbeat matches itself every two beats almost as well as every beat; the shortest lag
    // that matches nearly as well as the best is the beat.
    for (size_t lag = 35; lag <= 100; ++lag)
        if (scores[lag] >= 0.8 * bestScore) return static_cast<double>(lag) / 100.0;
    return 0;
}

// Loudness as heard, against the class table make_sfx levels by: a hit must not sit under the music
// nor a stinger far over it, and no clip may reach the ceiling between its samples.
TEST(SoundClipsTest, EveryClipIsAtItsClassLoudnessUnderTheCeiling) {
    std::vector<std::string> names;
    for (eSoundType t : EnumValues<eSoundType>())
        if (t != eSoundType::Count) names.emplace_back(EnumName(t));
    for (eBGMType t : EnumValues<eBGMType>()) names.emplace_back(EnumName(t));
    for (const std::string& name : names) {
        const auto level = sfx::LevelOf(name);
        if (!level) {
            ADD_FAILURE() << name << " has no loudness class";
            continue;
        }
        OggVorbisFile::Decoded d = DecodeBuilt(name);
        if (d.samples.empty()) {
            ADD_FAILURE() << name << " holds no sound";
            continue;
        }
        const bool music = *level == sfx::LevelClass::Music;
        const auto l = loudness::Measure(d.samples, d.info.channels, d.info.sampleRate, !music);
        const double heard = music ? l.integrated : l.momentaryMax;
        EXPECT_NEAR(heard, sfx::TargetOf(*level).lufs, sfx::kToleranceLu) << name;
        EXPECT_LE(l.truePeak, sfx::kCeilingDbtp) << name;
        if (music) continue;
        // Short enough not to mask the next; the count-down and the fanfares take longer.
        if (name == "OfficeAmbience") continue;  // a loop, as long as it needs
        EXPECT_LE(d.info.seconds(), 4.0) << name;
        EXPECT_GE(d.info.seconds(), 0.02) << name;
    }
}

// The meter itself, on signals whose figures are known: a full-scale 1 kHz sine reads -3 LUFS in one
// channel, so 0 in two; and a sine at a quarter of the rate, sampled off its crests, peaks between
// its samples above its largest sample.
TEST(SoundClipsTest, TheLoudnessMeterReadsKnownSignals) {
    const int rate = 48000;
    std::vector<float> sine(static_cast<size_t>(rate) * 2 * 2);
    for (size_t i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] =
            static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / rate));
    const auto l = loudness::Measure(sine, 2, rate);
    EXPECT_NEAR(l.momentaryMax, 0.0, 0.2) << "a 0 dBFS 1 kHz stereo sine";
    EXPECT_NEAR(l.integrated, l.momentaryMax, 0.1);
    // Mono plays on both speakers: the same figure.
    std::vector<float> mono(sine.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = sine[2 * i];
    EXPECT_NEAR(loudness::Measure(mono, 1, rate).momentaryMax, l.momentaryMax, 0.05);
    // Sampled at 45 degrees off its crests, a sine at rate/4 shows 0.707 but peaks at 1.
    std::vector<float> quarter(4096);
    for (size_t i = 0; i < quarter.size(); ++i)
        quarter[i] = static_cast<float>(
            std::sin(std::numbers::pi / 2 * static_cast<double>(i) + std::numbers::pi / 4));
    const auto q = loudness::Measure(quarter, 1, rate);
    EXPECT_NEAR(q.samplePeak, -3.0, 0.1);
    EXPECT_NEAR(q.truePeak, 0.0, 0.3);
}

// Log power in 48 bands from 60 Hz to 16 kHz, per 23 ms frame: enough to tell two recipes apart.
std::vector<std::vector<double>> Spectrogram(const OggVorbisFile::Decoded& d) {
    const size_t ch = static_cast<size_t>(d.info.channels), frames = d.samples.size() / ch;
    constexpr size_t kFrame = 1024, kBands = 48;
    std::vector<std::vector<double>> out;
    for (size_t at = 0; at + kFrame <= frames; at += kFrame / 2) {
        std::vector<double> row(kBands);
        for (size_t k = 0; k < kBands; ++k) {
            const double f = 60 * std::pow(16000.0 / 60, static_cast<double>(k) / (kBands - 1));
            double re = 0, im = 0;
            for (size_t i = 0; i < kFrame; ++i) {
                const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFrame);
                const double x = d.samples[(at + i) * ch] * w;
                const double ph = 2 * std::numbers::pi * f * static_cast<double>(i) / d.info.sampleRate;
                re += x * std::cos(ph);
                im -= x * std::sin(ph);
            }
            row[k] = 10 * std::log10(re * re + im * im + 1e-9);
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Pearson correlation of two spectrograms over the frames both have, each frame taken relative to
// its own mean: the shape of the spectrum over time, not how every hit starts loud and decays.
double Likeness(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    std::vector<double> x, y;
    auto mean = [](const std::vector<double>& row) {
        double m = 0;
        for (double v : row) m += v / static_cast<double>(row.size());
        return m;
    };
    for (size_t t = 0; t < std::min(a.size(), b.size()); ++t) {
        const double ma = mean(a[t]), mb = mean(b[t]);
        for (size_t k = 0; k < a[t].size(); ++k) {
            x.push_back(a[t][k] - ma);
            y.push_back(b[t][k] - mb);
        }
    }
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy + 1e-12);
}

double CentroidHz(const OggVorbisFile::Decoded& d) {
    const auto s = Spectrogram(d);
    double num = 0, den = 0;
    for (const auto& row : s)
        for (size_t k = 0; k < row.size(); ++k) {
            const double f = 60 * std::pow(16000.0 / 60, static_cast<double>(k) / (row.size() - 1));
            const double p = std::pow(10.0, row[k] / 10) * f;  // per band of width ~ f
            num += p * f;
            den += p;
        }
    return num / den;
}

// The hits are different sounds, not one recipe at three pitches; they thud and smack rather than
// hiss; and each frequent effect comes in takes that are alike but not the same.
TEST(SoundClipsTest, HitsAreDistinctSoundsWithTakesThatVary) {
    struct Pair {
        const char *a, *b;
    };
    for (Pair p : {Pair{"Attack", "Critical"}, Pair{"Attack", "CounterDamage"},
                   Pair{"Critical", "CounterDamage"}, Pair{"Page", "Throw"}}) {
        EXPECT_LT(Likeness(Spectrogram(DecodeBuilt(p.a)), Spectrogram(DecodeBuilt(p.b))), 0.8)
            << p.a << " and " << p.b;
    }
    for (const char* hit : {"Attack", "Damage", "CounterDamage", "Counter"})
        EXPECT_LT(CentroidHz(DecodeBuilt(hit)), 3500) << hit << " is more hiss than hit";
    EXPECT_GT(CentroidHz(DecodeBuilt("Critical")), CentroidHz(DecodeBuilt("Attack")))
        << "a critical is brighter";

    for (const char* name : {"Attack", "Critical", "Damage", "Counter", "CounterDamage", "Salary"}) {
        const auto takes = SoundLibrary::Variants(name);
        EXPECT_GE(takes.size() + 1, 3u) << name;
        EXPECT_LE(takes.size() + 1, 5u) << name;
        const auto first = Spectrogram(DecodeBuilt(name));
        for (const auto& take : takes) {
            EXPECT_EQ(take->name, name) << "a take is reported as its effect";
            std::string error;
            auto d = OggVorbisFile::Decode(take->path, &error);
            ASSERT_TRUE(d) << error;
            const double like = Likeness(first, Spectrogram(*d));
            EXPECT_LT(like, 0.985) << take->path << " is the same sound again";
            EXPECT_GT(like, 0.5) << take->path << " is another sound altogether";
        }
    }
}

// Every effect dies away: its last 10 ms are far under its loudest, so nothing ends on a cut.
TEST(SoundClipsTest, EveryEffectEndsInADecayingTail) {
    for (eSoundType t : EnumValues<eSoundType>()) {
        if (t == eSoundType::Count || t == eSoundType::OfficeAmbience) continue;
        const std::string name(EnumName(t));
        const OggVorbisFile::Decoded d = DecodeBuilt(name);
        const size_t ch = static_cast<size_t>(d.info.channels), frames = d.samples.size() / ch;
        const size_t win = static_cast<size_t>(d.info.sampleRate / 100);
        if (frames < 2 * win) {
            ADD_FAILURE() << name << " is too short";
            continue;
        }
        auto rms = [&](size_t from) {
            double e = 0;
            for (size_t i = from * ch; i < (from + win) * ch; ++i)
                e += static_cast<double>(d.samples[i]) * d.samples[i];
            return std::sqrt(e / static_cast<double>(win * ch));
        };
        double loudest = 0;
        for (size_t at = 0; at + win <= frames; at += win) loudest = std::max(loudest, rms(at));
        EXPECT_LT(Db(rms(frames - win)), Db(loudest) - 40) << name << " ends abruptly";
    }
}

TEST(SoundClipsTest, BothTracksAreLongLoopsWithoutAClickAtTheSeam) {
    for (eBGMType t : EnumValues<eBGMType>()) {
        const std::string name(EnumName(t));
        OggVorbisFile::Decoded d = DecodeBuilt(name);
        if (d.samples.empty()) {
            ADD_FAILURE() << name << " holds no sound";
            continue;
        }
        const Measured m = Measure(d);
        EXPECT_EQ(m.info.channels, 2) << name;
        EXPECT_GE(m.info.seconds(), 60.0) << name;
        EXPECT_LT(m.peak, 1.0) << name << " clips";
        EXPECT_GT(Db(m.rms), -30.0) << name;
        EXPECT_LE(m.seamStep, m.largestStep) << name << " clicks where it loops";
        // Well inside the largest step: a seam at the edge of what the track itself does is still heard.
        EXPECT_LE(m.seamStep, 0.25 * m.largestStep) << name;
    }
}

TEST(SoundClipsTest, TheGameTrackHasAFasterBeatThanTheTitleTrack) {
    const double title = BeatSeconds(DecodeBuilt("TitleBGM"));
    const double game = BeatSeconds(DecodeBuilt("GameBGM"));
    EXPECT_LT(game, title * 0.8) << "title beat " << title << " s, game beat " << game << " s";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A clip file that is there but not a sound, or not there at all, is one error line naming it; the
// name gets a stand-in tone and every other clip still loads from its file.
TEST(SoundFilesTest, ABadOrMissingFileIsOneErrorAndTheOtherClipsStillLoad) {
    struct Case {
        const char* what;
        const char* bytes;  // null: no file at all
    };
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "bad-sound-assets";
    for (const Case& c :
         {Case{"garbage", "this is not a sound"}, Case{"empty", ""}, Case{"missing", nullptr}}) {
        engine::FrameLoop::ResetWorld();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Sound");
        if (c.bytes) std::ofstream(dir / "Sound" / "Click.ogg", std::ios::binary) << c.bytes;
        // The bad folder comes first, so its Click shadows the built one; a missing Click is looked
        // for in the bad folder alone.
        std::vector<std::filesystem::path> roots = {dir};
        if (c.bytes) roots.emplace_back(DESKRAID_BUILD_ASSETS);
        engine::Assets::SetRoots(roots);

        engine::LogCapture log;
        engine::AudioClipPtr click = SoundLibrary::Find("Click");
        ASSERT_TRUE(click) << c.what;
        EXPECT_TRUE(click->path.empty() && click->hasSamples()) << c.what << ": a stand-in tone";
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("Click.ogg")) << c.what << ": " << log.lines()[0].text;
        EXPECT_EQ(SoundLibrary::Find("Click"), click) << "looked up once";
        if (c.bytes) {
            engine::AudioClipPtr attack = SoundLibrary::Find("Attack");
            ASSERT_TRUE(attack);
            EXPECT_FALSE(attack->path.empty()) << c.what << ": the other clips come from their files";
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
    }
    engine::Assets::ResetRoots();
    engine::FrameLoop::ResetWorld();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
