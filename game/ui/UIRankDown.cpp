#include "game/ui/UIRankDown.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Label.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"

namespace game {

DESKRAID_COMPONENT(UIRankDown, UIWindow, DESKRAID_FIELD(labelBefore), DESKRAID_FIELD(labelAfter))

void UIRankDown::Show() {
    UIWindow::Show();
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::RankDown);
    const eReview review = USER::INFO().Review;
    // The grade it came down from; S has none above it and shows itself.
    const eReview before =
        review < eReview::S ? static_cast<eReview>(static_cast<int32_t>(review) + 1) : eReview::S;
    if (labelBefore) labelBefore->text = Util::GetReviewText(before);
    if (labelAfter) labelAfter->text = Util::GetReviewText(review);
}

}  // namespace game
