#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class UIButton;
}

namespace game {

// The pause window of a running stage.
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
};

}  // namespace game
