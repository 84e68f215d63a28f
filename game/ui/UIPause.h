#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
}

namespace game {

// The pause window of a running stage (time scale 0, clock stopped). Resume goes through the
// count-down; lobby and shop leave the stage paused until a count-down ends; settings open over it.
class UIPause : public UIWindow {
public:
    engine::Ref<engine::Button> buttonPlay;
    engine::Ref<engine::Button> buttonExit;
    engine::Ref<engine::Button> buttonRank;
    engine::Ref<engine::Button> buttonMission;
    engine::Ref<engine::Button> buttonLobby;
    engine::Ref<engine::Button> buttonShop;
    engine::Ref<engine::Button> buttonSet;

    // Resume: the count-down restarts the clock when it ends.
    void OnPlayButtonClicked();
    void OnContinue() { OnPlayButtonClicked(); }
    void OnExitButtonClicked();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();
    void OnLobbyButtonClicked();
    void OnShopButtonClicked();
    void OnSetButtonClicked();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
