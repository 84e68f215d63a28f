/*
 * Turns a JSON value from content into an audio clip: null clears the field, and a string is
 * looked up by name.
 */
#include "game/audio/AudioClipFieldCodec.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "game/audio/SoundLibrary.h"

namespace engine {

bool FieldCodec<AudioClipPtr>::Read(const nlohmann::json& j, AudioClipPtr& v, FieldReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return ExpectedValue(ctx, "a clip name or null", j);
    const auto& name = j.get_ref<const std::string&>();
    AudioClipPtr clip = game::SoundLibrary::Find(name);
    if (!clip) {
        ctx.Error(fmt::format("no audio clip is named \"{}\"", name));
        return false;
    }
    // The field is written only here and for null, so an unknown name leaves v untouched.
    v = std::move(clip);
    return true;
}

}  // namespace engine
