#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// The pause window of a running stage (time scale 0, clock stopped). Resume goes through the
// count-down; lobby and shop leave the stage paused until a count-down ends; settings open over it.
class UIPause : public UIWindow {
public:
    engine::Ref<engine::UIButton> buttonPlay;
    engine::Ref<engine::UIButton> buttonExit;
    engine::Ref<engine::UIButton> buttonRank;
    engine::Ref<engine::UIButton> buttonMission;
    engine::Ref<engine::UIButton> buttonLobby;
    engine::Ref<engine::UIButton> buttonShop;
    engine::Ref<engine::UIButton> buttonSet;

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
    void OnCreate() override;
};

}  // namespace game
