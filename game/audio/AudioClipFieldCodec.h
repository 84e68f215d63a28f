#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/resources/Reflect.h"

// Content names an audio clip by its exact name ("Click"), or null for none; the clip comes from
// SoundLibrary::Find. A name no clip has is reported with the file and the place and leaves the
// field empty. Include this before DESKRAID_COMPONENT of any component with clip fields.
namespace engine {

template <>
struct FieldCodec<AudioClipPtr> {
    static bool Read(const nlohmann::json& j, AudioClipPtr& v, FieldReadContext& ctx);
};

}  // namespace engine
