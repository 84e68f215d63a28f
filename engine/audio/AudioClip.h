#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named piece of sound. Its length is what the game waits on; what a real backend plays is either
// the Ogg Vorbis file at path or the optional mono PCM data (float in [-1, 1] or 16-bit, at
// sampleRate). A clip without either still has a length, so headless runs time sounds exactly as a
// playing build does. A file clip knows only its length until a backend decodes it; a long one is
// marked streamed, and is decoded while it plays instead of being held whole.
class AudioClip {
public:
    std::string name;
    float length = 0;  // seconds
    int sampleRate = 0;
    std::vector<float> floatSamples;
    std::vector<int16_t> int16Samples;
    std::string path;
    bool streamed = false;
    static constexpr float kStreamSeconds = 10;

    bool hasSamples() const { return sampleRate > 0 && (!floatSamples.empty() || !int16Samples.empty()); }
    // The samples as 16-bit, whichever form they are stored in.
    std::vector<int16_t> ToInt16() const;

    // A clip with a length and no samples.
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
    // A sine tone with soft edges, as a stand-in for a missing sound.
    static std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float frequency,
                                           int sampleRate = 22050, float amplitude = 0.3f);
    // The clip of an Ogg Vorbis file, from its header alone; null with the reason (naming the file)
    // in error when it cannot be read.
    static std::shared_ptr<AudioClip> FromOggFile(std::string name, const std::string& path,
                                                  std::string* error);
    // Length follows from the sample count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
