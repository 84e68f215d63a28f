#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// The shop: items for gems (after a confirmation, UIShopBuy) and gems for game money (at once), in two
// lists behind two tab toggles. Closing it shows the window it was opened from.
//
// Rules worth knowing: Show(windowType) records where to return; the plain Show (the HUD's gem button)
// keeps what the last opening recorded, and the lobby when nothing ever was.
class UIShop : public UIWindow {
public:
    eUIWindowType type = eUIWindowType::UILobby;
    engine::Ref<engine::Label> labelGameMoney;
    engine::Ref<engine::Label> labelGem;
    engine::Ref<engine::Button> buttonClose;

    using UIWindow::Show;
    void Show() override;
    void Show(eUIWindowType windowType) override;
    void RefreshMoney();

    void OnCloseButtonClicked();
    // Bound in the layout to the tabs' toggles: each list is shown exactly while its tab is on.
    void OnChangeToggle();

protected:
    void OnWindowCreated() override;
};

}  // namespace game
