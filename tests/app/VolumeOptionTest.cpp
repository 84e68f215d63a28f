/*
 * Checks the volume flag first in the parser alone, then through two headless runs in one process
 * that share a data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "game/audio/VolumeSettings.h"

using app::ParseCommandLine;

TEST(VolumeOption, TakesMusicAndEffectsAndNamesTheFlagWhenWrong) {
    auto r = ParseCommandLine({"--volume", "music=60,effects=80"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.musicVolume, 60);
    EXPECT_EQ(r.options.effectsVolume, 80);
    // Only the first equals sign ends the flag's name; the rest, effects=5, is the value. The
    // music volume left out stays unset instead of becoming zero.
    r = ParseCommandLine({"--volume=effects=5"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.musicVolume);
    EXPECT_EQ(r.options.effectsVolume, 5);

    for (auto args :
         std::vector<std::vector<std::string>>{{"--volume"}, {"--volume", "music=200"}, {"--volume="}}) {
        r = ParseCommandLine(args);
        // Searching from position 0 matches only at the very start, so the message must open with
        // the flag.
        EXPECT_EQ(r.error.rfind("--volume", 0), 0u) << r.error;
    }
}

// The volumes given once are kept in the data directory and apply to the next start without the flag.
TEST(VolumeOption, AVolumeGivenOnceIsKeptForTheNextStart) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "volume-option";
    std::filesystem::remove_all(dir);
    app::Options first;
    first.headless = true;
    first.frames = 1;
    first.seed = 1;
    first.dataDir = dir.string();
    first.musicVolume = 60;
    first.effectsVolume = 80;
    ASSERT_EQ(app::RunGame(first), 0);

    // Bus volumes outlive a run, so without this reset the second run could pass on what the first
    // left in memory.
    engine::Audio::Reset();
    app::Options second = first;
    second.musicVolume.reset();
    second.effectsVolume.reset();
    ASSERT_EQ(app::RunGame(second), 0);
    // The option counts in percent and the bus in fractions: 60 becomes 0.6.
    EXPECT_FLOAT_EQ(engine::Audio::BusVolume(engine::AudioBus::Music), 0.6f);
    EXPECT_FLOAT_EQ(engine::Audio::BusVolume(engine::AudioBus::Effects), 0.8f);
    engine::Preferences::SetStore(nullptr);
    engine::Audio::Reset();
    std::filesystem::remove_all(dir);
}
