#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Reads Ogg Vorbis files: their shape without decoding, the whole file at once, or block by block.
//
//   OggVorbisFile f;
//   if (!f.Open(path, &error)) Log::Error("{}", error);
//   while (int n = f.Read(block.data(), frames)) ...;   // interleaved 16-bit frames
//
// Rules worth knowing: errors always name the file; Read returns 0 at the end and after a damaged
// stretch it cannot get past; Rewind goes back to the first frame, which is how looped streams wrap.
// A file whose header claims a rate, a channel count or a length outside the limits below does not
// open: one changed header byte must not make a backend resample a clip into gigabytes.
class OggVorbisFile {
public:
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 192000;
    static constexpr int kMaxChannels = 2;      // what the mixer is fed: mono or stereo
    static constexpr double kMaxSeconds = 300;  // the music runs about a minute
    // Whole decodes stop here whatever the header says: five minutes of stereo at 48 kHz (110 MB).
    static constexpr int64_t kMaxDecodedSamples = int64_t{300} * 48000 * 2;

    struct Info {
        int sampleRate = 0;
        int channels = 0;
        int64_t frames = 0;
        double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    };
    struct Decoded {
        Info info;
        std::vector<float> samples;  // interleaved, info.channels per frame
    };

    OggVorbisFile();
    ~OggVorbisFile();
    OggVorbisFile(const OggVorbisFile&) = delete;
    OggVorbisFile& operator=(const OggVorbisFile&) = delete;

    bool Open(const std::string& path, std::string* error);
    // The same over bytes in memory, which must outlive the open file; name is for messages.
    bool OpenMemory(const void* data, size_t size, const std::string& name, std::string* error);
    bool isOpen() const { return open_; }
    const Info& info() const { return info_; }
    // Up to maxFrames interleaved frames of native-endian 16-bit samples; 0 at the end or on an error.
    int Read(int16_t* out, int maxFrames);
    bool Rewind();

    // The shape from the first and last pages of an ordinary file (the setup headers are looked at
    // when the file is opened to decode), or else from opening it.
    static std::optional<Info> ReadInfo(const std::string& path, std::string* error);
    static std::optional<Decoded> Decode(const std::string& path, std::string* error);
    static std::optional<Decoded> DecodeMemory(const void* data, size_t size, const std::string& name,
                                               std::string* error);

private:
    bool Opened(int rc, const std::string& name, std::string* error);
    static std::optional<Decoded> DecodeOpen(OggVorbisFile& f, const std::string& name, std::string* error);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Info info_;
    bool open_ = false;
};

}  // namespace engine
