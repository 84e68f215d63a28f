/*
 * Routes the pause window's buttons through shared window helpers and changes no stage state
 * itself. Resume, lobby and shop close this window before opening the next one, while the other
 * buttons do not close it here.
 */
#include "game/ui/UIPause.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "game/data/STRING.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIPause, UIWindow, DESKRAID_FIELD(buttonPlay), DESKRAID_FIELD(buttonExit),
                   DESKRAID_FIELD(buttonRank), DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonLobby),
                   DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonSet))
DESKRAID_METHOD(UIPause, OnPlayButtonClicked);
DESKRAID_METHOD(UIPause, OnContinue);
DESKRAID_METHOD(UIPause, OnExitButtonClicked);
DESKRAID_METHOD(UIPause, OnRankButtonClicked);
DESKRAID_METHOD(UIPause, OnMissionButtonClicked);
DESKRAID_METHOD(UIPause, OnLobbyButtonClicked);
DESKRAID_METHOD(UIPause, OnShopButtonClicked);
DESKRAID_METHOD(UIPause, OnSetButtonClicked);

using namespace WindowActions;

void UIPause::OnWindowCreated() {
    // Handlers are given as strings that repeat the names registered above, so renaming a method
    // means changing its registration and its string here as well; the compiler does not compare
    // them.
    BindClick(buttonPlay.Get(), this, "UIPause", "OnPlayButtonClicked");
    BindClick(buttonExit.Get(), this, "UIPause", "OnExitButtonClicked");
    BindClick(buttonRank.Get(), this, "UIPause", "OnRankButtonClicked");
    BindClick(buttonMission.Get(), this, "UIPause", "OnMissionButtonClicked");
    BindClick(buttonLobby.Get(), this, "UIPause", "OnLobbyButtonClicked");
    BindClick(buttonShop.Get(), this, "UIPause", "OnShopButtonClicked");
    BindClick(buttonSet.Get(), this, "UIPause", "OnSetButtonClicked");
}

void UIPause::OnPlayButtonClicked() {
    CloseWindow(eUIWindowType::UIPause);
    ShowWindow(eUIWindowType::UICount);
    Play(eSoundType::Click);
}

void UIPause::OnLobbyButtonClicked() {
    // Only the windows change: GameManager is not touched here, so the lobby's Play button can
    // find the stopped stage and offer to resume it.
    CloseWindow(eUIWindowType::UIPause);
    ShowWindow(eUIWindowType::UILobby);
    Play(eSoundType::Click);
}

void UIPause::OnShopButtonClicked() {
    CloseWindow(eUIWindowType::UIPause);
    // The second argument names the window being left, as the lobby does with its own type.
    ShowWindow(eUIWindowType::UIShop, eUIWindowType::UIPause);
    Play(eSoundType::Click);
}

void UIPause::OnSetButtonClicked() {
    ShowWindow(eUIWindowType::UISet);
    Play(eSoundType::Click);
}

void UIPause::OnExitButtonClicked() {
    Play(eSoundType::Click);
    AskToQuit();
}

void UIPause::OnRankButtonClicked() {
    OpenRank();
}

void UIPause::OnMissionButtonClicked() {
    OpenMission();
}

}  // namespace game
