#include "game/GameComponents.h"

#include "game/data/DataComponents.h"

namespace game {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDataComponents();
}

}  // namespace game
