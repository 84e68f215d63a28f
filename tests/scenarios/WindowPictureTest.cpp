// What a player sees of windows lying on each other, drawn by the real renderer: nothing of the lobby
// shows through Settings, and a result window dims the HUD beneath it. The frames are kept as PNGs
// (settings-over-lobby.png, result-over-hud.png, lobby.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Rect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "game/autoplay/ScreenInput.h"
#include "game/data/StageDataAccess.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UILobby.h"
#include "game/ui/UISet.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/PictureFixture.h"

namespace {

using game::eUIWindowType;
using pictures::kHeight;
using pictures::kWidth;
using pictures::Shot;

constexpr int32_t kNoAdItem = 1;

struct PixelBox {
    int x0, y0, x1, y1;  // from the top-left, x1 and y1 excluded
};

// The widget's rectangle in pixels of the picture, shrunk by `inset` of its size on each side.
PixelBox BoxOf(const engine::Widget& w, float inset) {
    const engine::Rect r = w.uiRect();
    const engine::ScreenRoot* root = w.root();
    const engine::Vec2 a = root->UIToScreen({r.x + r.width * inset, r.y + r.height * inset});
    const engine::Vec2 b = root->UIToScreen({r.x + r.width * (1 - inset), r.y + r.height * (1 - inset)});
    return {std::max(0, static_cast<int>(a.x)), std::max(0, kHeight - static_cast<int>(b.y)),
            std::min(kWidth, static_cast<int>(b.x)), std::min(kHeight, kHeight - static_cast<int>(a.y))};
}

int DifferentPixels(const Shot& a, const Shot& b, const PixelBox& box) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const engine::Color p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.03f) ++count;
        }
    return count;
}

float Brightness(const Shot& s, const PixelBox& box) {
    double sum = 0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++n) {
            const engine::Color p = s.At(x, y);
            sum += (p.r + p.g + p.b) / 3;
        }
    return n ? static_cast<float>(sum / n) : 0;
}

class WindowPicture : public pictures::DrawnGame {
public:
    bool Tap(engine::Entity* g) {
        if (!g || !game::ScreenInput::IsHittable(g)) return false;
        game::ScreenInput::Tap(g);
        h_->Step(20);
        return true;
    }
    template <class T>
    T* Window(eUIWindowType type) {
        return dynamic_cast<T*>(h_->Window(type));
    }
};

// Settings over the lobby covers it: inside Settings the picture is the same with the lobby beneath
// and without it.
TEST(WindowPictureTest, NothingOfTheLobbyShowsThroughSettings) {
    SKIP_WITHOUT_GL33();
    WindowPicture pic;
    ASSERT_TRUE(pic.error().empty()) << pic.error();
    pic.h().StartGame([](game::UserInfo& info) { info.ItemList = {kNoAdItem}; });
    pic.h().Step(20);
    auto* lobby = pic.Window<game::UILobby>(eUIWindowType::UILobby);
    ASSERT_TRUE(lobby && lobby->IsShow());
    pictures::Keep(pic.Draw(), "lobby.png");
    ASSERT_TRUE(pic.Tap(lobby->buttonSet->entity()));
    auto* settings = pic.Window<game::UISet>(eUIWindowType::UISet);
    ASSERT_TRUE(settings && settings->IsShow());

    const Shot over = pic.Draw();
    pictures::Keep(over, "settings-over-lobby.png");
    lobby->entity()->SetActive(false);
    const Shot alone = pic.Draw();
    lobby->entity()->SetActive(true);

    // The window's panel: the widest widget of the Settings tree.
    const engine::Widget* panel = nullptr;
    for (const engine::Widget* w : settings->GetComponentsInChildren<engine::Widget>(false))
        if (w->isVisible() && (!panel || w->uiRect().width * w->uiRect().height >
                                             panel->uiRect().width * panel->uiRect().height))
            panel = w;
    ASSERT_NE(panel, nullptr);
    const PixelBox box = BoxOf(*panel, 0.03f);
    ASSERT_GT((box.x1 - box.x0) * (box.y1 - box.y0), 100'000);
    EXPECT_EQ(DifferentPixels(over, alone, box), 0) << "lobby pixels inside Settings";
}

// A cleared stage: the result window lies over a HUD dimmed by the gray background.
TEST(WindowPictureTest, AResultWindowDimsTheHudBeneath) {
    SKIP_WITHOUT_GL33();
    WindowPicture pic;
    ASSERT_TRUE(pic.error().empty()) << pic.error();
    scenario::ScenarioHarness& h = pic.h();
    h.StartGame([](game::UserInfo& info) { info.ItemList = {kNoAdItem}; });
    ASSERT_TRUE(h.StartCountDown());
    auto* hud = pic.Window<game::UITopBar>(eUIWindowType::UITopBar);
    ASSERT_NE(hud, nullptr);
    const PixelBox pause = BoxOf(*hud->buttonPause->GetComponent<engine::Widget>(), 0.1f);
    const float inPlay = Brightness(pic.Draw(), pause);

    h.Player()->salary = game::STAGEDATA::GetData(1)->Qualify;
    h.Manager()->TimeLimit = 0.3f;
    ASSERT_TRUE(h.StepUntil([&] { return h.IsShown(eUIWindowType::UIClear); }, 5));
    h.Step(20);
    const Shot result = pic.Draw();
    pictures::Keep(result, "result-over-hud.png");
    EXPECT_LT(Brightness(result, pause), inPlay * 0.75f) << "the HUD's pause button is not dimmed";
}

}  // namespace
