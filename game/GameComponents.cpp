/*
 * Brings every registration the game needs for its component types behind one call, running the
 * per-area functions first and then registering four more types directly.
 */
#include "game/GameComponents.h"

#include "engine/resources/Reflect.h"
#include "game/audio/AudioComponents.h"
#include "game/data/DataComponents.h"
#include "game/profile/ProfileComponents.h"
#include "game/services/AdsComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/stage/EnemyComponents.h"
#include "game/stage/PlayerComponents.h"
#include "game/stage/SkillComponents.h"
#include "game/stage/StageComponents.h"
#include "game/ui/Title.h"
#include "game/ui/WindowComponents.h"

namespace game {

void RegisterGameComponents() {
    static bool done = false;
    // The flag is set before the work starts, so a nested or repeated call returns at once. It is
    // a plain bool, so the first call must not overlap with one on another thread.
    if (done) return;
    done = true;
    RegisterDataComponents();
    RegisterProfileComponents();
    RegisterServicesComponents();
    RegisterAdsComponents();
    RegisterAudioComponents();
    RegisterStageComponents();
    RegisterPlayerComponents();
    RegisterEnemyComponents();
    RegisterSkillComponents();
    RegisterWindowComponents();
    DESKRAID_REGISTER(Title);
    DESKRAID_REGISTER(AnalyticsDispatcher);
    DESKRAID_REGISTER(StagePlayer);
    DESKRAID_REGISTER(AutoPlayer);
}

}  // namespace game
