/*
 * Fills one character entry from its table row, then compares the row's index with the profile's
 * owned list and current character to choose how the entry looks and whether it can be toggled.
 */
#include "game/ui/Character.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "game/foundation/Util.h"
#include "game/profile/USER.h"

namespace game {

DESKRAID_COMPONENT(Character, engine::Component, DESKRAID_FIELD(spriteIcon), DESKRAID_FIELD(spriteSelected))

void Character::Set(const CharData& info) {
    Info = info;
    if (spriteIcon) spriteIcon->spriteName = info.Icon;
    const UserInfo& profile = USER::INFO();
    const bool owned = std::find(profile.CharList.begin(), profile.CharList.end(), info.Index) != profile.CharList.end();
    engine::UIToggle* toggle = GetComponent<engine::UIToggle>();
    if (!owned) {
        if (toggle) toggle->SetEnabled(false);
        Util::SetActive(spriteSelected.Get(), false);
        if (spriteIcon) spriteIcon->isGray = true;
        // Returning here keeps an unowned character from being switched on, even if its index
        // equals the profile's CharID.
        return;
    }
    // UICharacterSlot::Build has already hooked the toggle's onChange to the lobby by now, hence
    // the silent setter.
    if (toggle && info.Index == profile.CharID) toggle->SetSilently(true);
}

}  // namespace game
