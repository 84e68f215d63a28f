#include "game/ui/UIRankUp.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Label.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"

namespace game {

DESKRAID_COMPONENT(UIRankUp, UIWindow, DESKRAID_FIELD(labelBefore), DESKRAID_FIELD(labelAfter))

void UIRankUp::Show() {
    UIWindow::Show();
    const eReview review = USER::INFO().Review;
    // The grade it came up from; F has none below it and shows itself.
    const eReview before =
        review > eReview::F ? static_cast<eReview>(static_cast<int32_t>(review) - 1) : eReview::F;
    if (labelBefore) labelBefore->text = Util::GetReviewText(before);
    if (labelAfter) labelAfter->text = Util::GetReviewText(review);
}

}  // namespace game
