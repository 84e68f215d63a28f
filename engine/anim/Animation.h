#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

enum class AnimationUpdateMode { Normal, Unscaled };

// Plays one named clip at a time on its object and poses the object's nodes from the clip's tracks;
// game code waits on clip lengths.
//
//   auto* anim = go->AddComponent<Animation>();
//   anim->AddClip({"Wave", 1.0f, WrapMode::Loop, {armTrack}});
//   anim->CrossFade("Wave", 0.2f);   // the arm now moves every frame, before rendering
//
// Time advances once a frame through AnimationSystem (scaled time, or unscaled time in Unscaled mode)
// while the component is enabled, multiplied by `speed`; right after, the pose is written.
//
// Rules worth knowing:
// - Every node any played clip has a track for is owned by the animation from then on: each frame it
//   gets the blend of the fading clip's pose and the current clip's pose by fadeWeight(), where a clip
//   that does not move the node (or one of its channels) counts as the node's rest pose, taken from its
//   local transform the first time a clip touched it. So a node returns to rest when the clips that move
//   it are gone, and game code must not write the local transform of an animated node.
// - Nodes are looked up by path once per clip; a path that names no node is logged once and skipped.
//   AddClip forgets the look-ups; change `clips` through it once the animation has played.
//
// - Play restarts a clip from 0. CrossFade switches to a clip but leaves one that is already playing
//   where it is; the clip it replaces keeps running as the fading clip while the current clip's weight
//   rises from 0 to 1 over the fade length (0: at once).
// - A once clip stops playing when its time reaches its length and then holds its last pose: it stays
//   the current clip with normalizedTime 1. A looping clip plays until it is replaced or stopped.
// - IsPlaying asks about the current clip only; the fading clip does not count.
// - An unknown clip name is a content error: the call returns false, logs a warning naming the object
//   and the clip, and changes nothing.
// - On Start, with autoPlay and a defaultClip, the default clip plays unless something was
//   played already.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;
    bool autoPlay = true;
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
    // Writes the pose of the current and fading clips to the animated nodes (AnimationSystem calls it
    // after Advance; a test may call it after SetTime).
    void ApplyPose();

    void OnActivate() override;
    void OnDeactivate() override;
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

    // A node some clip moves, with the pose it had before any clip touched it.
    struct Binding {
        Ref<Transform> node;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale{1, 1, 1};
        // Scratch for one frame: the fading clip's pose, then the current clip's.
        Vec3 position[2];
        Quat rotation[2];
        Vec3 scale[2];
    };
    // The binding slot of every track of one clip (-1: no such node).
    struct ClipSlots {
        const AnimationClip* clip = nullptr;
        size_t trackCount = 0;
        std::vector<int> slots;
    };
    // Look-ups belong to one object: a copy of the component binds its own nodes afresh.
    struct Bindings {
        std::vector<Binding> nodes;
        std::vector<ClipSlots> clips;
        std::vector<std::string> paths;  // per node, for the warning and the look-up
        Bindings() = default;
        Bindings(const Bindings&) {}
        Bindings& operator=(const Bindings&) { return *this; }
    };

    const AnimationClip* FindOrWarn(std::string_view name, const char* operation) const;
    const ClipSlots& SlotsFor(const AnimationClip& clip);
    int Bind(const std::string& path);
    void PoseInto(const Track& track, int side);
    float Normalized(const Track& track) const;
    void AdvanceTrack(Track& track, float dt) const;
    static void Begin(Track& track, std::string_view name);

    Track current_;
    Track fading_;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    SystemIndex systemIndex_;
    Bindings bindings_;
};

}  // namespace engine
