#include "game/ui/UIWindow.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Tween.h"
#include "game/foundation/Util.h"

namespace game {

namespace {
// Popup chains are a handful of windows deep; the bound only stops a chain that loops.
constexpr int kMaxChain = 64;
}  // namespace

DESKRAID_COMPONENT(UIWindow, engine::Component, DESKRAID_FIELD(WindowType), DESKRAID_FIELD(IsPopup))

void UIWindow::OnCreate() {
    Created();
}

void UIWindow::Created() {
    if (created_) return;
    created_ = true;
    OnWindowCreated();
}

void UIWindow::Show() {
    ShowBase();
}
void UIWindow::Show(eUIWindowMsg) {
    ShowBase();
}
void UIWindow::Show(eUIWindowType) {
    ShowBase();
}

void UIWindow::ShowBase() {
    if (IsPopup) {
        UIWindow* top = TopWindow();
        if (top && top != this) preWindow_ = top;
        topWindow_ = this;
    }
    if (entity()->IsActiveSelf()) return;
    entity()->SetActive(true);
    PlayTweens();
}

void UIWindow::PlayTweens() {
    for (engine::Tween* tween : GetComponentsInChildren<engine::Tween>(false)) {
        tween->Rewind();
        tween->PlayForward();
    }
}

void UIWindow::Close() {
    if (!entity()->IsActiveSelf()) return;
    if (IsPopup) {
        // Hand the top back to the previous popup; one that was closed meanwhile is passed over, else
        // the back key would keep closing a hidden window and never reach the game again.
        UIWindow* next = preWindow_.Get();
        for (int guard = 0; next && !next->IsShow() && guard < kMaxChain; ++guard) next = next->PreWindow();
        topWindow_ = (next && next->IsShow()) ? next : nullptr;
        preWindow_.Reset();
    }
    entity()->SetActive(false);
}

bool UIWindow::Active() const {
    return entity()->IsActiveSelf();
}

void UIWindow::SetActive(bool value) {
    Util::SetActive(entity(), value);
}

bool UIWindow::IsShow() const {
    return entity()->IsActiveSelf();
}

UIWindow* UIWindow::TopWindow() {
    return topWindow_.Get();
}
void UIWindow::SetTopWindow(UIWindow* window) {
    topWindow_ = window;
}
UIWindow* UIWindow::PreWindow() const {
    return preWindow_.Get();
}
void UIWindow::SetPreWindow(UIWindow* window) {
    preWindow_ = window;
}

}  // namespace game
