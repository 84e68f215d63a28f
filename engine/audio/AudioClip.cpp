/*
 * Builds clips from a bare length, a generated sine, an Ogg Vorbis file or raw 16-bit samples. The
 * factories fill in length, because playback timing depends on it even when no samples are held. A
 * file clip gets its path and length here but no sample data, so ToInt16 returns nothing for it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/OggVorbisFile.h"

namespace engine {

std::vector<int16_t> AudioClip::ToInt16() const {
    // 16-bit data wins if both forms are present. Floats are clamped before scaling so that 1.2
    // cannot overflow: it becomes 32767, and -1.0 becomes -32767.
    if (!int16Samples.empty()) return int16Samples;
    std::vector<int16_t> out(floatSamples.size());
    std::transform(floatSamples.begin(), floatSamples.end(), out.begin(), [](float f) {
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(0.0f, seconds);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float frequency, int sampleRate,
                                           float amplitude) {
    auto clip = Silent(std::move(name), seconds);
    // Without a usable rate the clip stays silent but keeps its length.
    if (sampleRate <= 0) return clip;
    clip->sampleRate = sampleRate;
    const auto n = static_cast<size_t>(std::lround(clip->length * static_cast<float>(sampleRate)));
    // 5 ms ramps at both ends keep the tone from clicking.
    const size_t ramp = std::max<size_t>(1, std::min(n / 2, static_cast<size_t>(sampleRate / 200)));
    clip->floatSamples.resize(n);
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (size_t i = 0; i < n; ++i) {
        // edge climbs from 0 to 1, holds, and returns to 0 on the last sample. At 22050 Hz the
        // ramp is 110 samples for a tone of 220 or more, so sample 55 has half the full envelope.
        // Shorter tones use half their sample count, with a floor of 1 that avoids dividing by
        // zero.
        double edge = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(n - 1 - i) / ramp});
        clip->floatSamples[i] =
            static_cast<float>(amplitude * edge * std::sin(step * static_cast<double>(i)));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOggFile(std::string name, const std::string& path,
                                                  std::string* error) {
    auto info = OggVorbisFile::ReadInfo(path, error);
    if (!info) return nullptr;
    if (info->frames <= 0) {
        if (error) *error = "sound file " + path + ": it holds no sound";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->path = path;
    clip->length = static_cast<float>(info->seconds());
    // A file of exactly 10 seconds is not marked streamed.
    clip->streamed = clip->length > kStreamSeconds;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(0, sampleRate);
    clip->int16Samples = std::move(samples);
    // 11025 samples at 22050 Hz give 0.5 s; with a rate of zero or less, length stays 0.
    if (clip->sampleRate > 0)
        clip->length = static_cast<float>(clip->int16Samples.size()) / static_cast<float>(clip->sampleRate);
    return clip;
}

}  // namespace engine
