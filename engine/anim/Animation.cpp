/*
 * Plays named clips on the nodes under an entity and reads those clips from JSON content. Playback
 * keeps two tracks, the current clip and the one fading out: Play and CrossFade set them up,
 * Advance moves their clocks, and ApplyPose samples both and writes the blend to the nodes. Tracks
 * hold a clip's name rather than a pointer, so it is looked up again on each use and may be
 * replaced or removed meanwhile. Paths are resolved once into bindings_, which also remembers each
 * node's rest pose. The codecs at the end turn content into clips, keys and modes.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"

namespace engine {

// Covers a component destroyed without OnDeactivate having run, which would leave the system with
// a dangling pointer.
Animation::~Animation() {
    AnimationSystem::Unregister(this);
}

void Animation::AddClip(AnimationClip clip) {
    // Slots are cached by clip address and track count, and a clip replaced in place can match on
    // both while its paths differ. The bound nodes stay, and with them their rest poses.
    bindings_.clips.clear();
    for (auto& c : clips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    clips.push_back(std::move(clip));
}

// The pointer leads into the clips vector, so it must not be kept across an AddClip. With
// duplicate names the first clip wins.
const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// For requests by a caller; the lookups made while playing use GetClip, which stays silent.
const AnimationClip* Animation::FindOrWarn(std::string_view name, const char* operation) const {
    const AnimationClip* clip = GetClip(name);
    if (!clip)
        Log::Warning("Animation {} on '{}': no clip named '{}'", operation,
                     entity() ? entity()->name : std::string("?"), name);
    return clip;
}

void Animation::Begin(Track& track, std::string_view name) {
    track.name.assign(name);
    track.time = 0;
    track.playing = true;
}

// Restarts the clip from 0 even if it is already playing, and cuts any fade short. An unknown name
// changes nothing.
bool Animation::Play(std::string_view name) {
    if (!FindOrWarn(name, "Play")) return false;
    Begin(current_, name);
    fading_ = Track{};
    fadeLength_ = fadeElapsed_ = 0;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (!FindOrWarn(name, "CrossFade")) return false;
    // Asking again for the clip in play keeps its time and any running fade, so this can be called
    // each frame. A clip that has finished no longer counts as playing and starts over.
    if (current_.playing && current_.name == name) return true;
    if (fadeLength > 0 && !current_.name.empty()) {
        // The outgoing clip keeps its time and goes on advancing during the fade. If a fade was
        // already running, its outgoing clip is swapped into current_ and overwritten by Begin
        // below.
        std::swap(fading_, current_);
        fadeLength_ = fadeLength;
        fadeElapsed_ = 0;
    } else {
        fading_ = Track{};
        fadeLength_ = fadeElapsed_ = 0;
    }
    Begin(current_, name);
    return true;
}

// The bindings are kept, so the next ApplyPose finds no clip to sample and puts the bound nodes
// back at rest.
void Animation::Stop() {
    current_ = Track{};
    fading_ = Track{};
    fadeLength_ = fadeElapsed_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current_.playing && current_.name == name;
}

// The share of the current clip in the blend: 0.1 s into a 0.4 s fade gives 0.25, and without a
// fade it is 1.
float Animation::fadeWeight() const {
    if (fading_.name.empty() || fadeLength_ <= 0) return 1;
    return std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f);
}

float Animation::Normalized(const Track& track) const {
    if (track.name.empty()) return 0;
    const AnimationClip* clip = GetClip(track.name);
    if (!clip || clip->length <= 0) return 0;
    float n = track.time / clip->length;
    if (clip->loops()) {
        n -= std::floor(n);
        // A tiny negative n can round up to exactly 1 after the subtraction; it is returned as 0
        // to keep a loop's result below 1.
        return n >= 1 ? 0 : n;
    }
    return std::clamp(n, 0.0f, 1.0f);
}

void Animation::AdvanceTrack(Track& track, float dt) const {
    if (!track.playing) return;
    const AnimationClip* clip = GetClip(track.name);
    if (!clip) {
        // The clip was taken out of the list while it played.
        track.playing = false;
        return;
    }
    track.time += dt;
    if (clip->loops()) {
        // Kept within one cycle so a clip looping for hours keeps its precision.
        if (clip->length > 0) {
            // fmod keeps the sign of the time, so playing backwards needs the correction: with
            // length 2, a time of -0.5 stays -0.5 and becomes 1.5.
            track.time = std::fmod(track.time, clip->length);
            if (track.time < 0) track.time += clip->length;
        } else {
            track.time = 0;
        }
    } else if (dt >= 0 && track.time >= clip->length) {
        // The track stops but keeps its name and time, so ApplyPose goes on holding the last pose.
        // The end that counts depends on the direction: length when going forwards, 0 when going
        // backwards.
        track.time = clip->length;
        track.playing = false;
    } else if (dt < 0 && track.time <= 0) {
        track.time = 0;
        track.playing = false;
    }
}

void Animation::Advance(float dt) {
    AdvanceTrack(current_, dt * speed);
    if (!fading_.name.empty()) {
        AdvanceTrack(fading_, dt * speed);
        // The fade runs on dt without speed, and on its absolute value, so it still completes when
        // speed is 0 or negative.
        fadeElapsed_ += std::fabs(dt);
        if (fadeElapsed_ >= fadeLength_) {
            fading_ = Track{};
            fadeLength_ = fadeElapsed_ = 0;
        }
    }
}

// Keys must be in ascending time order. Times outside the keys hold the first or last value, and
// two keys at the same time make a jump to the later one.
Vec3 AnimationTrack::Sample(const std::vector<Vec3Key>& keys, float time, KeyInterpolation interpolation) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec3Key& b = keys[i];
        if (time >= b.time) continue;
        const Vec3Key& a = keys[i - 1];
        float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
        // Eases in and out: with keys at 0 and 2, time 0.5 gives t = 0.25, which becomes 0.0625 *
        // 2.5 = 0.156.
        if (interpolation == KeyInterpolation::Smooth) t = t * t * (3 - 2 * t);
        return Vec3::Lerp(a.value, b.value, t);
    }
    return keys.back().value;
}

Quat AnimationTrack::Sample(const std::vector<RotationKey>& keys, float time,
                            KeyInterpolation interpolation) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const RotationKey& b = keys[i];
        if (time >= b.time) continue;
        const RotationKey& a = keys[i - 1];
        float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
        if (interpolation == KeyInterpolation::Smooth) t = t * t * (3 - 2 * t);
        return Quat::Slerp(a.value, b.value, t);
    }
    return keys.back().value;
}

// Returns the index of the node's binding, or -1 if there is no node. A failed path is recorded
// too, so it is searched and warned about once.
int Animation::Bind(const std::string& path) {
    // Clips that animate the same path share one binding. A second one would record the pose of
    // the moment, already animated, as the rest pose.
    for (size_t i = 0; i < bindings_.paths.size(); ++i)
        if (bindings_.paths[i] == path) return bindings_.nodes[i].node ? static_cast<int>(i) : -1;
    Transform* node = nullptr;
    if (entity()) node = path.empty() ? entity()->transform() : entity()->transform()->Find(path);
    Binding b;
    if (node) {
        b.node = node;
        b.restPosition = node->localPosition();
        b.restRotation = node->localRotation();
        b.restScale = node->localScale();
    } else {
        Log::Warning("Animation on '{}': no node at '{}' for a track; it is skipped",
                     entity() ? entity()->name : std::string("?"), path);
    }
    // Bound in the middle of ApplyPose, after the scratch was reset: what the track leaves alone stays
    // at rest (a zero scale would hide the node for the frame).
    b.position[0] = b.position[1] = b.restPosition;
    b.rotation[0] = b.rotation[1] = b.restRotation;
    b.scale[0] = b.scale[1] = b.restScale;
    bindings_.nodes.push_back(b);
    bindings_.paths.push_back(path);
    return node ? static_cast<int>(bindings_.nodes.size() - 1) : -1;
}

// The reference holds until bindings_.clips next changes. The slots are in the order of the clip's
// tracks, with -1 for a track without a node.
const Animation::ClipSlots& Animation::SlotsFor(const AnimationClip& clip) {
    for (const ClipSlots& c : bindings_.clips)
        if (c.clip == &clip && c.trackCount == clip.tracks.size()) return c;
    ClipSlots c{&clip, clip.tracks.size(), {}};
    for (const AnimationTrack& t : clip.tracks) c.slots.push_back(Bind(t.path));
    // A stale entry (the clip list moved) is replaced rather than kept beside the new one.
    std::erase_if(bindings_.clips, [&](const ClipSlots& old) { return old.clip == &clip; });
    bindings_.clips.push_back(std::move(c));
    return bindings_.clips.back();
}

// Side 0 takes the outgoing clip and side 1 the current one. A channel without keys keeps the rest
// value already in the scratch.
void Animation::PoseInto(const Track& track, int side) {
    const AnimationClip* clip = track.name.empty() ? nullptr : GetClip(track.name);
    if (!clip || clip->tracks.empty()) return;
    const ClipSlots& slots = SlotsFor(*clip);
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        if (slots.slots[i] < 0) continue;
        const AnimationTrack& t = clip->tracks[i];
        // Taken after SlotsFor, since binding a new path can reallocate the nodes vector.
        Binding& b = bindings_.nodes[static_cast<size_t>(slots.slots[i])];
        if (!t.position.empty())
            b.position[side] = AnimationTrack::Sample(t.position, track.time, t.interpolation);
        if (!t.rotation.empty())
            b.rotation[side] = AnimationTrack::Sample(t.rotation, track.time, t.interpolation);
        if (!t.scale.empty()) b.scale[side] = AnimationTrack::Sample(t.scale, track.time, t.interpolation);
    }
}

void Animation::ApplyPose() {
    auto moves = [&](const Track& track) {
        const AnimationClip* clip = track.name.empty() ? nullptr : GetClip(track.name);
        return clip && !clip->tracks.empty();
    };
    // Clips without tracks pose nothing; nodes an earlier clip moved were put back at rest when it left.
    if (bindings_.nodes.empty() && !moves(current_) && !moves(fading_)) return;
    // Both sides start at rest, so a node that just one of the clips moves blends to or from its
    // rest pose: rest x 0 and current x 4 at weight 0.25 give 1.
    for (Binding& b : bindings_.nodes) {
        b.position[0] = b.position[1] = b.restPosition;
        b.rotation[0] = b.rotation[1] = b.restRotation;
        b.scale[0] = b.scale[1] = b.restScale;
    }
    PoseInto(fading_, 0);
    PoseInto(current_, 1);
    const float w = fadeWeight();
    for (Binding& b : bindings_.nodes) {
        // The node may have been destroyed since it was bound. A live one has its whole local
        // transform overwritten, even where no clip has keys for it.
        Transform* node = b.node.Get();
        if (!node) continue;
        if (w >= 1) {
            node->SetLocalPosition(b.position[1]);
            node->SetLocalRotation(b.rotation[1]);
            node->SetLocalScale(b.scale[1]);
        } else {
            node->SetLocalPosition(Vec3::Lerp(b.position[0], b.position[1], w));
            node->SetLocalRotation(Quat::Slerp(b.rotation[0], b.rotation[1], w));
            node->SetLocalScale(Vec3::Lerp(b.scale[0], b.scale[1], w));
        }
    }
}

void Animation::OnActivate() {
    AnimationSystem::Register(this);
}

void Animation::OnDeactivate() {
    AnimationSystem::Unregister(this);
}

void Animation::Start() {
    // A clip begun before Start is not replaced by the default one, even if it has already
    // finished.
    if (autoPlay && !defaultClip.empty() && current_.name.empty()) Play(defaultClip);
}

// Content writes a clip's wrap mode as "Once"/"Loop", 0/1, or as "loop": true/false.
template <>
struct FieldCodec<WrapMode> {
    static bool Read(const nlohmann::json& j, WrapMode& v, FieldReadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>() ? WrapMode::Loop : WrapMode::Once;
        else if (j == "Loop" || j == 1)
            v = WrapMode::Loop;
        else if (j == "Once" || j == 0)
            v = WrapMode::Once;
        else
            return ExpectedValue(ctx, "\"Once\", \"Loop\" or true/false", j);
        return true;
    }
};

template <>
struct EnumNames<AnimationUpdateMode> {
    static std::optional<AnimationUpdateMode> FromName(std::string_view s) {
        if (s == "Normal") return AnimationUpdateMode::Normal;
        if (s == "Unscaled") return AnimationUpdateMode::Unscaled;
        return std::nullopt;
    }
};

template <>
struct EnumNames<KeyInterpolation> {
    static std::optional<KeyInterpolation> FromName(std::string_view s) {
        if (s == "Linear") return KeyInterpolation::Linear;
        if (s == "Smooth") return KeyInterpolation::Smooth;
        return std::nullopt;
    }
};

namespace {
// A key is [time, x, y, z]: four numbers, the time not negative.
bool ReadKey(const nlohmann::json& j, float& time, Vec3& value, FieldReadContext& ctx) {
    constexpr std::string_view what = "a key [time, x, y, z]";
    if (!j.is_array() || j.size() != 4) return ExpectedValue(ctx, what, j);
    float f[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return ExpectedValue(ctx, what, j);
        f[i] = j[i].get<float>();
        // Checked after the conversion, because a number such as 1e39 is valid JSON but too large
        // for a float.
        if (!std::isfinite(f[i])) return ExpectedValue(ctx, what, j);
    }
    if (f[0] < 0) return ExpectedValue(ctx, "a key time of 0 or more", j);
    // Written once the whole key has passed, so a rejected key leaves both outputs as they were.
    time = f[0];
    value = {f[1], f[2], f[3]};
    return true;
}
}  // namespace

template <>
struct FieldCodec<Vec3Key> {
    static bool Read(const nlohmann::json& j, Vec3Key& v, FieldReadContext& ctx) {
        return ReadKey(j, v.time, v.value, ctx);
    }
};

template <>
struct FieldCodec<RotationKey> {
    static bool Read(const nlohmann::json& j, RotationKey& v, FieldReadContext& ctx) {
        // Content gives rotations as Euler angles; they become quaternions on reading so that
        // Sample can Slerp between keys.
        Vec3 euler;
        if (!ReadKey(j, v.time, euler, ctx)) return false;
        v.value = Quat::Euler(euler);
        return true;
    }
};

DESKRAID_STRUCT(AnimationTrack, DESKRAID_FIELD(path), DESKRAID_FIELD(interpolation), DESKRAID_FIELD(position),
                DESKRAID_FIELD(rotation), DESKRAID_FIELD(scale))

DESKRAID_STRUCT(AnimationClip, DESKRAID_FIELD(name), DESKRAID_FIELD(length), DESKRAID_FIELD(wrapMode),
                DESKRAID_FIELD_AS("loop", wrapMode), DESKRAID_FIELD(tracks))

DESKRAID_COMPONENT(Animation, Component, DESKRAID_FIELD(clips), DESKRAID_FIELD(defaultClip),
                   DESKRAID_FIELD(autoPlay), DESKRAID_FIELD(speed), DESKRAID_FIELD(updateMode))

}  // namespace engine
