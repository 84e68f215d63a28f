/*
 * Checks how the player's music and effects volumes, whole percentages from 0 to 100, are parsed,
 * stored and heard. Parse turns text into two optional numbers, Store keeps those that are present
 * and sets the audio buses, and Apply sets the buses again from the preferences. Preferences and
 * the game's singletons are process-wide, so the fixture resets them around each test. The last
 * test follows a bus volume down to the voices recorded by the null backend.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/EngineComponents.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VolumeSettings.h"
#include "game/profile/ProfileComponents.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"

namespace game {
namespace {

using engine::Audio;
using engine::AudioBus;
using engine::Preferences;

class VolumeSettingsTest : public ::testing::Test {
protected:
    // Clearing before the test as well as after it keeps out state left by other fixtures in the
    // same process.
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        engine::FrameLoop::ResetWorld();
        // The stored-volume test counts on this: with nothing stored, both volumes must read 100.
        Preferences::SetStore(nullptr);
        SoundManager::ForgetInstanceForTesting();
        User::ForgetInstanceForTesting();
    }
};

TEST_F(VolumeSettingsTest, ParsesEitherVolumeInAnyOrderAndRejectsEverythingElse) {
    struct Good {
        const char* text;
        // nullopt means the text did not name that volume, which differs from 0: "effects=0" mutes
        // effects and says nothing about music.
        std::optional<int> music, effects;
    };
    for (const Good& g : {Good{"music=60,effects=80", 60, 80}, Good{"effects=80,music=60", 60, 80},
                          Good{"effects=0", std::nullopt, 0}, Good{"music=100", 100, std::nullopt}}) {
        std::string error;
        auto c = VolumeSettings::Parse(g.text, &error);
        ASSERT_TRUE(c) << g.text << ": " << error;
        EXPECT_EQ(c->music, g.music) << g.text;
        EXPECT_EQ(c->effects, g.effects) << g.text;
    }
    struct Bad {
        const char* text;
        const char* fragment;
    };
    // Each fragment is the part of the message that tells the user what is wrong: 101 is one past
    // the range, 6x has a letter after the digit, and "music=5," has a comma with nothing behind
    // it.
    for (const Bad& b : {Bad{"", "music=N"}, Bad{"music", "should read"}, Bad{"music=", "''"},
                         Bad{"music=101", "'101'"}, Bad{"music=-1", "'-1'"}, Bad{"music=6x", "'6x'"},
                         Bad{"sound=5", "'sound'"}, Bad{"music=1,music=2", "twice"}, Bad{"music=5,", "after"},
                         Bad{"music=5,,effects=2", "should read"}}) {
        std::string error;
        EXPECT_FALSE(VolumeSettings::Parse(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << b.text << ": " << error;
    }
}

TEST_F(VolumeSettingsTest, StoredVolumesAreKeptAppliedAndAChangeOfOneKeepsTheOther) {
    EXPECT_EQ(VolumeSettings::Music(), 100);
    EXPECT_EQ(VolumeSettings::Effects(), 100);

    // The order is music, then effects. The percentage is stored as text and divided by 100 for
    // the bus, so 60 gives 0.6.
    VolumeSettings::Store({60, 80});
    EXPECT_EQ(Preferences::GetString(VolumeSettings::kMusicKey), "60");
    EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Music), 0.6f);
    EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Effects), 0.8f);

    VolumeSettings::Store({std::nullopt, 30});
    EXPECT_EQ(VolumeSettings::Music(), 60);
    EXPECT_EQ(VolumeSettings::Effects(), 30);

    // A later start reads them back.
    Audio::Reset();
    // The buses were just reset, so the values checked next have to come from the preferences: 60
    // and 30.
    VolumeSettings::Apply();
    EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Music), 0.6f);
    EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Effects), 0.3f);
}

TEST_F(VolumeSettingsTest, ADamagedStoredVolumeIsReportedByKeyAndCountsAsFull) {
    for (const char* stored : {"loud", "250", "", "-3"}) {
        Preferences::SetString(VolumeSettings::kMusicKey, stored);
        // A new capture for each value, so a message about an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        VolumeSettings::Apply();
        EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Music), 1.0f) << stored;
        EXPECT_TRUE(log.Contains(VolumeSettings::kMusicKey)) << stored;
    }
}

// The settings scale what is heard; the players' own volumes, fades and switches are untouched.
TEST_F(VolumeSettingsTest, VolumesApplyOnTopOfTheGamesOwnAndTheSwitchesStillSilence) {
    engine::RegisterEngineComponents();
    RegisterProfileComponents();
    RegisterAudioComponents();
    engine::FrameLoop loop;
    SoundManager* m = SoundManager::INSTANCE();
    ASSERT_TRUE(m);
    USER::INFO().MusicState = eSoundStateType::ON;
    USER::INFO().SoundState = eSoundStateType::ON;
    m->Init();
    VolumeSettings::Store({60, 50});
    auto& rec = *Audio::nullBackend();

    m->PlaySound(eSoundType::Click, 0.5f);  // made once, so played as it is
    ASSERT_FALSE(rec.plays().empty());
    // The requested 0.5 times the effects setting of 50 percent gives 0.25.
    EXPECT_FLOAT_EQ(rec.plays().back().volume, 0.25f);

    m->PlayBGM(eBGMType::GameBGM, 1.0f);
    loop.RunSeconds(2.5f);
    engine::AudioSource* music = m->m_Music->CurSource();
    EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "the fade reached its own target";
    // The source keeps the game's own 1.0; only the voice carries the product, 1.0 times 0.6.
    EXPECT_FLOAT_EQ(rec.FindVoice(music->voice())->volume, 0.6f);

    VolumeSettings::Store({20, std::nullopt});
    EXPECT_FLOAT_EQ(rec.FindVoice(music->voice())->volume, 0.2f) << "a change reaches music already playing";

    m->UpdateSoundVolume(eSoundStateType::OFF);
    // The count is taken after switching off, so one more play would show that the switch was
    // ignored.
    const size_t plays = rec.plays().size();
    m->PlaySound(eSoundType::Click);
    EXPECT_EQ(rec.plays().size(), plays) << "effects off stays off";
}

}  // namespace
}  // namespace game
