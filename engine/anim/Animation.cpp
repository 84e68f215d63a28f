#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

Animation::~Animation() {
    AnimationSystem::Unregister(this);
}

void Animation::AddClip(AnimationClip clip) {
    for (auto& c : clips) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimationClip* Animation::FindOrWarn(std::string_view name, const char* operation) const {
    const AnimationClip* clip = GetClip(name);
    if (!clip)
        Log::Warning("Animation {} on '{}': no clip named '{}'", operation,
                     gameObject() ? gameObject()->name : std::string("?"), name);
    return clip;
}

void Animation::Begin(Track& track, std::string_view name) {
    track.name.assign(name);
    track.time = 0;
    track.playing = true;
}

bool Animation::Play(std::string_view name) {
    if (!FindOrWarn(name, "Play")) return false;
    Begin(current_, name);
    fading_ = Track{};
    fadeLength_ = fadeElapsed_ = 0;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (!FindOrWarn(name, "CrossFade")) return false;
    if (current_.playing && current_.name == name) return true;
    if (fadeLength > 0 && !current_.name.empty()) {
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

void Animation::Stop() {
    current_ = Track{};
    fading_ = Track{};
    fadeLength_ = fadeElapsed_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current_.playing && current_.name == name;
}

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
            track.time = std::fmod(track.time, clip->length);
            if (track.time < 0) track.time += clip->length;
        } else {
            track.time = 0;
        }
    } else if (dt >= 0 && track.time >= clip->length) {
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
        fadeElapsed_ += std::fabs(dt);
        if (fadeElapsed_ >= fadeLength_) {
            fading_ = Track{};
            fadeLength_ = fadeElapsed_ = 0;
        }
    }
}

void Animation::OnEnable() {
    AnimationSystem::Register(this);
}

void Animation::OnDisable() {
    AnimationSystem::Unregister(this);
}

void Animation::Start() {
    if (playAutomatically && !defaultClip.empty() && current_.name.empty()) Play(defaultClip);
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

DESKRAID_STRUCT(AnimationClip, DESKRAID_FIELD(name), DESKRAID_FIELD(length), DESKRAID_FIELD(wrapMode),
                DESKRAID_FIELD_AS("loop", wrapMode))

DESKRAID_COMPONENT(Animation, Component, DESKRAID_FIELD(clips), DESKRAID_FIELD(defaultClip),
                   DESKRAID_FIELD(playAutomatically), DESKRAID_FIELD(speed), DESKRAID_FIELD(updateMode))

}  // namespace engine
