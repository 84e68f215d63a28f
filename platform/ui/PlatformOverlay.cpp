/*
 * Builds panels in code that sit over the game, and keeps track of whether the back key is spoken
 * for. Create makes a hidden chain of root, Camera and Panel, records the root in Roots and hands
 * out the panel; AddLabel, AddBox and AddButton fill it, and SetShown toggles the root. SetShown
 * and IsShown find the root by climbing that chain, so they need the panel that Create returned.
 */
#include "platform/ui/PlatformOverlay.h"

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"

namespace platform::PlatformOverlay {

namespace {

// Far from the office and from the game's UI root, so the layers never overlap anything in the world.
constexpr float kLayerY = -1000.0f;
// Above every panel the game's layouts use.
constexpr int kPanelDepth = 1000;
constexpr int kCameraDepth = 100;
constexpr const char* kWhite = "white";

// Frame count at which the back key was last claimed. A claim lapses by itself when the count
// moves on, so nothing has to reset it.
int64_t backKeyFrame = -1;

// Kept in creation order. A Ref tests false once its entity is gone, so users check it first, and
// Create drops the dead ones.
std::vector<engine::Ref<engine::Entity>>& Roots() {
    static std::vector<engine::Ref<engine::Entity>> roots;
    return roots;
}

// Climbs exactly two parents, from Panel through Camera to the root. Given a child of the panel,
// it would return the Camera instead.
engine::Entity* RootOf(const engine::Entity* panel) {
    if (!panel) return nullptr;
    engine::Transform* camera = panel->transform()->parent();
    engine::Transform* root = camera ? camera->parent() : nullptr;
    return root ? root->entity() : nullptr;
}

engine::Entity* Child(engine::Entity* parent, std::string_view name, engine::Vec2 at) {
    engine::Entity* go = engine::Entity::Create(std::string(name), parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

}  // namespace

engine::Entity* Create(std::string_view name, engine::Color backdrop) {
    engine::Entity* root = engine::Entity::Create(std::string(name));
    root->transform()->SetPosition({0, kLayerY, 0});
    engine::SceneManager::KeepAcrossScenes(root);
    root->SetActive(false);
    root->AddComponent<engine::ScreenRoot>();
    std::erase_if(Roots(), [](const engine::Ref<engine::Entity>& r) { return !r; });
    Roots().push_back(root);
    engine::Entity* camera = engine::Entity::Create("Camera", root->transform());
    camera->AddComponent<engine::PointerRouter>()->depth = kCameraDepth;
    engine::Entity* panel = engine::Entity::Create("Panel", camera->transform());
    panel->AddComponent<engine::WidgetLayer>()->depth = kPanelDepth;
    // Wider than any screen's aspect, and a hit area: touches stop here.
    engine::Sprite* blocker = AddBox(panel, "Backdrop", {0, 0}, 4 * engine::ScreenRoot::kDesignWidth,
                                     2 * engine::ScreenRoot::kDesignHeight, backdrop, 0);
    blocker->raycastTarget = true;
    return panel;
}

void SetShown(engine::Entity* panel, bool shown) {
    engine::Entity* root = RootOf(panel);
    // The early return matters for hiding: closing a panel that is already hidden must not claim
    // the back key.
    if (!root || root->IsActiveSelf() == shown) return;
    // Closing counts as this frame's back key, whatever closed it, so the game does not react to the
    // same key press as well.
    if (!shown) TakeBackKey();
    root->SetActive(shown);
}

bool IsShown(const engine::Entity* panel) {
    const engine::Entity* root = RootOf(panel);
    return root && root->IsActiveSelf();
}

engine::Entity* ShownRoot() {
    auto& roots = Roots();
    // Newest by creation, not by when it was shown: with two panels up, the one created later is
    // returned.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (engine::Entity* root = it->Get(); root && root->IsActiveSelf()) return root;
    return nullptr;
}

engine::Label* AddLabel(engine::Entity* parent, std::string_view name, std::string text, engine::Vec2 at,
                        int fontSize, int width, int height) {
    engine::Label* label = Child(parent, name, at)->AddComponent<engine::Label>();
    label->fontSize = fontSize;
    label->width = width;
    label->height = height;
    // Depths within a panel are 0 for the backdrop, 2 for button faces and 3 for labels, which
    // keeps a caption above its button.
    label->depth = 3;
    label->text = std::move(text);
    return label;
}

engine::Sprite* AddBox(engine::Entity* parent, std::string_view name, engine::Vec2 at, int width, int height,
                       engine::Color color, int depth) {
    engine::Sprite* box = Child(parent, name, at)->AddComponent<engine::Sprite>();
    box->atlas = "UI";
    box->spriteName = kWhite;
    box->width = width;
    box->height = height;
    box->color = color;
    box->depth = depth;
    return box;
}

engine::Button* AddButton(engine::Entity* parent, std::string_view name, std::string caption, engine::Vec2 at,
                          std::function<void()> onClick, int width, int height) {
    engine::Sprite* face = AddBox(parent, name, at, width, height, {0.93f, 0.93f, 0.96f, 1}, 2);
    face->raycastTarget = true;
    engine::Button* button = face->entity()->AddComponent<engine::Button>();
    engine::MethodCall::Add(button->onClick, std::move(onClick));
    // The caption box is 16 narrower and 12 lower than the face, so a 200 by 60 button gets a 184
    // by 48 label.
    engine::Label* label =
        AddLabel(face->entity(), "Label", std::move(caption), {0, 0}, 26, width - 16, height - 12);
    label->color = {0.1f, 0.1f, 0.14f, 1};
    return button;
}

void Clear(engine::Entity* parent) {
    if (!parent) return;
    // Children are collected first, so the loop that destroys them does not depend on the parent's
    // child list staying unchanged.
    std::vector<engine::Entity*> children;
    for (int i = 0; i < parent->transform()->childCount(); ++i)
        children.push_back(parent->transform()->GetChild(i)->entity());
    for (engine::Entity* c : children) {
        // Hidden at once, removed at the end of the frame.
        c->SetActive(false);
        engine::Destroy(c);
    }
}

void TakeBackKey() {
    backKeyFrame = engine::Time::frameCount();
}

bool BackKeyTaken() {
    // Covers the rest of the frame in which a panel closed, when the loop below no longer finds it
    // shown.
    if (backKeyFrame == engine::Time::frameCount()) return true;
    for (const engine::Ref<engine::Entity>& root : Roots())
        if (root && root->IsActiveSelf()) return true;
    return false;
}

}  // namespace platform::PlatformOverlay
