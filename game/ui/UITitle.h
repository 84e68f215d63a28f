#pragma once
#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class SceneLoad;
class Button;
class Sprite;
}  // namespace engine

namespace game {

// The title window: Start loads the game scene behind the loading bar, Help opens the first help page,
// and the Escape key closes the top popup or asks whether to quit.
//
// Rules worth knowing:
// - One load per title window: a second Start is ignored without a sound (isLoading is never cleared;
//   the window goes with its scene).
// - The game scene is let in only once the bar shows exactly full, so the player always sees it fill.
//   The bar chases the load's progress by a timer that restarts each time it catches up; from 0.9 on
//   (the load is ready and waits) it runs to 1 over one second.
class UITitle : public UIWindow {
public:
    bool isLoading = false;
    std::shared_ptr<engine::SceneLoad> async_op;
    engine::Ref<engine::Sprite> spriteLoadingBar;
    engine::Ref<engine::Button> buttonStart;
    engine::Ref<engine::Button> buttonHelp;

    void OnStartButtonClicked();
    void OnHelpButtonClicked();
    void OnESC();

    void Start() override;
    void Update() override;

protected:
    void OnWindowCreated() override;

private:
    engine::Routine Loading();
};

}  // namespace game
