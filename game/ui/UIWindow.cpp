#include "game/ui/UIWindow.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Util.h"
#include "game/ui/UIWindowManager.h"

namespace game {

namespace {
// Popup chains are a handful of windows deep; the bound only stops a chain that loops.
constexpr int kMaxChain = 64;

void TellManager(UIWindow& window, bool shown) {
    UIWindowManager* manager = UIWindowManager::Get();
    if (!manager) return;
    if (shown)
        manager->WindowShown(window);
    else
        manager->WindowClosed(window);
}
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

namespace {
// The popups with no sound of their own; notices, pages and rewards play theirs.
bool OpensWithPopUpSound(eUIWindowType type) {
    return type == eUIWindowType::UISet || type == eUIWindowType::UIShopBuy ||
           type == eUIWindowType::UIWindowMessage;
}
}  // namespace

void UIWindow::ShowBase() {
    if (IsPopup) {
        UIWindow* top = TopWindow();
        if (top && top != this) preWindow_ = top;
        topWindow_ = this;
    }
    engine::Ref<UIWindow> self(this);
    if (entity()->IsActiveSelf()) {
        // Shown again: it comes back to the top of the stack, without its entrance.
        TellManager(*this, true);
        return;
    }
    entity()->SetActive(true);
    // Activation runs the window's own code, which may take it away again.
    if (!self) return;
    TellManager(*this, true);
    if (IsPopup && OpensWithPopUpSound(WindowType))
        if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::PopUp);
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
    TellManager(*this, false);
}

bool UIWindow::Active() const {
    return entity()->IsActiveSelf();
}

void UIWindow::SetActive(bool value) {
    if (entity()->IsActiveSelf() == value) return;
    Util::SetActive(entity(), value);
    TellManager(*this, value);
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
