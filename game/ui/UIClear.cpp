#include "game/ui/UIClear.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

DESKRAID_COMPONENT(UIClear, UIWindow, DESKRAID_FIELD(buttonLobby), DESKRAID_FIELD(buttonRank),
                   DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop), DESKRAID_FIELD(buttonPlay),
                   DESKRAID_FIELD(buttonAd), DESKRAID_FIELD(buttonEvent), DESKRAID_FIELD(labelHumor),
                   DESKRAID_FIELD(labelMaxSalary), DESKRAID_FIELD(labelTotalSalary),
                   DESKRAID_FIELD(labelNowSalary), DESKRAID_FIELD(labelReview), DESKRAID_FIELD(labelADDesc),
                   DESKRAID_FIELD(spriteNew), DESKRAID_FIELD(effectClear), DESKRAID_FIELD(effectFail),
                   DESKRAID_FIELD(effectEvent), DESKRAID_FIELD(spriteEventCheckbox))

}  // namespace game
