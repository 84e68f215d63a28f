#include "game/ui/Item.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/STRING.h"
#include "game/ui/UITooltipContent.h"

namespace game {

DESKRAID_COMPONENT(Item, engine::Component, DESKRAID_FIELD(labelName), DESKRAID_FIELD(labelDesc),
                   DESKRAID_FIELD(spriteIcon))

void Item::Set(const ItemData& info) {
    Info = info;
    if (labelName) labelName->text = STRING::GET(info.Name, "{0}");
    if (labelDesc) labelDesc->text = STRING::GET(info.Description, "{0}");
    if (spriteIcon) spriteIcon->spriteName = info.Icon;
    // The lobby shows owned items as icons only, so holding one names it as well as telling what it does.
    if (auto* tooltip = UITooltipContent::Get(entity()))
        tooltip->text =
            "[FFD34A]" + STRING::GET(info.Name, "{0}") + "[-]\n" + STRING::GET(info.Description, "{0}");
}

}  // namespace game
