/*
 * Ties a control's press events to the one shared tooltip window. OnEnable registers a listener
 * and keeps its id for OnDisable to remove; each press or release goes to OnPressed, which calls
 * onTooltip first and then shows, places or hides the tooltip.
 */
#include "game/ui/UITooltipContent.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/UISLTooltip.h"

namespace game {

DESKRAID_COMPONENT(UITooltipContent, engine::Component, DESKRAID_FIELD(text))

UITooltipContent* UITooltipContent::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* content = go->GetComponent<UITooltipContent>()) return content;
    return go->AddComponent<UITooltipContent>();
}

void UITooltipContent::Awake() {
    cachedTransform = transform();
}

void UITooltipContent::OnEnable() {
    engine::Ref<UITooltipContent> self(this);
    listenerId_ = engine::UIEventListener::Get(gameObject())->AddPress([self](engine::GameObject* go, bool down) {
        if (self) self->OnPressed(go, down);
    });
}

void UITooltipContent::OnDisable() {
    // Zero means no listener is registered, so a second disable does nothing.
    if (listenerId_ == 0) return;
    if (auto* listener = gameObject()->GetComponent<engine::UIEventListener>()) listener->Remove(listenerId_);
    listenerId_ = 0;
}

void UITooltipContent::OnPressed(engine::GameObject* go, bool isPressed) {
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
    // The text goes in before the label is measured, so the size is not taken from the previous
    // text.
    tooltip->SetText(text);
    const float w = tooltip->label ? static_cast<float>(tooltip->label->width) : 0;
    const float h = tooltip->label ? static_cast<float>(tooltip->label->height) : 0;
    // A label 230 wide gives (1280 - 50 - 230) / 2 / 360, about 1.39 units either side of the
    // centre. The floor of 0 keeps the clamp's bounds in order for an oversized label.
    const float hx = std::max(0.0f, (fScreenW - fMargin - w) * 0.5f / fUIScale);
    const float hy = std::max(0.0f, (fScreenH - fMargin - h) * 0.5f / fUIScale);
    // Half the label plus half of widget and margin: heights 40 and 100 lift it by 95 / 360, about
    // 0.26 units.
    float dy = h * 0.5f / fUIScale;
    if (auto* widget = GetComponent<engine::UIWidget>())
        dy += (static_cast<float>(widget->height) + fMargin) / fUIScale * 0.5f;
    const engine::Vec3 at = transform()->position();
    tooltip->SetPos({std::clamp(at.x, -hx, hx), std::clamp(at.y + dy, -hy, hy), at.z});
}

}  // namespace game
