#include "game/ui/Character.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/data/STRING.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/ui/UITooltipContent.h"

namespace game {

DESKRAID_COMPONENT(Character, engine::Component, DESKRAID_FIELD(spriteIcon), DESKRAID_FIELD(spriteSelected))

void Character::Set(const CharData& info) {
    Info = info;
    if (spriteIcon) spriteIcon->spriteName = info.Icon;
    const UserInfo& profile = USER::INFO();
    const bool owned =
        std::find(profile.CharList.begin(), profile.CharList.end(), info.Index) != profile.CharList.end();
    engine::Toggle* toggle = GetComponent<engine::Toggle>();
    // Held, the icon names its coworker, and one not hired yet says how he joins.
    if (auto* tooltip = UITooltipContent::Get(entity())) {
        tooltip->text = STRING::GET(info.Name, "{0}");
        if (!owned) tooltip->text += "\n" + STRING::GET(TextKeys::MsgCharJoinsAfter, "{0}");
    }
    if (!owned) {
        if (toggle) toggle->SetEnabled(false);
        Util::SetActive(spriteSelected.Get(), false);
        if (spriteIcon) spriteIcon->isGray = true;
        return;
    }
    // Switched on through its change event, so the lobby shows the chosen character's portrait and name
    // from the start, not only after a tap.
    if (toggle && info.Index == profile.CharID) {
        toggle->SetSilently(false);
        toggle->Set(true);
    }
}

}  // namespace game
