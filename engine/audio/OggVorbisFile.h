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
class OggVorbisFile {
public:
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
    bool isOpen() const { return open_; }
    const Info& info() const { return info_; }
    // Up to maxFrames interleaved frames of native-endian 16-bit samples; 0 at the end or on an error.
    int Read(int16_t* out, int maxFrames);
    bool Rewind();

    static std::optional<Info> ReadInfo(const std::string& path, std::string* error);
    static std::optional<Decoded> Decode(const std::string& path, std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Info info_;
    bool open_ = false;
};

}  // namespace engine
