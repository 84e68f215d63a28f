#pragma once
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/audio/Sound.h"

namespace game {

// The music player: looping sources, and piece changes that cross-fade between two of them.
//
// Play fades the current source out (when it plays), moves to the next source of the pool and fades
// the new piece in there. Every Play or Stop first abandons the fades still running, so the player runs
// at most the fades its last call started; a source whose fade-out was abandoned keeps sounding at the
// volume it had reached. Fades step once a frame on scaled time, so they stand still during a pause.
class Music : public Sound {
public:
    Music() = default;
    // Copies the settings, not the pool or the fades.
    Music(const Music& other);

    float FadeOutTime = 2;
    float FadeInTime = 2;

    using Sound::Play;
    using Sound::Stop;

    engine::AudioSource* CreateSource() override;
    void Play(std::string_view clipName, float volume) override;
    void Stop(float fadeoutTime);

    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source, float fadeTime);
    engine::Routine FadeIn(engine::Ref<engine::AudioSource> source, float fadeTime, float volume);

private:
    void StopFades();

    std::vector<engine::RoutineHandle> fades_;
};

}  // namespace game
