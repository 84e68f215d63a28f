// The stage's warnings as the real renderer draws them: the boss's chase turns the screen's edge red
// under its banner, and a scene opens from black. The frames are kept as PNGs (boss-chase.png,
// catch-shake.png, hints-ja.png, scene-fade.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/ui/UITestDriver.h"
#include "game/foundation/ProfileEnums.h"
#include "game/profile/UserInfo.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/BossAlert.h"
#include "game/ui/UITopBar.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/PictureFixture.h"

namespace {

using game::eUIWindowType;
using pictures::kHeight;
using pictures::kWidth;
using pictures::Shot;

using StagePicture = pictures::DrawnGame;

// How much redder than green and blue the pixels of a strip along the left edge are, on average.
float EdgeRedness(const Shot& s) {
    double sum = 0;
    int n = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y)
        for (int x = 2; x < 10; ++x, ++n) {
            const engine::Color p = s.At(x, y);
            sum += p.r - (p.g + p.b) / 2;
        }
    return static_cast<float>(sum / n);
}

float Brightness(const Shot& s) {
    double sum = 0;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            const engine::Color p = s.At(x, y);
            sum += (p.r + p.g + p.b) / 3;
        }
    return static_cast<float>(sum / ((kHeight / 8) * (kWidth / 8)));
}

TEST(FeedbackPictureTest, TheBossChaseReddensTheScreensEdgeUnderItsBanner) {
    SKIP_WITHOUT_GL33();
    StagePicture pic;
    ASSERT_TRUE(pic.error().empty()) << pic.error();
    auto& h = pic.h();
    h.StartGame([](game::UserInfo& info) {
        info.StageID = 2;
        info.LanguageType = game::eLanguageType::JPN;
    });
    ASSERT_TRUE(h.StartCountDown());
    h.StepSeconds(0.5f);
    const Shot calm = pic.Draw();
    ASSERT_TRUE(engine::UITestDriver::Click("ScreenRoot/Camera/UITopBar/Panel/Button_Attack"));
    ASSERT_TRUE(h.StepUntil([&] { return h.SoundCount("BossChase") > 0; }, 5));
    h.Step(10);
    const Shot chased = pic.Draw();
    pictures::Keep(chased, "boss-chase.png");
    EXPECT_LT(EdgeRedness(calm), 0.1f);
    EXPECT_GT(EdgeRedness(chased), 0.25f);

    // Caught: a few frames in, the whole picture stands off where it was.
    ASSERT_TRUE(h.StepUntil([&] { return h.Player()->state == game::PlayerFSM::State::Die; }, 12));
    h.Step(3);
    pictures::Keep(pic.Draw(), "catch-shake.png");
}

TEST(FeedbackPictureTest, TheFirstStageOpensFromBlackAndShowsItsHint) {
    SKIP_WITHOUT_GL33();
    StagePicture pic;
    ASSERT_TRUE(pic.error().empty()) << pic.error();
    auto& h = pic.h();
    h.StartGame([](game::UserInfo& info) { info.LanguageType = game::eLanguageType::JPN; });
    const Shot opening = pic.Draw();
    pictures::Keep(opening, "scene-fade.png");
    h.StepSeconds(1);
    const Shot open = pic.Draw();
    EXPECT_LT(Brightness(opening), 0.5f * Brightness(open));
    ASSERT_TRUE(h.StartCountDown());
    h.StepSeconds(0.5f);
    pictures::Keep(pic.Draw(), "hints-ja.png");
}

}  // namespace
