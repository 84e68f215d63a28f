#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UILabel;
class UIPanel;
class UISprite;
}  // namespace engine

namespace game {

// The tooltip window (type UITooltip). It is switched with Active, not shown through the manager, so it
// stays out of the popup chain and replays no tweens.
class UISLTooltip : public UIWindow {
public:
    engine::Ref<engine::UIPanel> panel;
    engine::Ref<engine::UISprite> background;
    engine::Ref<engine::UILabel> label;
    engine::Ref<engine::Transform> cachedTransform;
    int margin = 40;

    // The tooltip window of the loaded scenes, shown or hidden; null when there is none.
    static UISLTooltip* Instance();

    void Awake() override;

private:
    static inline engine::Ref<UISLTooltip> instance;
};

}  // namespace game
