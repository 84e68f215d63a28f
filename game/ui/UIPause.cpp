#include "game/ui/UIPause.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/UIButton.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UIPause, UIWindow, DESKRAID_FIELD(buttonPlay), DESKRAID_FIELD(buttonExit),
                   DESKRAID_FIELD(buttonRank), DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonLobby),
                   DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonSet))
DESKRAID_METHOD(UIPause, OnPlayButtonClicked);
DESKRAID_METHOD(UIPause, OnContinue);

void UIPause::OnPlayButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        manager->CloseWindow(eUIWindowType::UIPause);
        manager->ShowWindow(eUIWindowType::UICount);
    }
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Click);
}

}  // namespace game
