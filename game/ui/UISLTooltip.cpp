#include "game/ui/UISLTooltip.h"

#include <cmath>

#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetLayer.h"

namespace game {

DESKRAID_COMPONENT(UISLTooltip, UIWindow, DESKRAID_FIELD(panel), DESKRAID_FIELD(background),
                   DESKRAID_FIELD(label), DESKRAID_FIELD(margin))

UISLTooltip* UISLTooltip::Instance() {
    if (instance) return instance.Get();
    // The tooltip is hidden most of the time, so hidden ones count too.
    for (engine::Component* c : engine::SceneManager::AllComponents()) {
        if (!c || c->destroyed()) continue;
        if (auto* tooltip = dynamic_cast<UISLTooltip*>(c)) {
            instance = tooltip;
            break;
        }
    }
    return instance.Get();
}

void UISLTooltip::OnCreate() {
    UIWindow::OnCreate();
    cachedTransform = transform();
}

void UISLTooltip::SetText(const std::string& text) {
    if (!label) return;
    label->SetText(text);
    // The label's own size follows the text only on its next update; the box must fit now.
    const engine::Vec2 size = label->printedSize();
    label->width = static_cast<int>(std::ceil(size.x));
    label->height = static_cast<int>(std::ceil(size.y));
    if (background) {
        background->width = label->width + margin;
        background->height = label->height + margin;
    }
}

void UISLTooltip::SetPos(const engine::Vec3& pos) {
    transform()->SetPosition(pos);
}

}  // namespace game
