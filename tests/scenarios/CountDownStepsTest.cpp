// The count-down shows its steps one at a time: 3, 2, 1, then "Go!", and only then the clock runs;
// the same when it resumes a paused stage on real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/UITestDriver.h"
#include "game/data/STRING.h"
#include "game/stage/GameManager.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;

constexpr const char* kCount = "ScreenRoot/Camera/UICount/Panel/Label_Count";
constexpr const char* kGo = "ScreenRoot/Camera/UICount/Panel/Label_Go";

// Runs the count-down frame by frame and lists the steps seen; every frame shows exactly one.
std::vector<std::string> WatchCountDown(ScenarioHarness& h) {
    std::vector<std::string> steps;
    while (h.IsShown(eUIWindowType::UICount) && steps.size() < 10) {
        std::vector<std::string> shown;
        if (UITestDriver::IsShown(kCount)) shown.push_back(h.Label(kCount));
        if (UITestDriver::IsShown(kGo)) shown.push_back(h.Label(kGo));
        EXPECT_EQ(shown.size(), 1u) << "at " << (steps.empty() ? "the start" : "after " + steps.back());
        if (shown.size() == 1 && (steps.empty() || steps.back() != shown[0])) steps.push_back(shown[0]);
        EXPECT_FALSE(h.Manager()->IsTimer) << "the clock runs before the count ends";
        h.Step();
    }
    return steps;
}

TEST(CountDownStepsTest, EachStepShowsAloneAndTheClockRunsAfterGo) {
    ScenarioHarness h;
    h.StartGame();
    const std::string go = game::STRING::GET("text_ui_lbl_count_start", "{0}");
    const std::vector<std::string> expected{"3", "2", "1", go};
    game::UIWindowManager* manager = game::UIWindowManager::Get();
    manager->CloseWindow(eUIWindowType::UILobby);
    manager->ShowWindow(eUIWindowType::UICount);
    EXPECT_EQ(WatchCountDown(h), expected);
    EXPECT_TRUE(h.Manager()->IsTimer);

    // Paused, the count runs on real time and shows the same steps.
    engine::Time::SetTimeScale(0);
    h.Manager()->IsTimer = false;
    manager->ShowWindow(eUIWindowType::UICount);
    EXPECT_EQ(WatchCountDown(h), expected);
    EXPECT_TRUE(h.Manager()->IsTimer);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ExpectNoProblems(h);
}

}  // namespace
}  // namespace scenario
