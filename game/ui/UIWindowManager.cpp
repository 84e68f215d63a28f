#include "game/ui/UIWindowManager.h"

#include <fmt/format.h>

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerRouter.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"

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

void UIWindowManager::CreateData() {
    DataList.clear();
    for (eUIWindowType type : EnumValues<eUIWindowType>())
        if (type < eUIWindowType::Count) DataList.emplace_back(type);
}

engine::Entity* UIWindowManager::CreateWindow(std::string_view path) {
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
    copy->transform()->SetLocalPosition(engine::Vec3::zero());
    copy->transform()->SetLocalScale(engine::Vec3::one());
    copy->transform()->SetLocalRotation(engine::Quat::identity());
    return copy;
}

UIWindow* UIWindowManager::FindWindow(eUIWindowType type) {
    UIWindowData* data = nullptr;
    for (UIWindowData& d : DataList) {
        if (d.WindowType == type) {
            data = &d;
            break;
        }
    }
    if (!data) return nullptr;
    if (!data->Instance) data->Instance = CreateWindow(WindowPath(type));
    if (!data->Instance) return nullptr;
    UIWindow* window = data->Instance->GetComponent<UIWindow>();
    if (!window) {
        engine::Log::Error("{}: the layout's root carries no window component", WindowPath(type));
        return nullptr;
    }
    window->Created();
    return window;
}

void UIWindowManager::ShowGrayBG(eUIWindowType windowType) {
    switch (windowType) {
        case eUIWindowType::UICoin:
        case eUIWindowType::UITooltip:
        case eUIWindowType::UIRankUp:
        case eUIWindowType::UIRankDown:
        case eUIWindowType::UIEventRevenge:
            return;
        default:
            break;
    }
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
}

template <class F>
void UIWindowManager::Show(eUIWindowType type, F&& show) {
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

void UIWindowManager::ShowWindow(eUIWindowType type, eUIWindowType windowType) {
    Show(type, [windowType](UIWindow& w) { w.Show(windowType); });
}

void UIWindowManager::CloseWindow(eUIWindowType type) {
    if (UIWindow* window = FindWindow(type)) window->Close();
}

std::optional<eUIWindowType> UIWindowManager::TypeOfClass(const std::type_info& type) {
    const engine::ComponentType* registered = engine::ComponentRegistry::Find(std::type_index(type));
    if (!registered) return std::nullopt;
    return EnumParse<eUIWindowType>(registered->name);
}

}  // namespace game
