// Content names for the audio components. A source's clip and volume are set from code for now.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Reflect.h"

namespace engine {

DESKRAID_COMPONENT(AudioSource, Component, DESKRAID_FIELD(loop), DESKRAID_FIELD(autoPlay),
                   DESKRAID_FIELD(spatial), DESKRAID_FIELD(minDistance), DESKRAID_FIELD(maxDistance))
DESKRAID_COMPONENT(AudioListener, Component)

}  // namespace engine
