/*
 * Counts the board's steps, showing each as a percentage and an icon. The last step reveals
 * goActiveEvent, plays its sound and sets the User's EventType to Revenge, which
 * GameManager::Awake reads and clears when it picks the stage.
 */
#include "game/stage/Event.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"

namespace game {

DESKRAID_COMPONENT(Event, engine::Component, DESKRAID_FIELD(spriteIconList), DESKRAID_FIELD(labelProgress),
                   DESKRAID_FIELD(goActiveEvent))

void Event::Init() {
    Util::SetActive(goActiveEvent.Get(), false);
    completeCount = 4;
    count = 0;
    if (labelProgress) labelProgress->text = fmt::format("{0}%", 0);
}

void Event::SetEventCount() {
    if (count >= completeCount) return;
    count += 1;
    // The shortest text that reads back as the same float: 25%, 50%, 75%, 100%.
    const float percent = static_cast<float>(count) / static_cast<float>(completeCount) * 100.0f;
    if (labelProgress) labelProgress->text = fmt::format("{0}%", percent);

    // The count has already gone up, so step 1 takes icon 0 and step 4 icon 3. A list that is too
    // short costs only the icon and a warning; the step still counts.
    const size_t icon = static_cast<size_t>(count - 1);
    if (icon < spriteIconList.size())
        Util::SetActive(spriteIconList[icon].Get(), true);
    else
        engine::Log::Warning("{}: the event board has no progress icon {} (spriteIconList holds {})", name(),
                             icon, spriteIconList.size());

    if (count == completeCount) {
        if (User* user = User::INSTANCE()) user->EventType = eEventType::Revenge;
        Util::SetActive(goActiveEvent.Get(), true);
        if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::StageEventActive);
    }
}

}  // namespace game
