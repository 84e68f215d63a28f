#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimationUpdateMode { Normal, Unscaled };

// Plays one named clip at a time on its object, for the renderer to pose from and for game code to
// wait on. Time advances once a frame through AnimationSystem (scaled time, or unscaled time in
// Unscaled mode) while the component is enabled, multiplied by `speed`.
//
// - Play restarts a clip from 0. CrossFade switches to a clip but leaves one that is already playing
//   where it is; the clip it replaces keeps running as the fading clip while the current clip's weight
//   rises from 0 to 1 over the fade length (0: at once).
// - A once clip stops playing when its time reaches its length and then holds its last pose: it stays
//   the current clip with normalizedTime 1. A looping clip plays until it is replaced or stopped.
// - IsPlaying asks about the current clip only; the fading clip does not count.
// - An unknown clip name is a content error: the call returns false, logs a warning naming the object
//   and the clip, and changes nothing.
// - On Start, with playAutomatically and a defaultClip, the default clip plays unless something was
//   played already.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;
    bool playAutomatically = true;
    float speed = 1;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

    Animation() = default;
    Animation(const Animation&) = default;
    ~Animation() override;

    // Replaces a clip of the same name.
    void AddClip(AnimationClip clip);
    const AnimationClip* GetClip(std::string_view name) const;

    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return current_.playing; }

    // Empty when nothing has been played (or after Stop).
    const std::string& currentClip() const { return current_.name; }
    float time() const { return current_.time; }
    void SetTime(float seconds) { current_.time = seconds; }
    // 0..1: wrapped for a looping clip, clamped for a once clip; 0 for a clip of no length.
    float normalizedTime() const { return Normalized(current_); }

    // The clip fading out (empty when no fade runs), its normalised time, and the current clip's weight.
    const std::string& fadingClip() const { return fading_.name; }
    float fadingNormalizedTime() const { return Normalized(fading_); }
    float fadeWeight() const;

    // Called by AnimationSystem with the frame's time for this animation's update mode.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class AnimationSystem;

    struct Track {
        std::string name;
        float time = 0;
        bool playing = false;
    };
    // The system's list position; a copy of the component starts unregistered.
    struct SystemIndex {
        size_t value = SIZE_MAX;
        SystemIndex() = default;
        SystemIndex(const SystemIndex&) {}
        SystemIndex& operator=(const SystemIndex&) { return *this; }
    };

    const AnimationClip* FindOrWarn(std::string_view name, const char* operation) const;
    float Normalized(const Track& track) const;
    void AdvanceTrack(Track& track, float dt) const;
    static void Begin(Track& track, std::string_view name);

    Track current_;
    Track fading_;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    SystemIndex systemIndex_;
};

}  // namespace engine
