#pragma once
#include <string>

#include "engine/core/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Label;
class WidgetLayer;
class Sprite;
}  // namespace engine

namespace game {

// The tooltip window (type UITooltip). It is switched with Active, not shown through the manager, so it
// stays out of the popup chain and replays no tweens. Giving it a text sizes the background to the
// label plus `margin` on each axis; the controls that carry a UITooltipContent place it.
class UISLTooltip : public UIWindow {
public:
    engine::Ref<engine::WidgetLayer> panel;
    engine::Ref<engine::Sprite> background;
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Transform> cachedTransform;
    int margin = 40;

    // The tooltip window of the loaded scenes, shown or hidden; null when there is none.
    static UISLTooltip* Instance();

    void SetText(const std::string& text);
    // World position.
    void SetPos(const engine::Vec3& pos);

    void OnCreate() override;

private:
    static inline engine::Ref<UISLTooltip> instance;
};

}  // namespace game
