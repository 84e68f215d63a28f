/*
 * Builds platform screens as object trees of root, camera and panel, and keeps the back key from
 * the game while one is up. Create returns the panel; SetShown and IsShown climb from it to the
 * root, whose active flag records whether the layer is shown. The Add functions hang widgets below
 * the panel with rising depths: backdrop 0, box 1 by default, button face 2, label 3. BackKeyTaken
 * combines the list of roots with the frame in which the key was last taken.
 */
#include "platform/ui/PlatformOverlay.h"

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace platform::PlatformOverlay {

namespace {

// Far from the office and from the game's UI root, so the layers never overlap anything in the world.
constexpr float kLayerY = -1000.0f;
// Above every panel the game's layouts use.
constexpr int kPanelDepth = 1000;
constexpr int kCameraDepth = 100;
constexpr const char* kWhite = "white";

int64_t backKeyFrame = -1;

std::vector<engine::Ref<engine::GameObject>>& Roots() {
    static std::vector<engine::Ref<engine::GameObject>> roots;
    return roots;
}

// Climbs from panel to camera to root, the nesting Create sets up, so the two must change
// together. It needs the panel itself: from a label on the panel, two steps up end at the camera.
// Null or too few ancestors give null.
engine::GameObject* RootOf(const engine::GameObject* panel) {
    if (!panel) return nullptr;
    engine::Transform* camera = panel->transform()->parent();
    engine::Transform* root = camera ? camera->parent() : nullptr;
    return root ? root->gameObject() : nullptr;
}

engine::GameObject* Child(engine::GameObject* parent, std::string_view name, engine::Vec2 at) {
    engine::GameObject* go =
        engine::GameObject::Create(std::string(name), parent ? parent->transform() : nullptr);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

}  // namespace

engine::GameObject* Create(std::string_view name, engine::Color backdrop) {
    engine::GameObject* root = engine::GameObject::Create(std::string(name));
    root->transform()->SetPosition({0, kLayerY, 0});
    engine::SceneManager::DontDestroyOnLoad(root);
    // Inactive before the UIRoot is added, so a new layer does not get ahead of the game's own
    // root.
    root->SetActive(false);
    root->AddComponent<engine::UIRoot>();
    // Drops entries whose root has been destroyed, so the list does not grow with layers made and
    // thrown away.
    std::erase_if(Roots(), [](const engine::Ref<engine::GameObject>& r) { return !r; });
    Roots().push_back(root);
    engine::GameObject* camera = engine::GameObject::Create("Camera", root->transform());
    camera->AddComponent<engine::UICamera>()->depth = kCameraDepth;
    engine::GameObject* panel = engine::GameObject::Create("Panel", camera->transform());
    panel->AddComponent<engine::UIPanel>()->depth = kPanelDepth;
    // Wider than any screen's aspect, and a hit area: touches stop here.
    engine::UISprite* blocker = AddBox(panel, "Backdrop", {0, 0}, 4 * engine::UIRoot::kDesignWidth,
                                       2 * engine::UIRoot::kDesignHeight, backdrop, 0);
    blocker->raycastTarget = true;
    return panel;
}

void SetShown(engine::GameObject* panel, bool shown) {
    engine::GameObject* root = RootOf(panel);
    // Hiding a layer that is already hidden must not take the back key from the game.
    if (!root || root->activeSelf() == shown) return;
    // Closing counts as this frame's back key, whatever closed it, so the game does not react to the
    // same key press as well.
    if (!shown) TakeBackKey();
    root->SetActive(shown);
}

bool IsShown(const engine::GameObject* panel) {
    const engine::GameObject* root = RootOf(panel);
    return root && root->activeSelf();
}

engine::UILabel* AddLabel(engine::GameObject* parent, std::string_view name, std::string text,
                          engine::Vec2 at, int fontSize, int width, int height) {
    engine::UILabel* label = Child(parent, name, at)->AddComponent<engine::UILabel>();
    label->fontSize = fontSize;
    label->width = width;
    label->height = height;
    label->depth = 3;
    label->text = std::move(text);
    return label;
}

engine::UISprite* AddBox(engine::GameObject* parent, std::string_view name, engine::Vec2 at, int width,
                         int height, engine::Color color, int depth) {
    engine::UISprite* box = Child(parent, name, at)->AddComponent<engine::UISprite>();
    box->atlas = "UI";
    box->spriteName = kWhite;
    box->width = width;
    box->height = height;
    box->color = color;
    box->depth = depth;
    return box;
}

engine::UIButton* AddButton(engine::GameObject* parent, std::string_view name, std::string caption,
                            engine::Vec2 at, std::function<void()> onClick, int width, int height) {
    // The face is both touch target and parent of the caption, so they move and hide together. A
    // default face of 260 by 64 leaves 244 by 52 for the text.
    engine::UISprite* face = AddBox(parent, name, at, width, height, {0.93f, 0.93f, 0.96f, 1}, 2);
    face->raycastTarget = true;
    engine::UIButton* button = face->gameObject()->AddComponent<engine::UIButton>();
    engine::EventDelegate::Add(button->onClick, std::move(onClick));
    engine::UILabel* label =
        AddLabel(face->gameObject(), "Label", std::move(caption), {0, 0}, 26, width - 16, height - 12);
    label->color = {0.1f, 0.1f, 0.14f, 1};
    return button;
}

// Given a panel, this removes its Backdrop too, which is an ordinary child there; rows to be
// rebuilt belong under an object of their own.
void Clear(engine::GameObject* parent) {
    if (!parent) return;
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < parent->transform()->childCount(); ++i)
        children.push_back(parent->transform()->GetChild(i)->gameObject());
    for (engine::GameObject* c : children) {
        // Hidden at once, removed at the end of the frame.
        c->SetActive(false);
        engine::Destroy(c);
    }
}

void TakeBackKey() {
    backKeyFrame = engine::Time::frameCount();
}

// The frame test covers the key press that closed a layer, whose root may be inactive by the time
// the game asks. From the next frame on, only a layer still shown holds the key.
bool BackKeyTaken() {
    if (backKeyFrame == engine::Time::frameCount()) return true;
    for (const engine::Ref<engine::GameObject>& root : Roots())
        if (root && root->activeSelf()) return true;
    return false;
}

}  // namespace platform::PlatformOverlay
