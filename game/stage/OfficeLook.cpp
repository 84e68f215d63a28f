/*
 * Start takes the stage index from the scene's controller, and Show activates the office child
 * named after it.
 */
#include "game/stage/OfficeLook.h"

#include <fmt/format.h>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/stage/GameManager.h"

namespace game {

DESKRAID_COMPONENT(OfficeLook, engine::Component)

std::string OfficeLook::LookName(int stageIndex) {
    // Padded to at least two digits: 1 gives "Look01", 1001 gives "Look1001".
    return fmt::format("Look{:02d}", stageIndex);
}

void OfficeLook::Start() {
    // Unlike GameManager::INSTANCE, this creates no controller.
    const GameManager* manager = engine::FindFirst<GameManager>();
    Show(manager && manager->stage ? manager->stage->Info.Index : 1);
}

void OfficeLook::Show(int stageIndex) {
    engine::Transform* office = transform();
    engine::Transform* chosen = office->Find(LookName(stageIndex));
    if (!chosen) chosen = office->Find(LookName(1));
    for (int i = 0; i < office->childCount(); ++i) {
        engine::Transform* child = office->GetChild(i);
        // Children without the "Look" prefix keep their state; if chosen is null, each look is
        // switched off.
        if (child->entity()->name.rfind("Look", 0) == 0) child->entity()->SetActive(child == chosen);
    }
}

}  // namespace game
