#include "game/ui/UISLTooltip.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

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

void UISLTooltip::Awake() {
    UIWindow::Awake();
    cachedTransform = transform();
}

}  // namespace game
