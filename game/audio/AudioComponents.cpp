/*
 * Called from RegisterGameComponents, it makes the audio component types available to content.
 */
#include "game/audio/AudioComponents.h"

#include "engine/resources/Reflect.h"

namespace game {

void RegisterAudioComponents() {
    DESKRAID_REGISTER(Sound);
    DESKRAID_REGISTER(Music);
    DESKRAID_REGISTER(SoundManager);
}

}  // namespace game
