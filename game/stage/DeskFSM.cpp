/*
 * Holds a desk's seating data and plays out its revenge event. SetEventDesk(false) shows the
 * notice and starts CloseEvent, which takes the notice down a second later and then advances the
 * event board.
 */
#include "game/stage/DeskFSM.h"

#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/stage/StageUi.h"

namespace game {

DESKRAID_COMPONENT(DeskFSM, engine::Component, DESKRAID_FIELD(isSit), DESKRAID_FIELD(isEventDesk),
                   DESKRAID_FIELD(deskDir))

void DeskFSM::Init(eDeskDirection dir) {
    isSit = true;
    deskDir = dir;
}

engine::Quat DeskFSM::SeatRotation() const {
    return deskDir == eDeskDirection::Back ? engine::Quat::identity() : engine::Quat::Yaw(180.0f);
}

// The previous value is not checked, so each call with false plays the sound and advances the
// board once more, even on a desk that was not lit. A missing bubble costs the highlight alone;
// the rest still runs.
void DeskFSM::SetEventDesk(bool value) {
    isEventDesk = value;
    if (engine::Transform* bubble = transform()->Find(ObjectNames::EventBubble))
        Util::SetActive(bubble->entity(), value);
    else
        engine::Log::Warning("{}: the desk has no child {}; its event highlight cannot show", name(),
                             ObjectNames::EventBubble);
    if (value) return;

    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::StageEvent);
    StageUi::ShowWindow(eUIWindowType::UIEventRevenge);
    StartRoutine(CloseEvent());
}

engine::Routine DeskFSM::CloseEvent() {
    co_await engine::Delay(1.0f);
    StageUi::CloseWindow(eUIWindowType::UIEventRevenge);
    StageUi::EventAddCount(StageUi::FindTopBar());
}

}  // namespace game
