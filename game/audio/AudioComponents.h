#pragma once

namespace game {

// Registers the audio components (SoundManager, Sound, Music) for content.
void RegisterAudioComponents();

}  // namespace game
