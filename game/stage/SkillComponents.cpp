#include "game/stage/SkillComponents.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/stage/Banana.h"
#include "game/stage/Box.h"
#include "game/stage/Roamer.h"
#include "game/stage/SkillMonillness.h"
#include "game/stage/Stage.h"

namespace game {

void RegisterSkillComponents() {
    DESKRAID_REGISTER(Banana);
    DESKRAID_REGISTER(SkillMonillness);
    DESKRAID_REGISTER(Box);
    DESKRAID_REGISTER(Roamer);
    // The stage builder hands over every object tagged "ROAMER" / "BOX" once the roaming coworker is placed.
    Stage::AttachRoamer = [](engine::Entity& g) {
        if (!g.GetComponent<Roamer>()) g.AddComponent<Roamer>();
    };
    Stage::AttachBox = [](engine::Entity& g) {
        if (!g.GetComponent<Box>()) g.AddComponent<Box>();
    };
}

}  // namespace game
