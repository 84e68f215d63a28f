/*
 * Writes the display-language text of the key into the TextMesh on the same object; without a
 * TextMesh it logs the object and key and changes nothing.
 */
#include "game/data/MeshString.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Reflect.h"
#include "game/data/STRING.h"

namespace game {

void MeshString::UpdateText() {
    auto* mesh = GetComponent<engine::TextMesh>();
    if (!mesh) {
        engine::Log::Error("MeshString on '{}' (key '{}'): the object has no TextMesh", entity()->name, key);
        return;
    }
    mesh->text = STRING::GET(key, "{0}");
}

DESKRAID_COMPONENT(MeshString, engine::Component, DESKRAID_FIELD(key))

}  // namespace game
