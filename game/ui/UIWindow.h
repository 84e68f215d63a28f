#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/UiEnums.h"

namespace game {

// Base of every window. A window is shown by activating its object (replaying its entrance tweens the
// first time it goes from hidden to shown) and hidden by deactivating it.
//
// Popups (IsPopup, set in the layout) form a chain for the back key: showing one makes it TopWindow and
// remembers the previous top in its PreWindow; closing one hands TopWindow back to its PreWindow. Both
// links are weak, so a window that went with its scene reads as empty.
//
// The three Show forms are separate virtuals with the same base body; a window that overrides one of
// them still gets the plain base behaviour from the other two. Derived classes that override one form
// write `using UIWindow::Show;` so the others stay callable on them.
//
// OnWindowCreated runs once per window, when the window manager has placed it (or on the first OnCreate for a
// window placed in a scene directly); windows register their button handlers there.
class UIWindow : public engine::Component {
public:
    eUIWindowType WindowType = eUIWindowType::Count;
    bool IsPopup = false;

    UIWindow() = default;
    // A copy is a new window: it is in no popup chain and has not been created yet.
    UIWindow(const UIWindow& o) : Component(o), WindowType(o.WindowType), IsPopup(o.IsPopup) {}

    virtual void Show();
    virtual void Show(eUIWindowMsg msg);
    virtual void Show(eUIWindowType windowType);
    virtual void Close();
    virtual bool Active() const;
    virtual void SetActive(bool value);
    bool IsShow() const;

    static UIWindow* TopWindow();
    static void SetTopWindow(UIWindow* window);
    UIWindow* PreWindow() const;
    void SetPreWindow(UIWindow* window);

    // Runs OnWindowCreated unless it ran already.
    void Created();

    void OnCreate() override;

protected:
    virtual void OnWindowCreated() {}

private:
    void ShowBase();
    void PlayTweens();

    static inline engine::Ref<UIWindow> topWindow_;
    engine::Ref<UIWindow> preWindow_;
    bool created_ = false;
};

}  // namespace game
