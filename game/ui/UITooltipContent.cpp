/*
 * Shows a text tooltip by a control while it is pressed. OnActivate registers a press listener on
 * the control and OnDeactivate removes it by its id. Each press or release arrives in OnPressed,
 * which switches the shared tooltip window on or off and, on a press, fills and places it.
 */
#include "game/ui/UITooltipContent.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHooks.h"
#include "engine/ui/Widget.h"
#include "game/ui/UISLTooltip.h"

namespace game {

DESKRAID_COMPONENT(UITooltipContent, engine::Component, DESKRAID_FIELD(text))

UITooltipContent* UITooltipContent::Get(engine::Entity* go) {
    if (!go) return nullptr;
    if (auto* content = go->GetComponent<UITooltipContent>()) return content;
    return go->AddComponent<UITooltipContent>();
}

void UITooltipContent::OnCreate() {
    cachedTransform = transform();
}

void UITooltipContent::OnActivate() {
    engine::Ref<UITooltipContent> self(this);
    listenerId_ = engine::PointerHooks::Get(entity())->AddPress([self](engine::Entity* go, bool down) {
        if (self) self->OnPressed(go, down);
    });
}

void UITooltipContent::OnDeactivate() {
    if (listenerId_ == 0) return;
    if (auto* listener = entity()->GetComponent<engine::PointerHooks>()) listener->Remove(listenerId_);
    listenerId_ = 0;
}

void UITooltipContent::OnPressed(engine::Entity* go, bool isPressed) {
    // Called before the text is checked, so a handler can still supply the text for this press.
    if (onTooltip) onTooltip(go);
    if (text.empty()) return;
    UISLTooltip* tooltip = UISLTooltip::Instance();
    if (tooltip) tooltip->SetActive(isPressed);
    if (!isPressed) {
        bIsPress = false;
        return;
    }
    bIsPress = true;
    if (!tooltip) return;
    tooltip->SetText(text);
    const float w = tooltip->label ? static_cast<float>(tooltip->label->width) : 0;
    const float h = tooltip->label ? static_cast<float>(tooltip->label->height) : 0;
    // Half the range open to the tooltip's centre: a label 200 wide gives (1280 - 50 - 200) / 2 /
    // 360, about 1.43. A label too big for the screen gives 0, which centres it and keeps the
    // clamp's bounds in order.
    const float hx = std::max(0.0f, (fScreenW - fMargin - w) * 0.5f / fUIScale);
    const float hy = std::max(0.0f, (fScreenH - fMargin - h) * 0.5f / fUIScale);
    float dy = h * 0.5f / fUIScale;
    // Adds half the control's height and half the margin to half the label: heights of 100 and 40
    // lift the tooltip by (75 + 20) / 360, about 0.26.
    if (auto* widget = GetComponent<engine::Widget>())
        dy += (static_cast<float>(widget->height) + fMargin) / fUIScale * 0.5f;
    const engine::Vec3 at = transform()->position();
    tooltip->SetPos({std::clamp(at.x, -hx, hx), std::clamp(at.y + dy, -hy, hy), at.z});
}

}  // namespace game
