/*
 * Keeps the system's list of listeners in step with their lifetimes: both constructors register
 * the object, a copy included, and the destructor unregisters it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::AudioListener() {
    AudioSystem::Add(this);
}
AudioListener::AudioListener(const AudioListener& other) : Component(other) {
    AudioSystem::Add(this);
}
AudioListener::~AudioListener() {
    AudioSystem::Remove(this);
}

}  // namespace engine
