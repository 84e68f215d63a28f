/*
 * Shows the grade step and the reward money after a rewarded video, and closes on its button. Show
 * reads the review from the profile, so the profile must already hold the new grade when the
 * window opens.
 */
#include "game/ui/UIRankUpReward.h"

#include <string>

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Format.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIRankUpReward, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(labelBefore),
                   DESKRAID_FIELD(labelAfter), DESKRAID_FIELD(labelMsg))
DESKRAID_METHOD(UIRankUpReward, OnCloseButtonClicked);

void UIRankUpReward::OnWindowCreated() {
    BindClick(buttonClose.Get(), this, "UIRankUpReward", "OnCloseButtonClicked");
}

// The message passed in is ignored; the text is the MSG_SYSTEM_REWARD_OK one whatever the caller
// sends.
void UIRankUpReward::Show(eUIWindowMsg) {
    UIWindow::Show();
    const eReview review = USER::INFO().Review;
    // The old grade isn't stored but taken as one below the current one; at F both labels show F.
    const eReview before =
        review > eReview::F ? static_cast<eReview>(static_cast<int32_t>(review) - 1) : eReview::F;
    if (labelBefore) labelBefore->text = Util::GetReviewText(before);
    if (labelAfter) labelAfter->text = Util::GetReviewText(review);
    // The enumerator's name serves as the text key, so renaming it changes the lookup. The amount
    // comes from AdRewardMoney, not from the profile.
    if (labelMsg)
        labelMsg->text =
            Format::Apply(STRING::GET(std::string(EnumName(eUIWindowMsg::MSG_SYSTEM_REWARD_OK)), "{0}"),
                          {Util::GetGameMoneyString(GlobalType::AdRewardMoney)});
}

void UIRankUpReward::OnCloseButtonClicked() {
    WindowActions::CloseWindow(eUIWindowType::UIRankUpReward);
}

}  // namespace game
