/*
 * Writes the display-language text of the key into the Label on the same object; without a Label
 * it logs the object and key and leaves.
 */
#include "game/data/UIString.h"

#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Label.h"
#include "game/data/STRING.h"

namespace game {

void UIString::UpdateText() {
    auto* label = GetComponent<engine::Label>();
    if (!label) {
        engine::Log::Error("UIString on '{}' (key '{}'): the object has no Label", entity()->name, key);
        return;
    }
    label->text = STRING::GET(key, "{0}");
}

DESKRAID_COMPONENT(UIString, engine::Component, DESKRAID_FIELD(key))

}  // namespace game
