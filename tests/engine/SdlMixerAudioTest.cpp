/*
 * Plays clips through real AudioSource components and the SDL mixer backend, then judges the
 * result by the levels measured at the output, not by the sources' own state. The fixture shares
 * one output and one frame loop: a test starts or changes sounds, usually calls Settle so the
 * change gets through, and then calls Listen, which yields the Heard values to check. World state
 * and bus volumes are global, so each test has to start from a reset world and undo what it sets.
 * The last test opens the backend itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "tests/engine/DiskAudioOutput.h"

using namespace engine;
using deskraid_test::DiskAudioOutput;
using deskraid_test::Heard;

namespace {

// The game's own clips, as the build made them.
AudioClipPtr BuiltClip(const std::string& name) {
    std::string error;
    auto clip =
        AudioClip::FromOggFile(name, std::string(DESKRAID_BUILD_ASSETS) + "/Sound/" + name + ".ogg", &error);
    // An ASSERT cannot be used in a function that returns a value, so a clip that fails to load
    // marks the test failed and a null pointer still goes back to the caller.
    EXPECT_TRUE(clip) << error;
    return clip;
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test measures an output that
        // was not installed.
        ASSERT_TRUE(out.Install(&error)) << error;
        out.Settle(loop);
    }
    void TearDown() override { FrameLoop::ResetWorld(); }

    static AudioSource* MakeSource(const char* name = "Speaker") {
        auto* s = Entity::Create(name)->AddComponent<AudioSource>();
        // Off, so a source sounds only when the test itself calls Play or PlayOnce.
        s->autoPlay = false;
        return s;
    }
    AudioSource* LoopingMusic() {
        AudioSource* s = MakeSource("Music");
        s->loop = true;
        s->SetClip(BuiltClip("GameBGM"));
        s->Play();
        out.Settle(loop);
        return s;
    }

    DiskAudioOutput out;
    FrameLoop loop;
};

// Audible: well above the codec's and the mixer's rounding.
constexpr double kAudible = 0.01;

TEST_F(SdlMixerAudioTest, AnEffectSoundsAndNothingPlayingIsSilence) {
    EXPECT_TRUE(out.Listen(loop, 0.3).silent()) << "nothing plays yet";

    // Registered first, as the game loads its clips: decoded ahead on the worker, played at once.
    AudioClipPtr attack = BuiltClip("Attack");
    Audio::RegisterClip(attack);
    MakeSource()->PlayOnce(attack);
    Heard h = out.Listen(loop, 0.3);
    EXPECT_GT(h.level(), kAudible);
    EXPECT_GT(h.peak, 0.2);
    EXPECT_LT(h.peak, 1.0);

    // 0.3 s has already gone by, so listening for a whole clip length more leaves 0.3 s of slack
    // before silence is required.
    out.Listen(loop, attack->length);  // its tail, played out
    EXPECT_TRUE(out.Listen(loop, 0.3).silent()) << "the thwack is over";
}

TEST_F(SdlMixerAudioTest, APositionalSoundIsLouderOnItsSide) {
    Entity::Create("Ears")->AddComponent<AudioListener>();
    struct Case {
        float x;
        bool right;
    };
    for (Case c : {Case{3, true}, Case{-3, false}}) {
        AudioSource* s = MakeSource("Thing");
        s->spatial = 1;
        s->minDistance = 2;
        s->maxDistance = 5;
        // At 3 units the source lies between minDistance 2 and maxDistance 5, so it is attenuated
        // but still within reach.
        s->transform()->SetPosition({c.x, 0, 0});
        s->PlayOnce(BuiltClip("Critical"));
        Heard h = out.Listen(loop, 0.4);
        // The near channel is the one on the source's side: x = 3 compares right against left, x =
        // -3 left against right.
        const double near = c.right ? h.right : h.left, far = c.right ? h.left : h.right;
        EXPECT_GT(near, kAudible) << "x " << c.x;
        EXPECT_GT(near, 4 * far) << "x " << c.x;
        // Without this the rest of the first clip could sound on the right while the second case
        // measures the left.
        Destroy(s->entity());
        out.Settle(loop);
    }
}

TEST_F(SdlMixerAudioTest, DistanceAttenuatesAPositionalSound) {
    Entity::Create("Ears")->AddComponent<AudioListener>();
    double levels[2];
    for (int i = 0; i < 2; ++i) {
        AudioSource* s = MakeSource("Thing");
        s->spatial = 1;
        s->minDistance = 1;
        s->maxDistance = 50;
        // Distance 1 is exactly minDistance, and 8 is well inside maxDistance 50. A straight-line
        // fall over that range would leave 42/49, about 0.86, of the level, so the factor of 4
        // below demands a steeper curve.
        s->transform()->SetPosition({0, 0, i == 0 ? 1.0f : 8.0f});
        s->PlayOnce(BuiltClip("Stun"));
        levels[i] = out.Listen(loop, 0.5).level();
        Destroy(s->entity());
        out.Settle(loop);
    }
    EXPECT_GT(levels[0], 4 * levels[1]);
    EXPECT_GT(levels[1], 0);
}

TEST_F(SdlMixerAudioTest, MuteAndPauseSilenceTheOutputAndUndoingThemBringsItBack) {
    AudioSource* music = LoopingMusic();
    ASSERT_GT(out.Listen(loop, 0.3).level(), kAudible);

    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas capture nothing and get the source as an
        // argument.
        void (*silence)(AudioSource*);
        void (*restore)(AudioSource*);
    };
    const Case cases[] = {
        {"mute", [](AudioSource* s) { s->SetMute(true); }, [](AudioSource* s) { s->SetMute(false); }},
        {"source pause", [](AudioSource* s) { s->Pause(); }, [](AudioSource* s) { s->Resume(); }},
        {"pause all", [](AudioSource*) { AudioSystem::PauseAll(); },
         [](AudioSource*) { AudioSystem::ResumeAll(); }},
        {"volume 0", [](AudioSource* s) { s->SetVolume(0); }, [](AudioSource* s) { s->SetVolume(1); }},
        {"music bus 0",
         [](AudioSource* s) {
             // Restoring brings back only the bus volume and the source stays on the Music bus.
             // This case comes last, so no other case runs with the changed bus.
             s->SetBus(AudioBus::Music);
             Audio::SetBusVolume(AudioBus::Music, 0);
         },
         [](AudioSource*) { Audio::SetBusVolume(AudioBus::Music, 1); }},
    };
    for (const Case& c : cases) {
        c.silence(music);
        out.Settle(loop);
        EXPECT_TRUE(out.Listen(loop, 0.25).silent()) << c.what;
        c.restore(music);
        out.Settle(loop);
        EXPECT_GT(out.Listen(loop, 0.25).level(), kAudible) << "after " << c.what;
    }
}

// The loudest pile-up the game makes, the music at full with the effects that overlap most, many
// at once and over again: the sum never reaches full scale.
TEST_F(SdlMixerAudioTest, ABusyMixNeverReachesFullScale) {
    LoopingMusic();
    const char* loud[] = {"Stun",   "Wakeup",   "Critical", "Attack",
                          "Damage", "AllClear", "Tumble",   "EndCaptured"};
    std::vector<AudioClipPtr> clips;
    for (const char* name : loud) clips.push_back(BuiltClip(name));
    AudioSource* fx = MakeSource();
    double peak = 0, level = 0;
    // Each round starts 24 shots, 8 clips three times over, and listens for only 0.4 s, so any
    // clip longer than that overlaps the next round.
    for (int round = 0; round < 6; ++round) {
        for (const auto& clip : clips)
            for (int copy = 0; copy < 3; ++copy) fx->PlayOnce(clip);
        const Heard h = out.Listen(loop, 0.4);
        peak = std::max(peak, h.peak);
        level = std::max(level, h.level());
    }
    // Guards the ceiling check below, which a mix that was merely quiet would pass too.
    EXPECT_GT(level, 0.1) << "the stretch is loud";
    EXPECT_LT(peak, MixLimiter::kCeiling + 0.001) << "a sample reached full scale";
}

// A faded pause (the ad's) goes down and comes back as a ramp: it starts near where it was, ends
// silent, and rises again over the fade-in, never straight back to full. A steady hum shows the ramp.
TEST_F(SdlMixerAudioTest, AFadedPauseRampsDownAndBackWithoutAStep) {
    AudioSource* hum = MakeSource("Hum");
    hum->loop = true;
    hum->SetClip(AudioClip::Tone("Hum", 2.0f, 220.0f, 44100, 0.5f));
    hum->Play();
    out.Settle(loop);
    const double full = out.Listen(loop, 0.3).level();
    ASSERT_GT(full, kAudible);
    hum->Pause(0.15f);
    // The paused state holds at once, while the fade is still sounding.
    EXPECT_TRUE(hum->isPaused());
    // Four windows of 0.05 s span the 0.15 s fade. If it is linear, window 0 runs from full to
    // about 0.67 and window 2 from about 0.33 to nothing, so both limits below leave room for
    // delay.
    const std::vector<Heard> down = out.ListenInWindows(loop, 0.05, 4);
    out.Settle(loop);
    EXPECT_TRUE(out.Listen(loop, 0.3).silent()) << "held silent once faded";
    EXPECT_GT(down[0].level(), 0.4 * full) << "not cut at once";
    EXPECT_LT(down[2].level(), 0.7 * down[0].level()) << "on its way down";
    hum->Resume(0.5f);
    const std::vector<Heard> up = out.ListenInWindows(loop, 0.1, 8);
    EXPECT_LT(up[0].level(), 0.5 * full) << "no jump back to full";
    // The 0.5 s fade fills windows 0 to 4. Later ones are level, so a strict rise is asked only up
    // to there, and the last window is compared with the full level instead.
    for (size_t i = 1; i < 5; ++i) EXPECT_GT(up[i].level(), up[i - 1].level()) << "rising, window " << i;
    EXPECT_NEAR(up.back().level(), full, 0.1 * full);
}

TEST_F(SdlMixerAudioTest, APauseOfEverythingHoldsSoundsStartedMeanwhile) {
    AudioSystem::PauseAll();
    MakeSource()->PlayOnce(BuiltClip("RankUp"));
    EXPECT_TRUE(out.Listen(loop, 0.3).silent());
    AudioSystem::ResumeAll();
    // Measured straight after the resume, as the clip plays only once and its start belongs in the
    // window.
    EXPECT_GT(out.Listen(loop, 0.3).level(), kAudible);
}

TEST_F(SdlMixerAudioTest, AStreamedLoopWrapsAroundItsEnd) {
    // A short clip decoded while it plays, as the music is: it must start over, not fall silent.
    auto clip = std::const_pointer_cast<AudioClip>(BuiltClip("Wakeup"));
    clip->streamed = true;
    AudioSource* s = MakeSource();
    s->loop = true;
    s->SetClip(clip);
    s->Play();
    out.Settle(loop);
    // Should the stream stop at its end instead of wrapping, the later windows would be silent.
    std::vector<Heard> windows = out.ListenInWindows(loop, 0.25, 6);  // three times its length
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_GT(windows[i].level(), kAudible) << "window " << i;
}

TEST_F(SdlMixerAudioTest, AClipThatCannotBeReadIsReportedAndPlaysNothing) {
    auto broken = std::make_shared<AudioClip>();
    // Filled in by hand instead of through FromOggFile, so the unreadable path is first met when
    // the clip is played.
    broken->name = "Broken";
    broken->path = "/nonexistent/Broken.ogg";
    broken->length = 0.5f;
    LogCapture log;
    MakeSource()->PlayOnce(broken);
    // Checked before any frame is run, so the error must be logged by the time PlayOnce returns.
    EXPECT_TRUE(log.Contains("/nonexistent/Broken.ogg"));
    EXPECT_TRUE(out.Listen(loop, 0.2).silent());
    MakeSource()->PlayOnce(BuiltClip("Click"));
    EXPECT_FALSE(out.Listen(loop, 0.2).silent()) << "other clips still sound";
}

TEST_F(SdlMixerAudioTest, ALoopedStreamWithNoSoundInItEndsInsteadOfHangingTheMixer) {
    // The headers of a real clip and nothing after them: it opens, but there is nothing to play.
    std::ifstream in(std::string(DESKRAID_BUILD_ASSETS) + "/Sound/Wakeup.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search from offset 1 skips the first page and finds the second, and the outer one starts
    // just past that. With pages at 0, 60 and 4000 it yields 4000, and the first two pages are
    // kept.
    const size_t audio = bytes.find("OggS", bytes.find("OggS", 1) + 1);  // the third page holds sound
    ASSERT_NE(audio, std::string::npos);
    const auto path = std::filesystem::path(::testing::TempDir()) / "HeadersOnly.ogg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the clip is opened.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, audio);

    auto clip = std::make_shared<AudioClip>();
    clip->name = "HeadersOnly";
    clip->path = path.string();
    clip->length = 1;
    clip->streamed = true;
    AudioSource* s = MakeSource();
    // Looping is what makes this hard: every rewind meets the end again at once, so a decoder that
    // retries until it has samples would never return.
    s->loop = true;
    s->SetClip(clip);
    s->Play();
    EXPECT_TRUE(out.Listen(loop, 0.2).silent());
    MakeSource()->PlayOnce(BuiltClip("Click"));
    EXPECT_FALSE(out.Listen(loop, 0.2).silent()) << "the mixer goes on";
    std::filesystem::remove(path);
}

TEST(SdlMixerAudioOpenTest, NoDeviceIsAnErrorAndLeavesTheWayOpenForTheNextTry) {
    FrameLoop::ResetWorld();
    // SDL reads this variable when audio starts, and the final 1 overwrites a value already set.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(SdlMixerAudioBackend::Open(&error));
    EXPECT_FALSE(error.empty());

    DiskAudioOutput out;  // a working driver again
    // Kept alive to the end of the test, so the next Open meets a device in use. Declared after
    // the output, it is also destroyed before it.
    auto backend = SdlMixerAudioBackend::Open(&error);
    ASSERT_TRUE(backend) << error;
    std::string second;
    EXPECT_FALSE(SdlMixerAudioBackend::Open(&second)) << "one device at a time";
    EXPECT_FALSE(second.empty());
}

}  // namespace
