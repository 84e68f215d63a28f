#pragma once
#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/UiEnums.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowData.h"

namespace engine {
class PointerRouter;
}

namespace game {

// The windows of one scene. Each scene that shows windows carries one manager (on the UI root, above
// the UI camera) and the gray background object "GrayBG" in `bg`. Windows are made from their layouts
// "UI/<type name>" the first time anything asks for them, placed under the UI camera and kept until
// the scene goes. Showing a window raises the gray background unless the type is one of the small
// overlays (coin, tooltip, rank up/down, revenge event); nothing here lowers it again.
//
// The window stack. Windows lie on each other in the order they were shown: each show puts the window's
// tree (its root's WidgetLayer stack) above every window shown before it, whatever the depths inside its
// layout, so what is drawn on top is also what a touch reaches. The HUD and the stage's effects (coin,
// revenge board, rank down; beneath the HUD) form the play layer below every window. The gray background lies
// just under the highest shown window that raises it, dimming and blocking everything beneath. Only the top
// window of the stack takes the back key (BackKey).
//
// While a menu window is up in the game scene (intro, attendance, lobby, shop, settings, help, pause,
// notices and questions), the stage stands still: the clock stops and the time scale is held at 0. When
// the last menu goes, a clock that was running resumes through the count-down; one that was not keeps
// waiting, and the time scale returns to what it was.
class UIWindowManager : public engine::Component {
public:
    std::vector<UIWindowData> DataList;
    engine::Ref<engine::Entity> bg;

    UIWindowManager() { CreateData(); }
    // A copy keeps the background but starts with a fresh registry: the windows stay with the original.
    UIWindowManager(const UIWindowManager& o) : Component(o), bg(o.bg) { CreateData(); }

    // The manager of the current scene: the cached one while it lives, else the first one found.
    static UIWindowManager* Get();
    static UIWindowManager* INSTANCE() { return Get(); }

    // The UI camera among the manager's children, looked up once.
    engine::PointerRouter* UICam();

    void CreateData();
    // A copy of the layout at `path` under the UI camera; null when there is no such layout.
    engine::Entity* CreateWindow(std::string_view path);

    UIWindow* FindWindow(eUIWindowType type);
    template <class T>
    T* FindWindow() {
        const std::optional<eUIWindowType> type = TypeOf<T>();
        if (!type) return nullptr;
        return dynamic_cast<T*>(FindWindow(*type));
    }

    void ShowGrayBG(eUIWindowType windowType);

    void ShowWindow(eUIWindowType type);
    void ShowWindow(eUIWindowType type, eUIWindowMsg msg);
    void ShowWindow(eUIWindowType type, eUIWindowType windowType);
    template <class T>
    void ShowWindow() {
        if (const std::optional<eUIWindowType> type = TypeOf<T>()) ShowWindow(*type);
    }

    void CloseWindow(eUIWindowType type);
    template <class T>
    void CloseWindow() {
        if (const std::optional<eUIWindowType> type = TypeOf<T>()) CloseWindow(*type);
    }

    // The window type named like the class T (its registered content name).
    template <class T>
    static std::optional<eUIWindowType> TypeOf() {
        return TypeOfClass(typeid(T));
    }
    static std::optional<eUIWindowType> TypeOfClass(const std::type_info& type);

    // ---- the stack
    // The HUD and the stage effects, below every window.
    static bool IsPlayLayer(eUIWindowType type);
    // Windows under which the stage stands still.
    static bool IsMenu(eUIWindowType type);
    // The seven help pages.
    static bool IsHelpPage(eUIWindowType type);
    // The shown window above all others (the play layer left out); null when none is up.
    UIWindow* TopOfStack();
    bool IsMenuUp();
    // A clock the count-down finished while a menu was up runs once the menus are gone.
    void ResumeClockLater() { resumeClock_ = true; }
    // Windows report here whenever they are shown or hidden.
    void WindowShown(UIWindow& window);
    void WindowClosed(UIWindow& window);

    void Update() override;

    // Stack places: the stage's effects at kPlayLayerStack with the HUD just above, windows from
    // kWindowStack up.
    static constexpr int kPlayLayerStack = 1;
    static constexpr int kWindowStack = 100;

private:
    void Restack();
    void HoldStage();
    int StackOf(const UIWindow& window) const;
    template <class F>
    void ForEachShown(F&& f);

    template <class F>
    void Show(eUIWindowType type, F&& show);

    static inline engine::Ref<UIWindowManager> instance;
    engine::Ref<engine::PointerRouter> mUICam;
    bool camLookedUp_ = false;
    bool bgReported_ = false;
    bool camReported_ = false;
    int nextStack_ = kWindowStack;
    // Frames run, until the layouts play opens by itself are read; how many of them are.
    int framesRun_ = 0;
    size_t layoutsRead_ = 0;
    // Whether the stage is held still under a menu, and what to give back when the menus are gone.
    bool holding_ = false;
    bool resumeClock_ = false;
    float heldTimeScale_ = 1;
};

}  // namespace game
