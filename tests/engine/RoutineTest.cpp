/*
 * Checks routines by what they leave behind: a test component's coroutines append a word to its
 * log after a wait, each test steps the frame loop by hand, and the log then shows what resumed
 * and in which order. The world and the time scale are shared by all tests, so the fixture resets
 * the world before and after each one and puts the scale back to 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Waiter : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled(float s) {
        co_await Delay(s);
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await RealDelay(s);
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
        co_await Delay(0.1f);
        log.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    Routine UntilFlag() {
        // The condition reads the member through this, so a test can set flag long after the
        // routine has started waiting.
        co_await Until([this] { return flag; });
        log.push_back("until");
    }
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        log.push_back("still runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine EndFrame() {
        co_await EndOfFrame();
        log.push_back("eof");
    }
    // Off by default, so that tests comparing the whole log don't find a "late" entry for every
    // frame.
    bool logLate = false;
    void AfterUpdate() override {
        if (logLate) log.push_back("late");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        w = Entity::Create("w")->AddComponent<Waiter>();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        FrameLoop::ResetWorld();
    }
    int Count(const std::string& s) const {
        return static_cast<int>(std::count(w->log.begin(), w->log.end(), s));
    }
    FrameLoop loop;
    Waiter* w = nullptr;
};

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroWhileRealtimeRuns) {
    w->StartRoutine(w->Scaled(0.5f));
    w->StartRoutine(w->Realtime(0.5f));
    Time::SetTimeScale(0);
    loop.RunSeconds(1.0f, kFrame);
    EXPECT_EQ(Count("realtime"), 1);
    EXPECT_EQ(Count("scaled"), 0);
    Time::SetTimeScale(1);
    // Nothing was counted while the scale was zero, so the full 0.5 s is still to come. 29 frames
    // make about 0.483 s and 31 about 0.517 s; frame 30 lands on the limit, where float rounding
    // could decide either way, so it is not checked.
    loop.RunFrames(29, kFrame);
    EXPECT_EQ(Count("scaled"), 0);
    loop.RunFrames(2, kFrame);
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, NextFrameAndNestedRoutines) {
    w->StartRoutine(w->Frames());
    EXPECT_EQ(w->log, std::vector<std::string>{"f0"});  // runs at once up to its first wait
    loop.Frame(kFrame);
    EXPECT_EQ(Count("f1"), 1);
    EXPECT_EQ(Count("f2"), 0);
    loop.Frame(kFrame);
    EXPECT_EQ(Count("f2"), 1);

    w->log.clear();
    w->StartRoutine(w->Parent());
    loop.RunSeconds(0.2f, kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, StoppedHandleNeverResumes) {
    auto h = w->StartRoutine(w->Scaled(0.1f));
    // A second routine on the same component shows that stopping one handle leaves the others
    // running.
    auto other = w->StartRoutine(w->UntilFlag());
    EXPECT_TRUE(h);
    w->StopRoutine(h);
    loop.RunSeconds(0.5f, kFrame);
    EXPECT_EQ(Count("scaled"), 0);
    w->flag = true;
    loop.Frame(kFrame);
    EXPECT_EQ(Count("until"), 1);
    w->StopRoutine(other);  // a finished handle is harmless
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    w->StartRoutine(w->StopsItself());
    // The first frame passes the first wait; the other two give the stopped routine time to log
    // "never" if it were still scheduled.
    loop.RunFrames(3, kFrame);
    EXPECT_EQ(Count("still runs to its next wait"), 1);
    EXPECT_EQ(Count("never"), 0);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    w->StartRoutine(w->Scaled(0.1f));
    w->entity()->SetActive(false);
    // Switching the object back on must not revive the routine, though 0.3 s is well past its
    // delay.
    w->entity()->SetActive(true);
    loop.RunSeconds(0.3f, kFrame);
    EXPECT_EQ(Count("scaled"), 0);

    w->StartRoutine(w->Scaled(0.1f));
    Destroy(w->entity());
    loop.RunSeconds(0.3f, kFrame);
    // The component goes with its entity, so its log can't be read here; the scheduler's count is
    // checked instead.
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectStartsNothing) {
    w->entity()->SetActive(false);
    EXPECT_FALSE(w->StartRoutine(w->Scaled(0.1f)));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheAfterUpdateStep) {
    w->logLate = true;
    w->StartRoutine(w->EndFrame());
    // One frame is enough, as the wait ends in the same frame.
    loop.Frame(kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"late", "eof"}));
}

}  // namespace
