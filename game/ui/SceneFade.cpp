/*
 * Keeps one component across scenes that lays a black plate over the current UI root and thins it
 * to nothing. Update starts a fade when the root differs from the remembered one, and Play starts
 * one on request; both go through Begin, which builds a plate or restarts the one still fading.
 */
#include "game/ui/SceneFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"

namespace game {

namespace {
engine::Ref<SceneFade> installed;
}  // namespace

void SceneFade::Install() {
    if (installed) return;
    engine::Entity* go = engine::Entity::Create("SceneFade");
    installed = go->AddComponent<SceneFade>();
    engine::SceneManager::KeepAcrossScenes(go);
}

SceneFade* SceneFade::Instance() {
    return installed.Get();
}

void SceneFade::Play() {
    if (SceneFade* fade = installed.Get())
        if (engine::ScreenRoot* root = engine::ScreenRoot::instance()) fade->Begin(root);
}

float SceneFade::darkness() const {
    if (!plate_) return 0;
    // Eased out: most of the picture is back early, the last of the black goes gently.
    const float t = std::clamp(age_ / kSeconds, 0.0f, 1.0f);
    // Halfway, at 0.15 s, t is 0.5 and the darkness is already down to 0.25.
    return (1 - t) * (1 - t);
}

void SceneFade::Begin(engine::ScreenRoot* root) {
    root_ = root;
    age_ = 0;
    if (!plate_) {
        engine::Transform* parent = root->transform()->Find("Camera");
        if (!parent) parent = root->transform();
        engine::Entity* go = engine::Entity::Create("SceneFade_Plate", parent);
        go->AddComponent<engine::WidgetLayer>()->stack = kStack;
        auto* plate = go->AddComponent<engine::Sprite>();
        plate->atlas = "UI";
        plate->spriteName = "white";
        // Wider than the design size: the letterbox keeps 16:9, this only makes sure of the corners.
        plate->width = engine::ScreenRoot::kDesignWidth + 64;
        plate->height = engine::ScreenRoot::kDesignHeight + 64;
        plate->raycastTarget = false;
        plate_ = plate;
    }
    // Has to come after age_ is zeroed and plate_ is set, because darkness() returns 0 without a
    // plate; in this order it gives 1, full black.
    plate_->color = engine::Color{0, 0, 0, darkness()};
}

void SceneFade::Update() {
    engine::ScreenRoot* root = engine::ScreenRoot::instance();
    if (root && root_.Get() != root) Begin(root);
    if (!plate_) return;
    age_ += engine::Time::realDeltaTime();
    if (age_ >= kSeconds) {
        // The plate has an object of its own, so this component survives it. With the reference
        // cleared, Update idles and the next Begin builds a new plate.
        engine::Destroy(plate_->entity());
        plate_.Reset();
        return;
    }
    plate_->color = engine::Color{0, 0, 0, darkness()};
}

}  // namespace game
