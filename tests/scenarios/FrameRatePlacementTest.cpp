// The F3 frame-rate display sits wholly on the screen and over nothing of the HUD, at every shape of
// picture the window letterboxes to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/app/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"
#include "game/profile/UserInfo.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {
namespace {

constexpr const char* kFps = "ScreenRoot/Camera/UIFPS/Label";
constexpr const char* kHud = "ScreenRoot/Camera/UITopBar/";

// Stage 1 shows the finger hint, stage 3 the revenge event board; both under the top strip.
TEST(FrameRatePlacementTest, TheFrameRateShowsWholeAndOverNothingOfTheHud) {
    for (int32_t stage : {1, 3}) {
        auto render = std::make_unique<engine::NullRenderBackend>();
        engine::NullRenderBackend* drawn = render.get();
        drawn->KeepUI();
        ScenarioHarness h(20240611, std::move(render));
        h.StartGame([&](game::UserInfo& info) { info.StageID = stage; });
        h.HoldKey(engine::KeyCode::F3);
        h.Step();
        h.ReleaseKey(engine::KeyCode::F3);
        h.StepSeconds(0.6f);  // the label has its first reading
        for (auto [w, h2] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1000, 400},
                             std::pair{600, 800}, std::pair{2560, 1440}, std::pair{333, 187}}) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", window " + std::to_string(w) + "x" +
                         std::to_string(h2));
            const engine::Viewport picture = engine::LetterboxViewport(w, h2);
            engine::Screen::SetSize(picture.width, picture.height);
            h.Step();
            const engine::UIDrawRecord* fps = nullptr;
            for (const engine::UIDrawRecord& c : drawn->lastUI())
                if (c.objectPath == kFps) fps = &c;
            ASSERT_NE(fps, nullptr) << "F3 shows no frame rate";
            EXPECT_FALSE(fps->text.empty());
            const engine::Rect r = fps->rect;
            EXPECT_GE(r.xMin(), 0);
            EXPECT_GE(r.yMin(), 0);
            EXPECT_LE(r.xMax(), static_cast<float>(picture.width));
            EXPECT_LE(r.yMax(), static_cast<float>(picture.height));
            for (const engine::UIDrawRecord& c : drawn->lastUI()) {
                if (c.objectPath.rfind(kHud, 0) != 0) continue;
                EXPECT_FALSE(r.Overlaps(c.rect)) << "over " << c.objectPath;
            }
        }
        ExpectNoProblems(h);
    }
}

}  // namespace
}  // namespace scenario
