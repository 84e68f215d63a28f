#pragma once
#include "game/foundation/UiEnums.h"

namespace game {

class UIWindow;

// What the seven help pages share. A page is a popup only on the title scene, where the back key unwinds
// it; in the game scene it is opened from the settings and its close leads back to the lobby.
class TutorialPage {
public:
    // Sets IsPopup by scene, shows the page through the window base, plays the page sound.
    static void Shown(UIWindow& page);
    // Closes `page` and shows the page of type `to`.
    static void Turn(UIWindow& page, eUIWindowType to);
    // Closes `page`; in the game scene the lobby comes back. Plays the close sound.
    static void Close(UIWindow& page);
};

}  // namespace game
