#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace game {

class GameManager;

// Picks the office's look for the stage being played: the office holds one inactive child per stage,
// "Look01" to "Look11" and "Look1001" for the event stage (floor, walls, props and light of their own);
// on its first frame this turns on the one for the stage record's Index and leaves the rest off.
//
// Rules worth knowing: a stage without a look of its own gets the first one, so a new stage row never
// shows an empty office; without a game manager (a scene shown on its own) the first look shows too.
class OfficeLook : public engine::Component {
public:
    // The child shown for a stage index; exposed for tests and tools.
    static std::string LookName(int stageIndex);

    void Start() override;
    // Shows the look for this stage index (or the first one) and hides the others.
    void Show(int stageIndex);
};

}  // namespace game
