/*
 * Plays sounds through a backend that records instead of sounding, then compares the records with
 * what the sources report. A test sets up an AudioSource, calls it, moves time on with
 * AudioSystem::Advance or a FrameLoop, and reads plays, stops and live voices back through rec().
 * Nothing ends without such steps, so the frame counts decide when a clip runs out. The world, the
 * backend and the registered clips are reached through static calls, so the fixture resets them
 * around every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// One step of the tests' clock: a 0.1 s clip lasts 6 steps and a 1 s clip lasts 60.
constexpr float kFrame = 1.0f / 60;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entities and audio state outlive a test body, so both are reset before and after it; a
        // leftover voice or record would upset the exact counts below.
        FrameLoop::ResetWorld();
        Audio::Reset();
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        Audio::Reset();
    }

    // Looked up on each call, so after SetBackend it reaches the new recorder. It dereferences
    // unchecked and needs a NullAudioBackend to be installed.
    static NullAudioBackend& rec() { return *Audio::nullBackend(); }

    // Turns autoPlay off before the clip goes in, so the records hold only what a test starts
    // itself. Without a clip the source can still play one-shots. The entity holds the component,
    // so callers don't delete the pointer.
    static AudioSource* MakeSource(AudioClipPtr clip = nullptr, const char* name = "Speaker") {
        auto* s = Entity::Create(name)->AddComponent<AudioSource>();
        s->autoPlay = false;
        s->SetClip(std::move(clip));
        return s;
    }

    static void AdvanceFrames(int n) {
        for (int i = 0; i < n; ++i) AudioSystem::Advance(kFrame);
    }
};

TEST_F(AudioTest, OneShotsOverlapAndAreRecorded) {
    auto click = AudioClip::Silent("Click", 0.1f);
    AudioSource* s = MakeSource();
    s->SetVolume(0.8f);
    s->PlayOnce(click);
    s->PlayOnce(click);
    s->PlayOnce(click, 0.5f);
    s->PlayOnce(nullptr);  // a missing clip plays nothing

    // Three of the four calls count: the null clip leaves no record. Names match by exact case.
    EXPECT_EQ(rec().Count("Click"), 3);
    EXPECT_EQ(rec().Count("click"), 0);
    ASSERT_EQ(rec().plays().size(), 3u);
    for (auto& p : rec().plays()) {
        EXPECT_TRUE(p.oneShot);
        EXPECT_FALSE(p.loop);
        EXPECT_FALSE(p.positional);
    }
    // The recorded volume is the source's times the call's own scale: 0.8 * 1 for the first, 0.8 *
    // 0.5 = 0.4 for the third.
    EXPECT_FLOAT_EQ(rec().plays()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(rec().plays()[2].volume, 0.4f);
    EXPECT_EQ(rec().CountVoices("Click"), 3);
    EXPECT_FALSE(s->isPlaying());  // one-shots are not the main voice

    // A volume change reaches the one-shots, scaled.
    s->SetVolume(0.5f);
    // Sorted so that the check does not depend on the order in which voices are kept. The scales
    // given at the start still apply: 0.5 * 1 twice and 0.5 * 0.5 = 0.25.
    std::vector<float> volumes;
    for (auto& [id, v] : rec().voices()) volumes.push_back(v.volume);
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.5f, 0.5f}));

    // Five frames are about 0.083 s, just short of the clip's 0.1 s.
    AdvanceFrames(5);
    EXPECT_EQ(s->oneShotCount(), 3);
    AdvanceFrames(1);  // 6 frames = 0.1 s
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(rec().voices().empty());
    // A one-shot that runs out is recorded as a stop, just like one that is stopped by a call.
    EXPECT_EQ(rec().stops().size(), 3u);

    rec().Clear();
    EXPECT_EQ(rec().Count("Click"), 0);
}

TEST_F(AudioTest, NonLoopingClipEndsAfterItsLengthAndLoopKeepsGoing) {
    auto once = AudioClip::Silent("Once", 1.0f);
    AudioSource* a = MakeSource(once, "A");
    AudioSource* b = MakeSource(AudioClip::Silent("Bgm", 1.0f), "B");
    b->loop = true;
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());

    // 59 frames are about 0.983 s of the one-second clip; the next frame completes it.
    AdvanceFrames(59);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 59 * kFrame, 1e-4);
    AdvanceFrames(1);
    EXPECT_FALSE(a->isPlaying());
    // Running out puts the time back to 0 and leaves a stop record, with no call to Stop. The
    // looping source adds none, hence exactly one stop.
    EXPECT_EQ(a->time(), 0);
    EXPECT_EQ(rec().CountVoices("Once"), 0);
    ASSERT_EQ(rec().stops().size(), 1u);
    EXPECT_EQ(rec().stops()[0].clip, "Once");

    // 0.02f is a hair under 0.02: fifty steps still finish a one-second clip.
    a->Play();
    for (int i = 0; i < 49; ++i) AudioSystem::Advance(0.02f);
    EXPECT_TRUE(a->isPlaying());
    AudioSystem::Advance(0.02f);
    EXPECT_FALSE(a->isPlaying());

    // Ten seconds, or ten passes of the looping clip: its time wraps and stays below the clip's
    // length.
    AdvanceFrames(600);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_LT(b->time(), 1.0f);
    EXPECT_EQ(rec().Count("Bgm"), 1);  // looping is one voice, not repeated plays
    // Index 1 is b's record, because b was the second to play.
    EXPECT_TRUE(rec().plays()[1].loop);

    // The frame loop's clock is unscaled: a paused game does not hold up its sound.
    Time::SetTimeScale(0);
    a->Play();
    FrameLoop loop;
    // Goes through FrameLoop rather than Advance, so the time handed on by the loop is covered
    // too. With the scale at 0 the clip still ends on the 60th frame.
    loop.RunFrames(59, kFrame);
    EXPECT_TRUE(a->isPlaying());
    loop.Frame(kFrame);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AudioTest, VolumeMuteAndStopReachTheVoice) {
    AudioSource* s = MakeSource(AudioClip::Silent("Music", 30));
    s->loop = true;
    s->SetVolume(0);
    // Volume 0 still opens a voice, so a fade-in can start from silence and raise the same voice.
    s->Play();
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].volume, 0);
    // Kept because the check after Stop must look up the voice that was sounding before it.
    const VoiceId id = s->voice();

    s->SetVolume(0.35f);
    EXPECT_FLOAT_EQ(rec().FindVoice(id)->volume, 0.35f);
    // Volumes above 1 are held at 1, both on the source and on its voice.
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1);
    EXPECT_EQ(rec().FindVoice(id)->volume, 1);
    s->SetMute(true);
    EXPECT_TRUE(rec().FindVoice(id)->muted);
    s->SetMute(false);
    EXPECT_FALSE(rec().FindVoice(id)->muted);

    // A fade-out ends with the volume at 0 and the source stopped.
    s->SetVolume(0);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().FindVoice(id), nullptr);
    ASSERT_EQ(rec().stops().size(), 1u);
    EXPECT_EQ(rec().stops()[0].clip, "Music");
    // The stop record carries the voice's last volume; 0 shows that the fade was complete before
    // the sound was cut.
    EXPECT_EQ(rec().stops()[0].volume, 0);

    // A muted source still runs (silently), and says so in the record.
    s->SetMute(true);
    s->Play();
    EXPECT_TRUE(rec().plays().back().muted);
}

TEST_F(AudioTest, PlayRestartsAndANewClipStopsTheOldOne) {
    AudioSource* s = MakeSource(AudioClip::Silent("TitleBGM", 5));
    s->Play();
    AdvanceFrames(30);
    s->Play();  // the same piece again starts over
    EXPECT_EQ(s->time(), 0);
    // Two plays but one voice: restarting replaces the main voice, where PlayOnce would add
    // another.
    EXPECT_EQ(rec().Count("TitleBGM"), 2);
    EXPECT_EQ(rec().CountVoices("TitleBGM"), 1);

    // A new clip stops the old one but does not start by itself; that takes the Play below.
    s->SetClip(AudioClip::Silent("GameBGM", 5));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().CountVoices("TitleBGM"), 0);

    s->Play();
    // Paused at time 0, so the 600 frames (10 s, twice the clip's length) must leave the time at
    // exactly 0. The voice stays alive while paused, so it can still be found.
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(rec().FindVoice(s->voice())->paused);
    AdvanceFrames(600);  // paused: the clip does not run out
    EXPECT_EQ(s->time(), 0);
    s->Resume();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(rec().FindVoice(s->voice())->paused);
}

TEST_F(AudioTest, LifeCycleStartsAndStopsSources) {
    auto hum = AudioClip::Silent("Hum", 2);
    // Built like a prefab copy: settings are in place before it wakes up.
    SceneManager::BeginConstruction();
    auto* go = Entity::Create("Radio");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(hum);
    SceneManager::EndConstruction();
    // No one called Play: autoPlay was left at its default here, unlike in MakeSource, and the
    // source started once construction ended.
    EXPECT_TRUE(s->isPlaying());
    s->PlayOnce(hum);
    EXPECT_EQ(rec().CountVoices("Hum"), 2);

    // Deactivating the entity ends the one-shot as well as the main voice.
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().CountVoices("Hum"), 0);

    {
        LogCapture log;
        // Play on an inactive entity is refused with a log line naming the entity. The count stays
        // at 2, the automatic start and the one-shot.
        s->Play();
        EXPECT_EQ(rec().Count("Hum"), 2);
        EXPECT_TRUE(log.Contains("Radio"));
    }

    go->SetActive(true);  // plays on enable again
    EXPECT_TRUE(s->isPlaying());
    Destroy(go);
    FrameLoop loop;
    // The checks follow a whole frame, so they do not say whether the voices go at Destroy or
    // during that frame.
    loop.Frame(kFrame);
    EXPECT_TRUE(rec().voices().empty());
    EXPECT_TRUE(AudioSystem::sources().empty());
}

TEST_F(AudioTest, ThreeDSourcesFadeWithListenerDistance) {
    // Full gain up to the near distance, then near / distance: 2 / 4 = 0.5. Distance 50 is held at
    // 5, giving 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(1, 2, 5), 1);
    EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(4, 2, 5), 0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(50, 2, 5), 0.4f);  // held beyond the far distance

    AudioSource* s = MakeSource(AudioClip::Silent("Step", 10));
    s->spatial = 1;
    s->minDistance = 2;
    s->maxDistance = 5;
    s->transform()->SetPosition({10, 0, 0});
    s->Play();
    EXPECT_TRUE(rec().plays()[0].positional);
    EXPECT_EQ(rec().FindVoice(s->voice())->gain, 1);  // no listener: heard as is

    auto* ear = Entity::Create("Camera")->AddComponent<AudioListener>();
    // The listener arrived after Play, so a step is run before gain and pan are read. The source
    // is 10 away, beyond its maxDistance of 5, hence 0.4.
    AudioSystem::Advance(kFrame);
    EXPECT_FLOAT_EQ(rec().FindVoice(s->voice())->gain, 0.4f);
    EXPECT_FLOAT_EQ(rec().FindVoice(s->voice())->pan, 1);  // straight to the listener's right

    // Now 1 apart, inside minDistance, so the gain is 1 and the half spatial blend shows only in
    // the pan, 1 * 0.5.
    ear->transform()->SetPosition({9, 0, 0});
    s->spatial = 0.5f;
    AudioSystem::Advance(kFrame);
    EXPECT_FLOAT_EQ(rec().FindVoice(s->voice())->gain, 1);
    EXPECT_FLOAT_EQ(rec().FindVoice(s->voice())->pan, 0.5f);
}

TEST_F(AudioTest, ClipsAreFoundByExactNameAndPreparedOnTheBackend) {
    auto click = AudioClip::Silent("Click", 0.1f);
    Audio::RegisterClip(click);
    EXPECT_EQ(Audio::FindClip("Click"), click);
    EXPECT_EQ(Audio::FindClip("click"), nullptr);
    EXPECT_EQ(Audio::FindClip("CLICK"), nullptr);
    EXPECT_EQ(Audio::FindClip(""), nullptr);
    EXPECT_EQ(rec().prepared(), (std::vector<std::string>{"Click"}));

    auto louder = AudioClip::Silent("Click", 0.2f);
    // Registering a name again replaces the clip, which is why the new backend below is given a
    // single Click.
    Audio::RegisterClip(louder);
    EXPECT_EQ(Audio::FindClip("Click"), louder);

    {
        LogCapture log;
        Audio::RegisterClip(nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }

    // A new backend takes over: sounding voices stop on the old one, known clips are prepared.
    AudioSource* s = MakeSource(louder);
    s->loop = true;
    s->Play();
    // From here rec() is the new recorder. Its empty play list shows that the stopped source was
    // not started again on it.
    Audio::SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec().prepared(), (std::vector<std::string>{"Click"}));
    EXPECT_TRUE(rec().plays().empty());
}

TEST_F(AudioTest, ToneIsShortSoftEdgedPcm) {
    auto tone = AudioClip::Tone("Beep", 0.5f, 440, 8000, 0.5f);
    EXPECT_EQ(tone->name, "Beep");
    EXPECT_FLOAT_EQ(tone->length, 0.5f);
    ASSERT_TRUE(tone->hasSamples());
    // 0.5 s at 8000 samples a second.
    ASSERT_EQ(tone->floatSamples.size(), 4000u);
    float peak = 0;
    for (float f : tone->floatSamples) peak = std::max(peak, std::abs(f));
    // The samples need not hit the crest of the wave exactly, hence the tolerance. The ends must
    // be near 0, as a jump there would be heard as a click.
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(tone->floatSamples.front(), 0);
    EXPECT_LT(std::abs(tone->floatSamples.back()), 1e-3f);

    auto pcm = tone->ToInt16();
    ASSERT_EQ(pcm.size(), 4000u);
    auto max16 = *std::max_element(pcm.begin(), pcm.end());
    // Half of the 16-bit full scale; 400 leaves room for the 0.01 allowed on the float peak, about
    // 328 here.
    EXPECT_NEAR(max16, 16384, 400);

    // The length follows from count and rate: 11025 / 22050 = 0.5 s. A silent clip has a length
    // but no samples.
    auto raw = AudioClip::FromSamples("Raw", std::vector<int16_t>(11025, 0), 22050);
    EXPECT_FLOAT_EQ(raw->length, 0.5f);
    EXPECT_FALSE(AudioClip::Silent("Quiet", 1)->hasSamples());
}

}  // namespace

namespace {

// Focus loss: everything is held, one-shots are not cut short meanwhile, and a source paused on its
// own before stays paused after the resume.
TEST_F(AudioTest, PauseAllHoldsEveryClockAndResumeKeepsSourcesPausedOnTheirOwn) {
    AudioSource* effect = MakeSource();
    effect->PlayOnce(AudioClip::Silent("Click", 0.1f));
    AudioSource* held = MakeSource(AudioClip::Silent("Loop", 1.0f), "Held");
    held->loop = true;
    held->Play();
    held->Pause();

    AudioSystem::PauseAll();
    EXPECT_TRUE(rec().allPaused());
    // One second, ten times the click's length, so a clock that still ran would have ended it.
    AdvanceFrames(60);
    EXPECT_EQ(effect->oneShotCount(), 1) << "the click waits for the resume";
    // Started while everything is held, so it has to wait like the click before it.
    effect->PlayOnce(AudioClip::Silent("Close", 0.1f));

    AudioSystem::ResumeAll();
    EXPECT_FALSE(rec().allPaused());
    EXPECT_TRUE(held->isPaused());
    EXPECT_TRUE(rec().FindVoice(held->voice())->paused);
    // Seven frames are about 0.117 s, enough for both 0.1 s clips only if neither is delayed
    // further.
    AdvanceFrames(7);
    EXPECT_EQ(effect->oneShotCount(), 0) << "both play their 0.1 s once resumed";
}

TEST_F(AudioTest, ABusVolumeScalesItsVoicesOnlyAndFollowsAtOnce) {
    AudioSource* effects = MakeSource(AudioClip::Silent("Click", 1.0f));
    AudioSource* music = MakeSource(AudioClip::Silent("Song", 5.0f), "Music");
    music->SetBus(AudioBus::Music);
    effects->SetVolume(0.5f);
    effects->Play();
    music->Play();
    // The bus scales what reaches the voice, 1 * 0.25. The effects source was never given a bus,
    // and the checks below show that it follows Effects.
    Audio::SetBusVolume(AudioBus::Music, 0.25f);
    EXPECT_FLOAT_EQ(rec().FindVoice(music->voice())->volume, 0.25f);
    EXPECT_FLOAT_EQ(rec().FindVoice(effects->voice())->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "the source keeps its own volume";
    effects->PlayOnce(AudioClip::Silent("Close", 0.1f), 0.5f);
    Audio::SetBusVolume(AudioBus::Effects, 0.5f);
    EXPECT_FLOAT_EQ(rec().FindVoice(effects->voice())->volume, 0.25f);
    // A play record keeps the volume from the start, when the bus was still at 1, so lowering the
    // bus afterwards does not alter it.
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.25f) << "one-shot started at 0.5 * 0.5";
    Audio::SetBusVolume(AudioBus::Music, 3.0f);
    EXPECT_FLOAT_EQ(Audio::BusVolume(AudioBus::Music), 1.0f);
}

}  // namespace

// A faded pause counts as paused at once but is held only once it has faded; a faded resume starts
// from silence and rises to the source's volume. Resuming a source nobody paused changes nothing.
TEST_F(AudioTest, AFadedPauseHoldsAfterItsFadeAndAFadedResumeRisesFromSilence) {
    AudioSource* music = MakeSource(AudioClip::Silent("Loop", 4.0f), "Music");
    music->loop = true;
    music->Play();
    const VoiceId v = music->voice();
    music->Resume(0.5f);
    EXPECT_FLOAT_EQ(rec().FindVoice(v)->volume, 1.0f) << "nothing to resume";

    music->Pause(0.15f);
    EXPECT_TRUE(music->isPaused());
    // Half of the 0.15 s fade, so half the volume. The next step brings the total to 0.175 s, past
    // the end of the fade.
    AudioSystem::Advance(0.075f);
    EXPECT_NEAR(rec().FindVoice(v)->volume, 0.5f, 0.01f);
    EXPECT_FALSE(rec().FindVoice(v)->paused) << "still fading";
    AudioSystem::Advance(0.1f);
    EXPECT_TRUE(rec().FindVoice(v)->paused);
    const float held = music->time();
    AudioSystem::Advance(1.0f);
    EXPECT_FLOAT_EQ(music->time(), held) << "its clock holds";

    music->Resume(0.5f);
    EXPECT_FALSE(music->isPaused());
    EXPECT_FALSE(rec().FindVoice(v)->paused);
    EXPECT_FLOAT_EQ(rec().FindVoice(v)->volume, 0.0f);
    AudioSystem::Advance(0.25f);
    EXPECT_NEAR(rec().FindVoice(v)->volume, 0.5f, 0.01f);
    // 0.55 s in total, past the 0.5 s fade: the volume stops at the source's own 1.
    AudioSystem::Advance(0.3f);
    EXPECT_FLOAT_EQ(rec().FindVoice(v)->volume, 1.0f);

    // Turned round half-way down: it rises again from where it was, never held.
    music->Pause(0.2f);
    // Halfway through the 0.2 s fade the level is 0.5. The resume climbs at full volume per 0.5 s,
    // so 0.1 s adds 0.2 and gives 0.7; spreading only the missing half over 0.5 s would give 0.6.
    AudioSystem::Advance(0.1f);
    music->Resume(0.5f);
    AudioSystem::Advance(0.1f);
    EXPECT_NEAR(rec().FindVoice(v)->volume, 0.7f, 0.01f);
    EXPECT_FALSE(rec().FindVoice(v)->paused);
}
