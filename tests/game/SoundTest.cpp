/*
 * Checks the game's sound layer from the manager's calls down to what reaches the audio backend. A
 * test gets the singleton manager with chosen profile switches, asks it for music, effects or
 * loops, steps the frame loop for some seconds, and compares the sources' state with the plays,
 * stops and voices the null backend has recorded. Fades, ducking and removals advance with the
 * frames, so checks on them follow a timed run. The world, the manager and the user are static
 * state shared between tests, so the fixture drops them before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/Music.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/EnumReflection.h"
#include "game/profile/ProfileComponents.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"

namespace game {
namespace {

using engine::AudioSource;
using engine::LogLevel;
using engine::NullAudioBackend;
using engine::Vec3;
constexpr eSoundStateType ON = eSoundStateType::ON;
constexpr eSoundStateType OFF = eSoundStateType::OFF;
constexpr float kFrame = 1.0f / 60;

// Leaves out Count, which is a member of the enum but has no clip; looking it up would fail the
// tests that demand a clip for each name.
std::vector<eSoundType> EffectTypes() {
    std::vector<eSoundType> out;
    for (eSoundType t : EnumValues<eSoundType>())
        if (t != eSoundType::Count) out.push_back(t);
    return out;
}

class SoundTest : public ::testing::Test {
protected:
    // Forgets first, so that a test begins with an empty world and new singletons even if
    // something ran before it without cleaning up.
    void SetUp() override {
        Forget();
        engine::RegisterEngineComponents();
        RegisterProfileComponents();
        RegisterAudioComponents();
    }
    void TearDown() override { Forget(); }
    // Resets the world and both singletons together: a manager kept across a world reset would
    // still refer to sources of the old world. A test may also call it midway to start over; the
    // component registrations made in SetUp are not repeated then.
    static void Forget() {
        engine::FrameLoop::ResetWorld();
        SoundManager::ForgetInstanceForTesting();
        User::ForgetInstanceForTesting();
    }

    // Dereferences without a check, so it may be used only while the null backend is the one in
    // place.
    static NullAudioBackend& rec() { return *engine::Audio::nullBackend(); }

    // The singleton from its template, initialised from the profile's switches as at start-up.
    static SoundManager* Manager(eSoundStateType music, eSoundStateType sound) {
        SoundManager* m = SoundManager::INSTANCE();
        if (!m) return nullptr;
        // The switches must be set before Init, which reads them to decide whether the new sources
        // start muted. Setting them afterwards would need the Update calls as well.
        USER::INFO().MusicState = music;
        USER::INFO().SoundState = sound;
        m->Init();
        return m;
    }

    // Counts sources rather than entities: an entity of that name without an AudioSource is not
    // seen, and one with two would count twice.
    static int CountObjects(const std::string& name) {
        int n = 0;
        for (engine::Component* c : engine::SceneManager::AllComponents())
            if (auto* s = dynamic_cast<AudioSource*>(c); s && s->entity()->name == name) ++n;
        return n;
    }

    engine::FrameLoop loop;
};

TEST_F(SoundTest, TemplateHasAClipForEveryEffectAndPieceOfMusic) {
    engine::LogCapture log;
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->m_Music && m->m_Sound);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);

    // The longest effect is kept as a yardstick for the music below: each piece must outlast it,
    // so a short effect clip filed under a music name would be noticed.
    float longestEffect = 0;
    for (eSoundType t : EffectTypes()) {
        engine::AudioClipPtr clip = m->FindSoundClip(t);
        ASSERT_TRUE(clip) << EnumName(t);
        EXPECT_EQ(clip->name, EnumName(t));
        longestEffect = std::max(longestEffect, clip->length);
    }
    for (eBGMType t : EnumValues<eBGMType>()) {
        engine::AudioClipPtr clip = m->m_Music->FindClip(EnumName(t));
        ASSERT_TRUE(clip) << EnumName(t);
        EXPECT_EQ(clip->name, EnumName(t));
        EXPECT_GT(clip->length, longestEffect);
    }
    // Music needs two sources because the old and the new piece sound together during a
    // cross-fade. Effects manage with one, since one-shots can overlap on a single source.
    EXPECT_EQ(m->m_Music->MyList.size(), 2u);
    EXPECT_EQ(m->m_Sound->MyList.size(), 1u);
    EXPECT_TRUE(m->m_Music->CurSource()->loop);
    EXPECT_FALSE(m->m_Sound->CurSource()->loop);
}

// A fanfare lowers the music for its length and lets it back up after; a plain effect leaves it be.
TEST_F(SoundTest, FanfaresDuckTheMusicForTheirLengthAndItComesBack) {
    SoundManager* m = Manager(ON, ON);
    m->PlayBGM(eBGMType::GameBGM, 1.0f);
    // Waits out the fade-in with 0.1 s to spare, so that a level below 1 later on can only come
    // from ducking.
    loop.RunSeconds(m->m_Music->FadeInTime + 0.1f, kFrame);
    // Reads the level of the backend's voice, where the ducking shows. The voice is looked up
    // again on each call, so the lambda holds no pointer across frames.
    auto musicVolume = [&] { return rec().FindVoice(m->m_Music->CurSource()->voice())->volume; };
    ASSERT_FLOAT_EQ(musicVolume(), 1.0f);

    m->PlaySound(eSoundType::Attack);
    loop.RunSeconds(0.2f, kFrame);
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f) << "a hit does not duck";

    const float sting = m->FindSoundClip(eSoundType::StageClear)->length;
    m->PlaySound(eSoundType::StageClear);
    loop.RunSeconds(0.2f, kFrame);
    EXPECT_LT(musicVolume(), 0.4f) << "down under the fanfare";
    // Together with the 0.2 s already run this reaches sting - 0.1 s, just before the fanfare
    // ends, when the music must still be down.
    loop.RunSeconds(sting - 0.3f, kFrame);
    EXPECT_LT(musicVolume(), 0.4f) << "held for its length";
    // The first 0.1 s finishes the fanfare, kDuckRelease covers the way back up, and the last 0.1
    // s is slack for whole frames.
    loop.RunSeconds(0.1f + engine::AudioSystem::kDuckRelease + 0.1f, kFrame);
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f) << "back once it is over";
}

// A hit heard over and over is never the same take twice running, and each play is a little off in
// pitch and level, within the bounds; an effect made once plays as it is.
TEST_F(SoundTest, FrequentEffectsVaryFromPlayToPlay) {
    SoundManager* m = Manager(ON, ON);
    for (int i = 0; i < 40; ++i) m->PlaySound(eSoundType::Attack);
    m->PlaySound(eSoundType::Click);
    const auto& plays = rec().plays();
    ASSERT_EQ(plays.size(), 41u);
    std::set<std::string> takes;
    // The lows start above and the high below anything expected, so the first play replaces them
    // all.
    float lowPitch = 2, highPitch = 0, lowLevel = 2;
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(plays[i].clip, "Attack");
        if (i > 0) {
            EXPECT_NE(plays[i].path, plays[i - 1].path) << "play " << i;
        }
        takes.insert(plays[i].path);
        lowPitch = std::min(lowPitch, plays[i].pitch);
        highPitch = std::max(highPitch, plays[i].pitch);
        lowLevel = std::min(lowLevel, plays[i].volume);
        EXPECT_LE(plays[i].volume, 1.0f);
    }
    // Two takes in turn would already satisfy the check on neighbours, so the number of different
    // takes is tested separately.
    EXPECT_GE(takes.size(), 3u);
    // Twelve semitones double the frequency, so n semitones are a factor of 2^(n/12); one
    // semitone, for instance, is about 1.059. Downwards the limit is the reciprocal, not 2 minus
    // the bound.
    const float bound = std::exp2(Sound::kPitchSemitones / 12);
    EXPECT_GE(lowPitch, 1 / bound - 1e-4f);
    EXPECT_LE(highPitch, bound + 1e-4f);
    EXPECT_LT(lowPitch, 0.97f) << "it does vary";
    EXPECT_GT(highPitch, 1.03f);
    // Decibels become an amplitude factor by 10^(-dB/20); 6 dB down, for instance, is about 0.5.
    // The level only ever drops, which the upper limit of 1 in the loop checks.
    EXPECT_GE(lowLevel, std::pow(10.0f, -Sound::kLevelDb / 20) - 1e-4f);
    // Index 40 is the single Click after the forty hits. Exact equality is meant: such an effect
    // gets no variation at all, not merely a small one.
    EXPECT_EQ(plays[40].pitch, 1.0f);
    EXPECT_EQ(plays[40].volume, 1.0f);
}

TEST_F(SoundTest, StandInsDifferPerNameAndUnknownNamesHaveNone) {
    // A tone is told apart by its length and its pitch (zero crossings per clip).
    std::vector<std::pair<size_t, int>> seen;
    // Compares a new clip with those seen so far and only then adds it, so it never matches
    // itself. A failed ASSERT leaves just the lambda, and the remaining names are still checked.
    auto check = [&](std::string_view name) {
        engine::AudioClipPtr clip = SoundLibrary::MakePlaceholder(name);
        ASSERT_TRUE(clip && clip->hasSamples()) << name;
        const auto& s = clip->floatSamples;
        int crossings = 0;
        // Adds one wherever neighbouring samples differ in sign, with zero counted as positive:
        // -0.2, 0, 0.3, -0.1 gives two crossings.
        for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        std::pair<size_t, int> key{s.size(), crossings};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << name << " sounds like another clip";
        seen.push_back(key);
    };
    for (eSoundType t : EffectTypes()) check(EnumName(t));
    // Shares the list with the effects above, so a piece of music must also differ from each
    // effect.
    for (eBGMType t : EnumValues<eBGMType>()) check(EnumName(t));

    for (const char* name : {"Count", "click", "titlebgm", ""})
        EXPECT_FALSE(SoundLibrary::Find(name)) << name;
}

TEST_F(SoundTest, ClipLookUpIsExactAndTheFirstOfANameWins) {
    auto* player = engine::Entity::Create("Player")->AddComponent<Sound>();
    auto first = engine::AudioClip::Silent("Click", 0.1f);
    player->Sources = {first, engine::AudioClip::Silent("Close", 0.1f),
                       engine::AudioClip::Silent("Click", 0.2f)};

    EXPECT_EQ(player->FindClip("Click"), first);
    // Three sources but two names: the second Click adds no entry and does not replace the first.
    EXPECT_EQ(player->SourceDic().size(), 2u);
    for (const char* name : {"click", "CLICK", "Click ", "Clic", ""})
        EXPECT_FALSE(player->FindClip(name)) << name;

    // A clip added after the first look-up is still found.
    player->Sources.push_back(engine::AudioClip::Silent("Page", 0.1f));
    EXPECT_TRUE(player->FindClip("Page"));
}

TEST_F(SoundTest, EffectsAreOneShotsOnThePooledSourceAndPositionalOnesRemoveThemselves) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    m->PlaySound(eSoundType::Click);
    m->PlaySound(eSoundType::Click);
    m->PlaySound(eSoundType::Critical, 0.5f);
    // All three are still counted because no frame has run since they were started.
    EXPECT_EQ(m->m_Sound->CurSource()->oneShotCount(), 3);
    ASSERT_EQ(rec().plays().size(), 3u);
    EXPECT_TRUE(rec().plays()[0].oneShot);
    // The scale applies; a critical varies a little under it from play to play.
    EXPECT_LE(rec().plays()[2].volume, 0.5f);
    EXPECT_GE(rec().plays()[2].volume, 0.5f * std::pow(10.0f, -Sound::kLevelDb / 20));

    const Vec3 where{3, 4, 5};
    // The positional overload makes an entity of its own at the point, so the pooled source's
    // count is not involved.
    m->PlaySound(eSoundType::Attack, where, 0.7f);
    ASSERT_EQ(rec().plays().size(), 4u);
    EXPECT_TRUE(rec().plays()[3].positional);
    EXPECT_FLOAT_EQ(rec().plays()[3].volume, 0.7f);
    ASSERT_EQ(CountObjects("One shot audio"), 1);
    auto* shot = engine::Entity::Find("One shot audio")->GetComponent<AudioSource>();
    EXPECT_EQ(shot->transform()->position(), where);
    EXPECT_EQ(shot->spatial, 1.0f);
    EXPECT_EQ(shot->minDistance, 2.0f);
    EXPECT_EQ(shot->maxDistance, 5.0f);

    // Gone a moment after its clip, once the mixer has played the last of it.
    loop.RunSeconds(m->FindSoundClip(eSoundType::Attack)->length + 0.1f, kFrame);
    EXPECT_EQ(CountObjects("One shot audio"), 1);
    loop.RunSeconds(0.25f, kFrame);
    EXPECT_EQ(CountObjects("One shot audio"), 0);
}

TEST_F(SoundTest, WithEffectsOffEveryPlaySoundIsSilent) {
    SoundManager* m = Manager(ON, OFF);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_Sound->CurSource()->mute());
    // Goes through all four overloads, since each one has to respect the switch.
    for (eSoundType t : EffectTypes()) {
        m->PlaySound(t);
        m->PlaySound(t, 0.5f);
        m->PlaySound(t, Vec3{1, 2, 3});
        m->PlaySound(t, Vec3{1, 2, 3}, 0.5f);
    }
    // Nothing reaches the backend at all, not even a muted play. Loop sounds differ: they do
    // start, but muted.
    EXPECT_TRUE(rec().plays().empty());
    EXPECT_EQ(CountObjects("One shot audio"), 0);

    // Switching on takes effect at once.
    m->UpdateSoundVolume(ON);
    m->PlaySound(eSoundType::Click, Vec3{1, 2, 3});
    EXPECT_EQ(rec().Count("Click"), 1);
}

TEST_F(SoundTest, PlayBgmWhileMusicIsOffDoesNothingAndAfterSwitchingOnFadesInFromTheStart) {
    SoundManager* m = Manager(OFF, ON);
    ASSERT_NE(m, nullptr);
    m->PlayBGM(eBGMType::TitleBGM, 1);
    loop.RunSeconds(1, kFrame);
    EXPECT_TRUE(rec().plays().empty());
    // No clip was set either, so the refused piece is not remembered, and switching music on does
    // not start it by itself.
    for (auto& s : m->m_Music->MyList) EXPECT_FALSE(s->clip());

    USER::INFO().MusicState = ON;
    m->UpdateMusicVolume(ON);
    m->PlayBGM(eBGMType::GameBGM, 1);
    AudioSource* cur = m->m_Music->CurSource();
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].clip, "GameBGM");
    // The play must begin at zero; starting at full level and lowering it in the next frame would
    // be heard as a burst.
    EXPECT_EQ(rec().plays()[0].volume, 0.0f);
    EXPECT_FALSE(rec().plays()[0].muted);
    loop.RunSeconds(1, kFrame);
    // Half-way after one second means a fade of about two seconds. A frame then moves the level by
    // 1/120, so the tolerance covers two frames.
    EXPECT_NEAR(cur->volume(), 0.5f, 0.02f);
    loop.RunSeconds(1.1f, kFrame);
    EXPECT_EQ(cur->volume(), 1.0f);
}

TEST_F(SoundTest, TwoPiecesInARowCrossFadeAndTheOldSourceEndsStoppedAtZero) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    m->PlayBGM(eBGMType::TitleBGM, 1);
    loop.RunSeconds(2.5f, kFrame);
    AudioSource* old = m->m_Music->CurSource();
    ASSERT_EQ(old->volume(), 1.0f);

    m->PlayBGM(eBGMType::GameBGM, 1);
    AudioSource* now = m->m_Music->CurSource();
    ASSERT_NE(now, old);
    loop.RunSeconds(1, kFrame);
    EXPECT_EQ(rec().CountVoices("TitleBGM"), 1);
    EXPECT_EQ(rec().CountVoices("GameBGM"), 1);
    // One falls as the other rises at the same rate, so the two levels add up to about 1
    // throughout the cross-fade.
    EXPECT_NEAR(old->volume() + now->volume(), 1.0f, 0.05f);

    loop.RunSeconds(1.2f, kFrame);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_EQ(old->volume(), 0.0f);
    EXPECT_EQ(rec().CountVoices("TitleBGM"), 0);
    ASSERT_FALSE(rec().stops().empty());
    EXPECT_EQ(rec().stops().back().clip, "TitleBGM");
    // The stop comes after the fade has reached zero, so the old piece is not cut off while
    // audible.
    EXPECT_EQ(rec().stops().back().volume, 0.0f);
    EXPECT_TRUE(now->isPlaying());
    EXPECT_EQ(now->volume(), 1.0f);

    // A third piece goes back to the first source.
    m->PlayBGM(eBGMType::TitleBGM, 1);
    // With two sources the index goes 0, 1 and back to 0, which is why the old source must be
    // stopped and free by now.
    EXPECT_EQ(m->m_Music->CurSource(), old);
}

TEST_F(SoundTest, AFadeInEndsExactlyOnItsTarget) {
    // Steps such as 0.07 do not divide the fade evenly, so the last one would overshoot unless it
    // is cut to the target.
    for (float dt : {kFrame, 0.07f, 0.3f, 1.0f / 3}) {
        SCOPED_TRACE(dt);
        // Each step size needs a new world and manager, or the fade would start from the previous
        // pass's music.
        Forget();
        SoundManager* m = Manager(ON, ON);
        ASSERT_NE(m, nullptr);
        m->PlayBGM(eBGMType::GameBGM, 0.5f);
        AudioSource* cur = m->m_Music->CurSource();
        float highest = 0;
        // Game time, not frames: the engine caps a long frame's delta.
        const float end = engine::Time::time() + 3;
        while (engine::Time::time() < end) {
            loop.Frame(dt);
            highest = std::max(highest, cur->volume());
        }
        EXPECT_EQ(cur->volume(), 0.5f);
        // The final value alone would miss an overshoot corrected one frame later; the highest
        // value over all frames does not.
        EXPECT_EQ(highest, 0.5f);
        EXPECT_EQ(rec().FindVoice(cur->voice())->volume, 0.5f);
    }
}

TEST_F(SoundTest, FadesStandStillWhileTheGameIsPaused) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    m->PlayBGM(eBGMType::GameBGM, 1);
    loop.RunSeconds(1, kFrame);
    engine::Time::SetTimeScale(0);
    // The first paused step still applies the time of the frame before it.
    loop.Frame(kFrame);
    const float reached = m->m_Music->CurSource()->volume();
    loop.RunSeconds(3, kFrame);
    EXPECT_EQ(m->m_Music->CurSource()->volume(), reached);
    engine::Time::SetTimeScale(1);
    // One second passed before the pause, so 1.1 s more completes the two-second fade only if it
    // resumes from where it stood.
    loop.RunSeconds(1.1f, kFrame);
    EXPECT_EQ(m->m_Music->CurSource()->volume(), 1.0f);
}

TEST_F(SoundTest, SwitchingMusicOffAndStoppingEndsTheMusicAtOnce) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    m->PlayBGM(eBGMType::GameBGM, 0.5f);
    loop.RunSeconds(2.5f, kFrame);
    AudioSource* cur = m->m_Music->CurSource();

    // What the settings window does.
    m->UpdateMusicVolume(OFF);
    // Switching off only mutes: the source keeps its clip until StopBGM, so muting alone does not
    // end the music.
    EXPECT_TRUE(cur->mute());
    EXPECT_TRUE(cur->clip());
    EXPECT_FALSE(m->m_Music->IsPlay(OFF));
    m->StopBGM(1);
    // A single frame has to be enough, so no fade-out may run when the music is already off.
    loop.Frame(kFrame);
    EXPECT_FALSE(cur->isPlaying());

    m->PlayBGM(eBGMType::GameBGM, 0.5f);
    // Still one play: the request made while music is off is refused.
    EXPECT_EQ(rec().Count("GameBGM"), 1);
}

TEST_F(SoundTest, AMusicPoolOfOneWrapsToItsOnlySourceAndStillChangesPiece) {
    auto* music = engine::Entity::Create("Music")->AddComponent<Music>();
    music->Sources = {SoundLibrary::Find("TitleBGM"), SoundLibrary::Find("GameBGM")};
    music->Init(ON);
    // Index 1 lies past the end of a pool of one and wraps to 0.
    music->SetCurSoruceIndex(1);
    EXPECT_EQ(music->CurSoruceIndex(), 0);
    // A pool of one plays effects, but loops.
    EXPECT_TRUE(music->CurSource()->loop);

    music->Play("TitleBGM", 1);
    loop.RunSeconds(2.5f, kFrame);
    // Both pieces share one source here, so the outgoing piece's fade must not go on to silence or
    // stop the new one.
    music->Play("GameBGM", 1);
    loop.RunSeconds(2.5f, kFrame);
    AudioSource* only = music->CurSource();
    EXPECT_TRUE(only->isPlaying());
    EXPECT_EQ(only->clip()->name, "GameBGM");
    EXPECT_EQ(only->volume(), 1.0f);
}

TEST_F(SoundTest, LoopSoundsLoopUntilRemovedOrTheirPlayTimeEnds) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    // The Ref turns false once its source is destroyed, so the end of a loop can be tested without
    // touching a dead pointer. A play time of 0 means no end.
    engine::Ref<AudioSource> forever = m->PlayLoopSound(eSoundType::Stun, 0, 0.8f);
    engine::Ref<AudioSource> timed = m->PlayLoopSound(eSoundType::Tired, 1.5f, 0.8f);
    ASSERT_TRUE(forever && timed);
    EXPECT_TRUE(forever->loop);
    EXPECT_EQ(forever->volume(), 0.8f);
    loop.RunSeconds(1.6f, kFrame);
    EXPECT_FALSE(timed);
    loop.RunSeconds(8, kFrame);
    ASSERT_TRUE(forever);
    EXPECT_TRUE(forever->isPlaying());
    // Repeating happens inside the one voice; the clip is not started again for each round.
    EXPECT_EQ(rec().Count("Stun"), 1);

    // With effects off the caller still gets its source, silent from the start.
    m->UpdateSoundVolume(OFF);
    AudioSource* quiet = m->PlayLoopSound(eSoundType::Stun, 0, 1);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(rec().plays().back().muted);
}

TEST_F(SoundTest, InitAgainReplacesThePools) {
    SoundManager* m = Manager(ON, ON);
    ASSERT_NE(m, nullptr);
    engine::Ref<AudioSource> before = m->m_Music->CurSource();
    m->PlayBGM(eBGMType::TitleBGM, 1);
    USER::INFO().SoundState = OFF;
    m->Init();
    // Runs a frame so that the removal of the old sources has taken effect before the Ref and the
    // children are examined.
    loop.Frame(kFrame);
    EXPECT_FALSE(before);
    EXPECT_EQ(m->m_Music->MyList.size(), 2u);
    EXPECT_EQ(m->m_Music->CurSoruceIndex(), 0);
    EXPECT_TRUE(m->m_Sound->CurSource()->mute());
    // Two children, not four: the old sources leave the hierarchy as well as the list.
    EXPECT_EQ(m->m_Music->transform()->childCount(), 2);
}

}  // namespace
}  // namespace game
