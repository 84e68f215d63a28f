#include "game/ui/UIWindowManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeindex>

#include "engine/core/FrameHitches.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/WidgetLayer.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/stage/GameManager.h"
#include "platform/ui/PlatformOverlay.h"

namespace game {

namespace {
// Depth first, hidden objects included.
engine::Entity* FindByName(engine::Transform* node, std::string_view name) {
    if (!node) return nullptr;
    if (node->entity()->name == name) return node->entity();
    for (int i = 0; i < node->childCount(); ++i)
        if (engine::Entity* found = FindByName(node->GetChild(i), name)) return found;
    return nullptr;
}

std::string WindowPath(eUIWindowType type) {
    return fmt::format(ResourcePaths::Window, EnumName(type));
}

bool RaisesGrayBG(eUIWindowType type) {
    switch (type) {
        case eUIWindowType::UICoin:
        case eUIWindowType::UITooltip:
        case eUIWindowType::UIRankUp:
        case eUIWindowType::UIRankDown:
        case eUIWindowType::UIEventRevenge:
            return false;
        default:
            return true;
    }
}

// The windows play opens at a moment the player does not choose (a catch, a coin, the end) or with one
// key. Their layouts are read ahead, one a frame once the game scene has settled, so the frame that
// opens one copies a parsed layout instead of reading JSON.
constexpr eUIWindowType kOpenedInPlay[] = {
    eUIWindowType::UIRankDown, eUIWindowType::UICoin,  eUIWindowType::UIGameOver,
    eUIWindowType::UIClear,    eUIWindowType::UIPause, eUIWindowType::UIEventRevenge,
};
constexpr int kReadAheadAfterFrames = 30;

// The layer that places a whole tree in the stack: on the tree's root, added when the layout has none.
engine::WidgetLayer* StackLayer(engine::Entity& root) {
    if (auto* layer = root.GetComponent<engine::WidgetLayer>()) return layer;
    return root.AddComponent<engine::WidgetLayer>();
}
}  // namespace

DESKRAID_COMPONENT(UIWindowManager, engine::Component, DESKRAID_FIELD(bg))

UIWindowManager* UIWindowManager::Get() {
    if (instance) return instance.Get();
    instance = engine::FindFirst<UIWindowManager>();
    return instance.Get();
}

engine::PointerRouter* UIWindowManager::UICam() {
    if (!camLookedUp_) {
        camLookedUp_ = true;
        mUICam = GetComponentInChildren<engine::PointerRouter>(true);
    }
    return mUICam.Get();
}

// Count is left out of the registry, so asking FindWindow for it gives null. Clearing drops the
// references to windows, not the windows themselves.
void UIWindowManager::CreateData() {
    DataList.clear();
    for (eUIWindowType type : EnumValues<eUIWindowType>())
        if (type < eUIWindowType::Count) DataList.emplace_back(type);
}

engine::Entity* UIWindowManager::CreateWindow(std::string_view path) {
    if (engine::FrameHitches::enabled()) engine::FrameHitches::Note(fmt::format("window {} opened", path));
    const engine::Prefab* layout = engine::Assets::Load(path);
    if (!layout) return nullptr;
    engine::Transform* parent = transform();
    if (engine::PointerRouter* cam = UICam()) parent = cam->transform();
    if (parent == transform() && !camReported_) {
        camReported_ = true;
        engine::Log::Error(
            "UIWindowManager on '{}': no PointerRouter among its children; windows are placed under "
            "the manager itself",
            entity()->name);
    }
    engine::Entity* copy = engine::Spawn(*layout, parent);
    if (!copy) return nullptr;
    if (const UIWindow* window = copy->GetComponent<UIWindow>()) {
        // The stage's effects lie under the HUD, so a coin never hides the salary it adds to.
        const eUIWindowType type = window->WindowType;
        StackLayer(*copy)->stack = type == eUIWindowType::UITopBar ? kPlayLayerStack + 1
                                   : IsPlayLayer(type)             ? kPlayLayerStack
                                                                   : kWindowStack;
    }
    copy->transform()->SetLocalPosition(engine::Vec3::zero());
    copy->transform()->SetLocalScale(engine::Vec3::one());
    copy->transform()->SetLocalRotation(engine::Quat::identity());
    return copy;
}

// Closing also comes through here, so CloseWindow on a type that was not requested before first
// creates its window.
UIWindow* UIWindowManager::FindWindow(eUIWindowType type) {
    UIWindowData* data = nullptr;
    for (UIWindowData& d : DataList) {
        if (d.WindowType == type) {
            data = &d;
            break;
        }
    }
    if (!data) return nullptr;
    // When creation fails the entry stays empty, and the next request tries to load the layout
    // again.
    if (!data->Instance) data->Instance = CreateWindow(WindowPath(type));
    if (!data->Instance) return nullptr;
    UIWindow* window = data->Instance->GetComponent<UIWindow>();
    if (!window) {
        engine::Log::Error("{}: the layout's root carries no window component", WindowPath(type));
        return nullptr;
    }
    // Repeated calls do nothing, so every lookup may make this one. It ensures OnCreate has run
    // before the caller shows or closes the window.
    window->Created();
    return window;
}

void UIWindowManager::ShowGrayBG(eUIWindowType windowType) {
    if (!RaisesGrayBG(windowType)) return;
    if (!bg) {
        // A scene that forgot to link its background usually still has one, hidden.
        engine::Entity* found = FindByName(transform()->root(), ObjectNames::GrayBG);
        if (!found) {
            engine::SceneManager::ForEachRoot([&found](engine::Entity* root) {
                found = FindByName(root->transform(), ObjectNames::GrayBG);
                return found == nullptr;
            });
        }
        bg = found;
        if (!bgReported_) {
            bgReported_ = true;
            engine::Log::Error(
                "UIWindowManager on '{}': the field bg is not set; {}", entity()->name,
                bg ? "using the scene's object \"GrayBG\"" : "the scene has no object \"GrayBG\" either");
        }
        if (!bg) return;
    }
    Util::SetActive(bg.Get(), true);
    Restack();
}

template <class F>
void UIWindowManager::Show(eUIWindowType type, F&& show) {
    // The background choice below uses the window's own WindowType, not the requested type, so the
    // value set in the layout must agree with the registry entry.
    UIWindow* window = FindWindow(type);
    if (!window) return;
    engine::Ref<UIWindow> alive(window);
    show(*window);
    // A window may take itself away while it shows (a scene load it starts); then there is no type to read.
    if (alive) ShowGrayBG(alive->WindowType);
}

void UIWindowManager::ShowWindow(eUIWindowType type) {
    Show(type, [](UIWindow& w) { w.Show(); });
}

void UIWindowManager::ShowWindow(eUIWindowType type, eUIWindowMsg msg) {
    Show(type, [msg](UIWindow& w) { w.Show(msg); });
}

// The second type is only an argument for the window's Show overload; the window that opens is the
// first one.
void UIWindowManager::ShowWindow(eUIWindowType type, eUIWindowType windowType) {
    Show(type, [windowType](UIWindow& w) { w.Show(windowType); });
}

void UIWindowManager::CloseWindow(eUIWindowType type) {
    if (UIWindow* window = FindWindow(type)) window->Close();
}

bool UIWindowManager::IsPlayLayer(eUIWindowType type) {
    switch (type) {
        case eUIWindowType::UITopBar:
        case eUIWindowType::UICoin:
        case eUIWindowType::UIEventRevenge:
        case eUIWindowType::UIRankDown:
            return true;
        default:
            return false;
    }
}

bool UIWindowManager::IsMenu(eUIWindowType type) {
    switch (type) {
        case eUIWindowType::UIPause:
        case eUIWindowType::UILobby:
        case eUIWindowType::UISet:
        case eUIWindowType::UIShop:
        case eUIWindowType::UIShopBuy:
        case eUIWindowType::UIInform:
        case eUIWindowType::UIWaiting:
        case eUIWindowType::UIWindowMessage:
        case eUIWindowType::UIIntro:
        case eUIWindowType::UIAttendance:
            return true;
        default:
            return IsHelpPage(type);
    }
}

bool UIWindowManager::IsHelpPage(eUIWindowType type) {
    return (type >= eUIWindowType::UITutorial1 && type <= eUIWindowType::UITutorial6) ||
           type == eUIWindowType::UITutorial7;
}

template <class F>
void UIWindowManager::ForEachShown(F&& f) {
    for (UIWindowData& d : DataList) {
        if (!d.Instance || !d.Instance->IsActiveSelf() || d.Instance->destroyed()) continue;
        if (UIWindow* w = d.Instance->GetComponent<UIWindow>()) f(*w);
    }
}

int UIWindowManager::StackOf(const UIWindow& window) const {
    const auto* layer = window.entity()->GetComponent<engine::WidgetLayer>();
    return layer ? layer->stack : 0;
}

UIWindow* UIWindowManager::TopOfStack() {
    UIWindow* top = nullptr;
    ForEachShown([&](UIWindow& w) {
        if (IsPlayLayer(w.WindowType)) return;
        if (!top || StackOf(w) > StackOf(*top)) top = &w;
    });
    return top;
}

bool UIWindowManager::IsMenuUp() {
    bool up = false;
    ForEachShown([&](UIWindow& w) { up = up || IsMenu(w.WindowType); });
    return up;
}

void UIWindowManager::WindowShown(UIWindow& window) {
    if (!IsPlayLayer(window.WindowType)) {
        nextStack_ += 2;
        StackLayer(*window.entity())->stack = nextStack_;
    }
    Restack();
    HoldStage();
}

void UIWindowManager::WindowClosed(UIWindow&) {
    Restack();
    HoldStage();
}

void UIWindowManager::Update() {
    // Windows hidden without Close (a scene object switched off) still hand the stage back.
    if (holding_) HoldStage();
    if (layoutsRead_ < std::size(kOpenedInPlay) && ++framesRun_ > kReadAheadAfterFrames &&
        engine::SceneManager::ActiveScene().name == SceneNames::Game)
        engine::Assets::Load(WindowPath(kOpenedInPlay[layoutsRead_++]));
    // Keys and the pad work the window that takes input: a platform screen over the game, else the top
    // window.
    engine::Entity* root = platform::PlatformOverlay::ShownRoot();
    if (!root) {
        UIWindow* top = TopOfStack();
        root = top ? top->entity() : nullptr;
    }
    engine::KeyFocus::Step(root);
}

void UIWindowManager::Restack() {
    if (!bg) return;
    // Just under the highest shown window that raises it; with none up, at the bottom of the windows.
    int under = kWindowStack;
    ForEachShown([&](UIWindow& w) {
        if (!IsPlayLayer(w.WindowType) && RaisesGrayBG(w.WindowType)) under = std::max(under, StackOf(w));
    });
    StackLayer(*bg.Get())->stack = under - 1;
}

void UIWindowManager::HoldStage() {
    // Only the game scene has a stage to hold; the title's help pages leave its loading bar running.
    if (engine::SceneManager::ActiveScene().name != SceneNames::Game) return;
    GameManager* game = GameManager::Existing();
    if (!game) return;
    const bool menu = IsMenuUp();
    if (menu && !holding_) {
        holding_ = true;
        resumeClock_ = game->IsTimer;
        heldTimeScale_ = engine::Time::timeScale();
        game->IsTimer = false;
        engine::Time::SetTimeScale(0);
    } else if (!menu && holding_) {
        holding_ = false;
        if (resumeClock_ && !game->IsJudged) {
            // Play went on under nothing but the menu: it comes back through the count-down, as after a
            // pause.
            resumeClock_ = false;
            ShowWindow(eUIWindowType::UICount);
        } else {
            resumeClock_ = false;
            engine::Time::SetTimeScale(heldTimeScale_);
        }
    }
}

// The match is by registered name: a class that is not registered, or whose name is no window
// type, yields no type.
std::optional<eUIWindowType> UIWindowManager::TypeOfClass(const std::type_info& type) {
    const engine::ComponentType* registered = engine::ComponentRegistry::Find(std::type_index(type));
    if (!registered) return std::nullopt;
    return EnumParse<eUIWindowType>(registered->name);
}

}  // namespace game
