#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::ResetWorld(); }
    void TearDown() override { FrameLoop::ResetWorld(); }

    Animation* MakeAnimation(const char* name = "Boss") {
        auto* a = GameObject::Create(name)->AddComponent<Animation>();
        a->AddClip({"Idle", 1.0f, WrapMode::Loop});
        a->AddClip({"Run", 0.8f, WrapMode::Loop});
        a->AddClip({"Rage", 0.5f, WrapMode::Once});
        return a;
    }
    FrameLoop loop;
};

TEST_F(AnimationTest, OnceClipStopsAtItsLengthAndHoldsItsLastPose) {
    Animation* a = MakeAnimation();
    ASSERT_TRUE(a->Play("Rage"));
    loop.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(a->IsPlaying("Rage"));
    EXPECT_NEAR(a->normalizedTime(), 29.0f / 30.0f, 1e-4f);
    loop.RunFrames(2);  // 0.517 s
    EXPECT_FALSE(a->IsPlaying("Rage"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->currentClip(), "Rage");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);

    // Playing it again restarts it.
    ASSERT_TRUE(a->Play("Rage"));
    EXPECT_TRUE(a->IsPlaying("Rage"));
    EXPECT_FLOAT_EQ(a->time(), 0.0f);
}

TEST_F(AnimationTest, LoopingClipWrapsAndKeepsPlaying) {
    Animation* a = MakeAnimation();
    a->speed = 0.5f;
    a->Play("Run");
    loop.RunSeconds(2.0f);  // 1.0 s of clip time: 1.25 cycles of 0.8 s
    EXPECT_TRUE(a->IsPlaying("Run"));
    EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-3f);
    EXPECT_LT(a->time(), 0.8f);
}

TEST_F(AnimationTest, CrossFadeSwitchesTheCurrentClipAndFadesThePreviousOut) {
    Animation* a = MakeAnimation();
    a->Play("Idle");
    loop.RunFrames(6);
    ASSERT_TRUE(a->CrossFade("Run", 0.2f));
    EXPECT_EQ(a->currentClip(), "Run");
    EXPECT_TRUE(a->IsPlaying("Run"));
    EXPECT_FALSE(a->IsPlaying("Idle"));
    EXPECT_EQ(a->fadingClip(), "Idle");
    EXPECT_FLOAT_EQ(a->fadeWeight(), 0.0f);
    loop.RunFrames(6);
    EXPECT_NEAR(a->fadeWeight(), 0.5f, 1e-3f);
    EXPECT_NEAR(a->fadingNormalizedTime(), 0.2f, 1e-3f);  // the fading clip keeps running
    loop.RunFrames(7);
    EXPECT_EQ(a->fadingClip(), "");
    EXPECT_FLOAT_EQ(a->fadeWeight(), 1.0f);

    // Fading to the clip already playing leaves it where it is; a zero fade switches at once.
    const float t = a->time();
    a->CrossFade("Run", 0.2f);
    EXPECT_FLOAT_EQ(a->time(), t);
    ASSERT_TRUE(a->CrossFade("Rage", 0));
    EXPECT_EQ(a->currentClip(), "Rage");
    EXPECT_EQ(a->fadingClip(), "");
    EXPECT_FLOAT_EQ(a->time(), 0.0f);
}

TEST_F(AnimationTest, UnknownClipIsRefusedWithOneWarningNamingObjectAndClip) {
    Animation* a = MakeAnimation("Enemy");
    a->Play("Idle");
    LogCapture log;
    EXPECT_FALSE(a->Play("Skill1"));
    EXPECT_FALSE(a->CrossFade("Skill1", 0));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("'Enemy'"));
    EXPECT_TRUE(log.Contains("'Skill1'"));
    EXPECT_EQ(a->currentClip(), "Idle");
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

TEST_F(AnimationTest, UnscaledModeRunsWhileTimeIsStoppedAndNormalModeWaits) {
    Animation* scaled = MakeAnimation("Scaled");
    Animation* unscaled = MakeAnimation("Unscaled");
    unscaled->updateMode = AnimationUpdateMode::Unscaled;
    scaled->Play("Idle");
    unscaled->Play("Idle");
    Time::SetTimeScale(0);
    loop.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(scaled->time(), 0.0f);
    EXPECT_NEAR(unscaled->time(), 0.5f, 1e-3f);
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, DefaultClipStartsOnStartAndDisabledAnimationsPause) {
    auto* go = GameObject::Create("Npc");
    auto* a = go->AddComponent<Animation>();
    a->AddClip({"Idle", 1.0f, WrapMode::Loop});
    a->defaultClip = "Idle";
    EXPECT_EQ(a->currentClip(), "");
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(a->IsPlaying("Idle"));

    const float t = a->time();
    go->SetActive(false);
    EXPECT_EQ(AnimationSystem::registeredCount(), 0u);
    loop.RunFrames(10);
    EXPECT_FLOAT_EQ(a->time(), t);
    go->SetActive(true);
    loop.RunFrames(10);
    EXPECT_GT(a->time(), t);

    // Destroyed animations leave the system.
    Destroy(go);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(AnimationSystem::registeredCount(), 0u);
}

TEST_F(AnimationTest, ContentDeclaresClipsAndTheDefaultClip) {
    LogCapture log;
    auto prefab = Prefab::Parse(R"({"name": "Enemy", "components": [{"type": "Animation",
        "defaultClip": "Idle", "updateMode": "Unscaled",
        "clips": [{"name": "Idle", "length": 1.5, "wrapMode": "Loop"}, {"name": "Rage", "length": 0.5},
                  {"name": "Run", "length": 0.8, "loop": true}, {"name": "Bad", "wrapMode": "Sometimes"}]}]})",
                                "Prefab/NPC/Enemy.json");
    ASSERT_TRUE(prefab);
    auto* a = Instantiate(*prefab)->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->clips.size(), 4u);
    EXPECT_TRUE(a->GetClip("Idle")->loops());
    EXPECT_FALSE(a->GetClip("Rage")->loops());
    EXPECT_TRUE(a->GetClip("Run")->loops());
    EXPECT_FLOAT_EQ(a->GetClip("Idle")->length, 1.5f);
    EXPECT_EQ(a->updateMode, AnimationUpdateMode::Unscaled);
    EXPECT_TRUE(log.Contains("Prefab/NPC/Enemy.json"));  // the bad wrap mode, with its file
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

}  // namespace
