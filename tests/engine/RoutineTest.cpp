/*
 * Checks when coroutines owned by a component resume, and what ends them. Waiter offers one
 * routine for each kind of wait and records its progress in its own log; the fixture puts a Waiter
 * into a fresh world, and the tests step frames by hand and read the log. A routine runs at once
 * up to its first wait and then resumes from the frame loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// At this step a wait of 0.5 seconds falls due around the 30th frame.
constexpr float kFrame = 1.0f / 60;

class Waiter : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled(float s) {
        co_await WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("realtime");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        log.push_back("child");
    }
    // Awaiting another routine holds this one until the inner one has ended, so "child" must come
    // before "parent".
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    // Stopping takes effect at the next co_await, so the line after StopAllCoroutines still runs.
    Routine StopsItself() {
        co_await NextFrame();
        StopAllCoroutines();
        log.push_back("still runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine EndFrame() {
        co_await EndOfFrame();
        log.push_back("eof");
    }
    bool logLate = false;
    void LateUpdate() override {
        if (logLate) log.push_back("late");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
    void TearDown() override {
        // Time scale is global and outlives the world, so a test that set it to 0 must not pass
        // that on.
        Time::SetTimeScale(1);
        FrameLoop::ResetWorld();
    }
    int Count(const std::string& s) const { return static_cast<int>(std::count(w->log.begin(), w->log.end(), s)); }
    FrameLoop loop;
    Waiter* w = nullptr;
};

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroWhileRealtimeRuns) {
    w->StartCoroutine(w->Scaled(0.5f));
    w->StartCoroutine(w->Realtime(0.5f));
    Time::SetTimeScale(0);
    // One real second passes but no scaled time, so only the realtime wait of 0.5 runs out.
    loop.RunSeconds(1.0f, kFrame);
    EXPECT_EQ(Count("realtime"), 1);
    EXPECT_EQ(Count("scaled"), 0);
    Time::SetTimeScale(1);
    // 29 frames are about 0.483 seconds and 31 about 0.517. Checking on either side of 0.5 avoids
    // depending on how the sum of frame steps rounds at frame 30.
    loop.RunFrames(29, kFrame);
    EXPECT_EQ(Count("scaled"), 0);
    loop.RunFrames(2, kFrame);
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, NextFrameAndNestedRoutines) {
    w->StartCoroutine(w->Frames());
    EXPECT_EQ(w->log, std::vector<std::string>{"f0"});  // runs at once up to its first wait
    loop.Frame(kFrame);
    EXPECT_EQ(Count("f1"), 1);
    EXPECT_EQ(Count("f2"), 0);
    loop.Frame(kFrame);
    EXPECT_EQ(Count("f2"), 1);

    w->log.clear();
    w->StartCoroutine(w->Parent());
    loop.RunSeconds(0.2f, kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, StoppedHandleNeverResumes) {
    auto h = w->StartCoroutine(w->Scaled(0.1f));
    // A second routine on the same component shows that stopping one handle leaves the others
    // running.
    auto other = w->StartCoroutine(w->UntilFlag());
    EXPECT_TRUE(h);
    w->StopCoroutine(h);
    loop.RunSeconds(0.5f, kFrame);
    EXPECT_EQ(Count("scaled"), 0);
    w->flag = true;
    loop.Frame(kFrame);
    EXPECT_EQ(Count("until"), 1);
    w->StopCoroutine(other);  // a finished handle is harmless
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    w->StartCoroutine(w->StopsItself());
    loop.RunFrames(3, kFrame);
    EXPECT_EQ(Count("still runs to its next wait"), 1);
    EXPECT_EQ(Count("never"), 0);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    w->StartCoroutine(w->Scaled(0.1f));
    w->gameObject()->SetActive(false);
    // Switching the object back on must not revive a routine that ended when it was switched off.
    w->gameObject()->SetActive(true);
    loop.RunSeconds(0.3f, kFrame);
    EXPECT_EQ(Count("scaled"), 0);

    w->StartCoroutine(w->Scaled(0.1f));
    Destroy(w->gameObject());
    loop.RunSeconds(0.3f, kFrame);
    // Counts over the whole scheduler, so a leftover from the first half would show here too.
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectStartsNothing) {
    w->gameObject()->SetActive(false);
    // The handle converts to false when nothing was started.
    EXPECT_FALSE(w->StartCoroutine(w->Scaled(0.1f)));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    // Gives the log a mark from LateUpdate to compare the routine's against.
    w->logLate = true;
    w->StartCoroutine(w->EndFrame());
    loop.Frame(kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"late", "eof"}));
}

}  // namespace
