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
    size_t best = 0;
    double bestScore = -1;
    for (size_t lag = 35; lag <= 100; ++lag) {
        double score = 0;
        for (size_t i = lag; i < rise.size(); ++i) score += rise[i] * rise[i - lag];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return static_cast<double>(best) / 100.0;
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
        sine[2 * i] = sine[2 * i + 1] = static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / rate));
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
        quarter[i] = static_cast<float>(std::sin(std::numbers::pi / 2 * static_cast<double>(i) + std::numbers::pi / 4));
    const auto q = loudness::Measure(quarter, 1, rate);
    EXPECT_NEAR(q.samplePeak, -3.0, 0.1);
    EXPECT_NEAR(q.truePeak, 0.0, 0.3);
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
