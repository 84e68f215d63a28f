#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class Entity;
}

namespace game {

// Puts a tooltip on any control: while the control is held pressed the tooltip window shows `text`
// above it, kept inside the 1280 x 720 reference screen less a margin. `onTooltip` hears every press
// and release, even without a text.
//
// Rules worth knowing:
// - It listens to the control's press events only while enabled.
// - Positions are world units; the layout has fUIScale layout units per world unit.
class UITooltipContent : public engine::Component {
public:
    static constexpr float fUIScale = 360.0f;
    static constexpr float fMargin = 50.0f;
    static constexpr float fScreenW = 1280.0f;
    static constexpr float fScreenH = 720.0f;

    std::string text;
    engine::Ref<engine::Transform> cachedTransform;
    std::function<void(engine::Entity*)> onTooltip;
    bool bIsPress = false;

    // The object's tooltip content, added when it has none.
    static UITooltipContent* Get(engine::Entity* go);

    void OnPressed(engine::Entity* go, bool isPressed);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int listenerId_ = 0;
};

}  // namespace game
