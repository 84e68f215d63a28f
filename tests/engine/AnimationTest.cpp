#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { FrameLoop::ResetWorld(); }
    void TearDown() override { FrameLoop::ResetWorld(); }

    Animation* MakeAnimation(const char* name = "Boss") {
        auto* a = Entity::Create(name)->AddComponent<Animation>();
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
    auto* go = Entity::Create("Npc");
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
    auto* a = Spawn(*prefab)->GetComponent<Animation>();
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

// ---- key-framed tracks

float DegreesBetween(const Quat& a, const Quat& b) {
    return Quat::Angle(a, b);
}

TEST(AnimationTrackTest, SamplesHoldTheEndsAndInterpolateBetweenKeys) {
    const std::vector<Vec3Key> keys = {{0.2f, {0, 0, 0}}, {0.6f, {4, 0, -2}}, {1.0f, {4, 8, -2}}};
    struct Case {
        float time;
        KeyInterpolation interpolation;
        Vec3 expected;
    };
    const Case cases[] = {
        {0.0f, KeyInterpolation::Linear, {0, 0, 0}},  // before the first key
        {0.3f, KeyInterpolation::Linear, {1, 0, -0.5f}},
        {0.4f, KeyInterpolation::Linear, {2, 0, -1}},
        {0.3f, KeyInterpolation::Smooth, {0.625f, 0, -0.3125f}},  // eased: slower near the key
        {0.4f, KeyInterpolation::Smooth, {2, 0, -1}},             // but level at the midpoint
        {0.6f, KeyInterpolation::Smooth, {4, 0, -2}},             // exactly on a key
        {0.9f, KeyInterpolation::Linear, {4, 6, -2}},
        {5.0f, KeyInterpolation::Linear, {4, 8, -2}},  // after the last key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "t=" << c.time << " smooth=" << (c.interpolation == KeyInterpolation::Smooth));
        Vec3 v = AnimationTrack::Sample(keys, c.time, c.interpolation);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
    const std::vector<RotationKey> turn = {{0, Quat::identity()}, {1, Quat::Euler(90, 0, 0)}};
    EXPECT_NEAR(
        DegreesBetween(AnimationTrack::Sample(turn, 0.5f, KeyInterpolation::Linear), Quat::Euler(45, 0, 0)),
        0, 0.05f);
    EXPECT_NEAR(DegreesBetween(AnimationTrack::Sample(turn, 0.25f, KeyInterpolation::Smooth),
                               Quat::Euler(14.0625f, 0, 0)),
                0, 0.05f);
}

class AnimationPoseTest : public AnimationTest {
protected:
    // A body with an arm and a leg below it; the arm swings in "Strike", the leg in "Walk".
    void SetUp() override {
        AnimationTest::SetUp();
        body = Entity::Create("Body");
        arm = Entity::Create("Arm")->transform();
        arm->SetParent(body->transform(), false);
        arm->SetLocalPosition({0.3f, 1, 0});
        leg = Entity::Create("Leg")->transform();
        leg->SetParent(body->transform(), false);
        leg->SetLocalPosition({0, 0.5f, 0});
        anim = body->AddComponent<Animation>();
        AnimationTrack swing, lift, step;
        swing.path = lift.path = "Arm";
        swing.rotation = {{0, Quat::identity()}, {1, Quat::Euler(90, 0, 0)}};
        lift.position = {{0, {0.3f, 1, 0}}, {1, {0.3f, 2, 0}}};
        step.path = "Leg";
        step.position = {{0, {0, 0.5f, 0}}, {1, {0, 0.5f, 1}}};
        anim->AddClip({"Strike", 1, WrapMode::Once, {swing}});
        anim->AddClip({"Lift", 1, WrapMode::Once, {lift}});
        anim->AddClip({"Walk", 1, WrapMode::Loop, {step}});
        anim->AddClip({"Wait", 1, WrapMode::Loop});
    }
    Entity* body = nullptr;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animation* anim = nullptr;
};

// The frame loop poses the model: half-way through the swing the arm is half-way round, and a looping
// clip starts over.
TEST_F(AnimationPoseTest, TracksPoseTheNodesEveryFrame) {
    anim->Play("Strike");
    loop.RunFrames(30);
    EXPECT_NEAR(DegreesBetween(arm->localRotation(), Quat::Euler(45, 0, 0)), 0, 0.5f);
    loop.RunFrames(40);  // past its end: the once clip holds its last pose
    EXPECT_NEAR(DegreesBetween(arm->localRotation(), Quat::Euler(90, 0, 0)), 0, 0.05f);
    EXPECT_NEAR(arm->localPosition().y, 1, 1e-5f);  // a channel the clip has no keys for stays at rest

    anim->Play("Walk");
    loop.RunFrames(75);  // 1.25 cycles
    EXPECT_NEAR(leg->localPosition().z, 0.25f, 0.02f);
}

// The first pose of a clip binds its nodes as it goes: what its tracks leave alone must stay at rest on
// that very frame, not fall to zero (a zero scale hid the upper body of every new model for a frame).
TEST_F(AnimationPoseTest, TheFirstPoseKeepsTheChannelsATrackLeavesAlone) {
    leg->SetLocalScale({1.2f, 0.8f, 1});
    leg->SetLocalRotation(Quat::Euler(0, 30, 0));
    anim->Play("Walk");
    loop.RunFrames(1);
    EXPECT_NEAR(leg->localScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(leg->localScale().y, 0.8f, 1e-5f);
    EXPECT_NEAR(DegreesBetween(leg->localRotation(), Quat::Euler(0, 30, 0)), 0, 0.05f);
    EXPECT_NEAR(leg->localPosition().y, 0.5f, 1e-5f);
}

// Cross-fading: half-way through the fade each clip has half the say; a node only the faded clip moved
// goes back to its rest pose, and a clip without tracks leaves every node at rest.
TEST_F(AnimationPoseTest, CrossFadeBlendsTheOldPoseIntoTheNewAndRestoresWhatTheNewLeavesAlone) {
    anim->Play("Walk");
    anim->SetTime(0.5f);
    anim->ApplyPose();
    EXPECT_NEAR(leg->localPosition().z, 0.5f, 1e-5f);

    anim->Play("Lift");
    anim->SetTime(0.5f);
    anim->ApplyPose();
    EXPECT_NEAR(leg->localPosition().z, 0, 1e-5f);  // Walk is gone: the leg is back at rest
    EXPECT_NEAR(arm->localPosition().y, 1.5f, 1e-5f);

    anim->CrossFade("Strike", 0.5f);
    loop.RunFrames(15);  // a quarter second: weight 0.5
    EXPECT_NEAR(anim->fadeWeight(), 0.5f, 1e-3f);
    // Lift (at 0.75 s: y 1.75) blends half-way to Strike, which leaves the position at rest (y 1).
    EXPECT_NEAR(arm->localPosition().y, 1.375f, 0.02f);
    // Strike (at 0.25 s: 22.5 degrees) blends half-way from Lift's rest rotation.
    EXPECT_NEAR(DegreesBetween(arm->localRotation(), Quat::Euler(11.25f, 0, 0)), 0, 0.5f);
    loop.RunFrames(20);
    EXPECT_NEAR(arm->localPosition().y, 1, 1e-5f);

    anim->CrossFade("Wait", 0);
    loop.RunFrames(1);
    EXPECT_NEAR(DegreesBetween(arm->localRotation(), Quat::identity()), 0, 0.05f);
    EXPECT_NEAR(leg->localPosition().z, 0, 1e-5f);
    EXPECT_NEAR(arm->localPosition().y, 1, 1e-5f);
}

// Content writes tracks as keys of four numbers; every copy of the prefab poses its own nodes, a track
// whose node is missing is named once and the others still work, and a broken key is reported with the
// file.
TEST_F(AnimationTest, ContentTracksPoseEachCopyOnItsOwn) {
    LogCapture log;
    auto prefab = Prefab::Parse(R"({"name": "Npc", "components": [{"type": "Animation", "defaultClip": "Stun",
        "clips": [{"name": "Stun", "length": 1, "wrapMode": "Loop", "tracks": [
            {"path": "Neck/Head", "interpolation": "Smooth", "rotation": [[0, 0, 0, -10], [0.5, 0, 0, 10], [1, 0, 0, -10]]},
            {"path": "Tail", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]},
            {"path": "Neck", "scale": [[0, 1, 1, 1], [1, 2, 2, 2]]}]}]}],
        "children": [{"name": "Neck", "transform": {"position": [0, 1.2, 0]}, "children": [{"name": "Head"}]}]})",
                                "Prefab/NPC/Npc.json");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->errorCount(), 0);
    Entity* first = Spawn(*prefab);
    Entity* second = Spawn(*prefab);
    second->GetComponent<Animation>()->SetEnabled(false);
    loop.RunFrames(31);  // the first frame starts the default clip; then half a cycle
    Transform* head = first->transform()->Find("Neck/Head");
    EXPECT_NEAR(DegreesBetween(head->localRotation(), Quat::Euler(0, 0, 10)), 0, 0.5f);
    EXPECT_NEAR(first->transform()->Find("Neck")->localScale().x, 1.5f, 0.02f);
    EXPECT_NEAR(first->transform()->Find("Neck")->localPosition().y, 1.2f, 1e-5f);
    EXPECT_NEAR(DegreesBetween(second->transform()->Find("Neck/Head")->localRotation(), Quat::identity()), 0,
                1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Tail"));
    loop.RunFrames(30);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    log.Clear();
    auto broken = Prefab::Parse(R"({"name": "Npc", "components": [{"type": "Animation",
        "clips": [{"name": "Stun", "length": 1, "tracks": [{"path": "", "position": [[0, 1, 2]]}]}]}]})",
                                "Prefab/NPC/Broken.json");
    ASSERT_TRUE(broken);
    EXPECT_GT(broken->errorCount(), 0);
    EXPECT_TRUE(log.Contains("Prefab/NPC/Broken.json"));
    EXPECT_TRUE(log.Contains("[time, x, y, z]"));
}

}  // namespace
