// What a stage looks like: the real game on the GL renderer (SDL's offscreen driver, no display), in the
// middle of play. For each shown stage the player, the boss and every coworker must cover pixels of their
// own colours where the camera puts them, so a model that is lost, hidden or drawn off its place fails.
// The frames are kept beside the test binaries (and in $DESKRAID_SCREENSHOT_DIR when it is set).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/data/CharDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/StageEnums.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/OfficeLook.h"
#include "game/stage/PlayerFSM.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/PictureFixture.h"

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec3;

using pictures::Keep;
using pictures::kHeight;
using pictures::kWidth;
using pictures::OnDemandBackend;
using pictures::OpenHiddenWindow;
using pictures::Shot;

// The real game on a hidden GL window, at one stage, a moment into play with the player up.
class StageLook {
public:
    explicit StageLook(int stage) {
        std::string error;
        auto window = OpenHiddenWindow(&error);
        if (!window) {
            error_ = error;
            return;
        }
        window_ = window.get();
        auto backend = std::make_unique<OnDemandBackend>(std::move(window));
        backend_ = backend.get();
        harness_ = std::make_unique<scenario::ScenarioHarness>(20240611, std::move(backend));
        harness_->StartGame([stage](game::UserInfo& info) {
            if (stage == 1001)
                game::User::INSTANCE()->EventType = game::eEventType::Revenge;
            else
                info.StageID = stage;
        });
        harness_->StartCountDown();
        // Up from the desk and at the neighbour until he sees stars: the boss sets off, the office moves.
        harness_->PressAttack();
        if (game::NpcFSM* neighbour = harness_->FrontRowCoworker(11))
            harness_->StrikeUntilStunned(neighbour, true, 8);
        harness_->StepSeconds(1.2f);  // past the pay-day notice
    }

    const std::string& error() const { return error_; }
    scenario::ScenarioHarness& harness() { return *harness_; }

    // The next frame without advancing time, read back; without the windows on top unless asked.
    Shot Draw(bool withWindows = false) {
        const auto ui = engine::RenderBackend::uiDrawSource;
        if (!withWindows) engine::RenderBackend::uiDrawSource = nullptr;
        window_->RequestCapture();
        backend_->draw = true;
        harness_->loop().Frame(0);
        backend_->draw = false;
        engine::RenderBackend::uiDrawSource = ui;
        return Shot{window_->capturedPixels()};
    }

    // Screen pixel (from the top-left) of a world point.
    static std::pair<int, int> ToScreen(const Vec3& p) {
        const engine::Camera* cam = engine::Camera::main();
        const Entity* at = Entity::FindTagged(engine::Camera::kMainCameraTag);
        const float size = cam ? cam->orthographicSize : engine::Camera::kDefaultSize;
        const Vec3 c = at ? at->transform()->position() : Vec3{};
        const float halfW = size * engine::Camera::kDefaultAspect;
        const int x = static_cast<int>(std::lround((p.x - c.x) / halfW * kWidth / 2 + kWidth / 2.0f));
        const int y = static_cast<int>(std::lround(kHeight / 2.0f - (p.y - c.y) / size * kHeight / 2));
        return {x, y};
    }

private:
    std::string error_;
    engine::SdlWindowBackend* window_ = nullptr;
    OnDemandBackend* backend_ = nullptr;
    std::unique_ptr<scenario::ScenarioHarness> harness_;
};

// Whether a lit pixel shows this material colour: the same colour at some brightness.
bool Shows(const Color& pixel, const Color& own) {
    const float dot = pixel.r * own.r + pixel.g * own.g + pixel.b * own.b;
    const float len = own.r * own.r + own.g * own.g + own.b * own.b;
    if (len < 1e-4f) return pixel.r + pixel.g + pixel.b < 0.15f;
    const float k = dot / len;
    if (k < 0.45f || k > 1.6f) return false;
    const float dr = pixel.r - k * own.r, dg = pixel.g - k * own.g, db = pixel.b - k * own.b;
    return dr * dr + dg * dg + db * db < 0.004f;
}

std::vector<Color> OwnColours(Entity* figure) {
    std::vector<Color> colours;
    for (engine::MeshRenderer* m : figure->GetComponentsInChildren<engine::MeshRenderer>(false))
        if (m->visible) colours.push_back(m->color);
    return colours;
}

void SetShown(const std::vector<Entity*>& figures, bool shown) {
    for (Entity* f : figures)
        for (engine::MeshRenderer* m : f->GetComponentsInChildren<engine::MeshRenderer>(false))
            m->visible = shown;
}

// Pixels round a figure standing at its position that differ from the frame without the figures and
// show one of its own colours.
int OwnPixels(Entity* figure, const std::vector<Color>& colours, const Shot& shown, const Shot& hidden) {
    const Vec3 foot = figure->transform()->position();
    auto [x0, y1] = StageLook::ToScreen(foot + Vec3{-0.8f, -0.3f, 0});
    auto [x1, y0] = StageLook::ToScreen(foot + Vec3{0.8f, 2.2f, 0});
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
            const Color p = shown.At(x, y), q = hidden.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.03f) continue;
            for (const Color& c : colours)
                if (Shows(p, c)) {
                    ++count;
                    break;
                }
        }
    return count;
}

class StageLookTest : public ::testing::TestWithParam<int> {};

// The player, the boss and each coworker show in their own colours at their places on the screen.
TEST_P(StageLookTest, EveryFigureShowsInItsOwnColoursWhereTheCameraPutsIt) {
    SKIP_WITHOUT_GL33();
    const int stage = GetParam();
    StageLook look(stage);
    ASSERT_TRUE(look.error().empty()) << look.error();
    scenario::ScenarioHarness& h = look.harness();
    ASSERT_NE(h.Player(), nullptr);
    Keep(look.Draw(true), "stage-" + std::to_string(stage) + ".png");
    const Shot shot = look.Draw();
    Keep(shot, "stage-" + std::to_string(stage) + "-world.png");

    std::vector<std::pair<std::string, Entity*>> figures = {{"the player", h.Player()->entity()}};
    if (h.Boss()) figures.emplace_back("the boss", h.Boss()->entity());
    std::map<std::string, int> types;
    for (game::NpcFSM* npc : h.Coworkers()) {
        figures.emplace_back(npc->entity()->name, npc->entity());
        types[npc->entity()->name] += 1;
    }
    std::vector<Entity*> all;
    std::vector<std::vector<Color>> colours;
    for (auto& [name, figure] : figures) {
        all.push_back(figure);
        colours.push_back(OwnColours(figure));
    }
    SetShown(all, false);
    const Shot hidden = look.Draw();
    SetShown(all, true);

    constexpr int kEnough = 100;  // a head and shoulders at 1280 x 720; a whole figure covers thousands
    for (size_t i = 0; i < figures.size(); ++i) {
        const int own = OwnPixels(figures[i].second, colours[i], shot, hidden);
        EXPECT_GE(own, kEnough) << figures[i].first << " at " << figures[i].second->transform()->position().x
                                << ", " << figures[i].second->transform()->position().y;
    }
    EXPECT_GE(types.size(), 5u);

    // The office shows the look of this stage and no other.
    Entity* office = Entity::Find("Office");
    ASSERT_NE(office, nullptr);
    std::vector<std::string> shownLooks;
    for (int i = 0; i < office->transform()->childCount(); ++i) {
        Entity* child = office->transform()->GetChild(i)->entity();
        if (child->name.rfind("Look", 0) == 0 && child->IsActiveSelf()) shownLooks.push_back(child->name);
    }
    EXPECT_EQ(shownLooks, std::vector<std::string>{game::OfficeLook::LookName(stage)});
    EXPECT_TRUE(h.Problems().empty()) << h.Problems().front();
}

// The cast in a line-up facing the camera: every character of the table, every coworker type and the
// boss, each covering its own colours (kept as cast.png, the sheet to compare the portraits with).
TEST(CastLookTest, EveryCharacterCoworkerAndTheBossShowInTheirOwnColours) {
    SKIP_WITHOUT_GL33();
    std::string error;
    auto window = OpenHiddenWindow(&error);
    ASSERT_TRUE(window) << error;
    engine::SdlWindowBackend* win = window.get();
    auto backend = std::make_unique<OnDemandBackend>(std::move(window));
    OnDemandBackend* on = backend.get();
    scenario::ScenarioHarness h(1, std::move(backend));

    std::vector<std::pair<std::string, std::string>> cast;  // template path, clip to pose
    for (const game::CharData* c : game::CHARDATA::GetTable()->DataList())
        cast.emplace_back("Prefab/Character/" + c->PrefabName, "Idle");
    cast.emplace_back("Prefab/NPC/Enemy", "Idle");
    for (int n = static_cast<int>(game::eNPCType::ChiefF00); n < static_cast<int>(game::eNPCType::Count); ++n)
        cast.emplace_back("Prefab/NPC/" + std::string(game::EnumName(static_cast<game::eNPCType>(n))),
                          "Walk");

    Entity* camera = Entity::Create("Main Camera");
    camera->tag = engine::Camera::kMainCameraTag;
    camera->transform()->SetPosition({5.2f, 2.6f, -30});
    camera->AddComponent<engine::Camera>()->orthographicSize = 3.3f;
    std::vector<Entity*> figures;
    for (size_t i = 0; i < cast.size(); ++i) {
        const engine::Prefab* prefab = engine::Assets::Load(cast[i].first);
        ASSERT_NE(prefab, nullptr) << cast[i].first;
        Entity* f = engine::Spawn(*prefab);
        // Only the look and the clips: the actors' own logic needs a stage around it.
        for (const auto& c : f->components())
            if (!dynamic_cast<engine::Animation*>(c.get()) && !dynamic_cast<engine::Transform*>(c.get()))
                c->SetEnabled(false);
        const int row = i < 6 ? 0 : (i < 14 ? 1 : 2);
        const int col = i < 6 ? static_cast<int>(i) : static_cast<int>((i - 6) % 8);
        const float spacing = row == 0 ? 1.7f : 1.3f;
        f->transform()->SetPosition(
            {0.7f + spacing * static_cast<float>(col), 4.0f - 2.1f * static_cast<float>(row), 0});
        f->transform()->SetRotation(engine::Quat::Yaw(180));
        if (auto* anim = f->GetComponent<engine::Animation>()) {
            anim->Play(cast[i].second);
            anim->SetTime(0.2f);
            anim->ApplyPose();
        }
        figures.push_back(f);
    }
    auto draw = [&] {
        const auto ui = engine::RenderBackend::uiDrawSource;
        engine::RenderBackend::uiDrawSource = nullptr;
        win->RequestCapture();
        on->draw = true;
        h.loop().Frame(0);
        on->draw = false;
        engine::RenderBackend::uiDrawSource = ui;
        return Shot{win->capturedPixels()};
    };
    const Shot shown = draw();
    Keep(shown, "cast.png");
    std::vector<std::vector<Color>> colours;
    for (Entity* f : figures) colours.push_back(OwnColours(f));
    SetShown(figures, false);
    const Shot hidden = draw();
    for (size_t i = 0; i < figures.size(); ++i)
        EXPECT_GE(OwnPixels(figures[i], colours[i], shown, hidden), 400) << cast[i].first;
}

INSTANTIATE_TEST_SUITE_P(Shown, StageLookTest, ::testing::Values(1, 4, 8, 11, 1001),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Stage" + std::to_string(p.param);
                         });

}  // namespace
