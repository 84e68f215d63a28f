/*
 * Wraps libvorbisfile. Open fills info_ and sets open_, which Read, Rewind and the destructor test
 * before they touch the decoder. The static ReadInfo and Decode work on a local object, so the
 * file is closed on each return path. Read yields 16-bit blocks for playing, while Decode collects
 * the whole file as floats and refuses one that proves shorter than its stated length.
 */
#include "engine/audio/OggVorbisFile.h"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstdio>

namespace engine {

struct OggVorbisFile::Impl {
    OggVorbis_File vf{};
};

namespace {
const char* Describe(int code) {
    switch (code) {
        case OV_EREAD:
            return "it could not be read";
        case OV_ENOTVORBIS:
            return "it is not Ogg Vorbis";
        case OV_EVERSION:
            return "its Vorbis version is not supported";
        case OV_EBADHEADER:
            return "its Vorbis header is damaged";
        case OV_EFAULT:
            return "the decoder failed";
        default:
            return "it is damaged";
    }
}
}  // namespace

OggVorbisFile::OggVorbisFile() = default;

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
// ov_clear also closes the FILE.
OggVorbisFile::~OggVorbisFile() {
    if (open_) ov_clear(&impl_->vf);
}

bool OggVorbisFile::Open(const std::string& path, std::string* error) {
    if (open_) {
        ov_clear(&impl_->vf);
        open_ = false;
    }
    auto fail = [&](std::string why) {
        if (error) *error = fmt::format("sound file {}: {}", path, why);
        return false;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return fail("it cannot be opened");
    if (!impl_) impl_ = std::make_unique<Impl>();
    // The decoder owns the FILE once it opens; on failure it is still ours to close.
    if (int rc = ov_open_callbacks(file, &impl_->vf, nullptr, 0, OV_CALLBACKS_DEFAULT); rc < 0) {
        std::fclose(file);
        return fail(Describe(rc));
    }
    open_ = true;
    const vorbis_info* vi = ov_info(&impl_->vf, -1);
    // Negative when the length cannot be told, as for a stream that cannot seek.
    const ogg_int64_t total = ov_pcm_total(&impl_->vf, -1);
    if (!vi || vi->channels <= 0 || vi->rate <= 0 || total < 0) {
        ov_clear(&impl_->vf);
        open_ = false;
        return fail("its stream has no usable length or format");
    }
    info_ = Info{static_cast<int>(vi->rate), vi->channels, static_cast<int64_t>(total)};
    return true;
}

int OggVorbisFile::Read(int16_t* out, int maxFrames) {
    if (!open_ || maxFrames <= 0) return 0;
    const int frameBytes = 2 * info_.channels;
    char* dst = reinterpret_cast<char*>(out);
    int want = maxFrames * frameBytes;
    int got = 0;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    int holes = 0;
    // ov_read may return far less than asked, so the loop runs until the block is full. For 2048
    // stereo frames, frameBytes is 4 and want is 8192.
    while (got < want) {
        int section = 0;
        long n = ov_read(&impl_->vf, dst + got, want - got, bigEndian, 2, 1, &section);
        // Seven gaps are skipped per call. The eighth fails this test and, being negative, ends
        // the loop; what was read before it is still returned.
        if (n == OV_HOLE && ++holes < 8) continue;  // a gap in the data; carry on after it
        if (n <= 0) break;
        got += static_cast<int>(n);
    }
    return got / frameBytes;
}

bool OggVorbisFile::Rewind() {
    return open_ && ov_pcm_seek(&impl_->vf, 0) == 0;
}

std::optional<OggVorbisFile::Info> OggVorbisFile::ReadInfo(const std::string& path, std::string* error) {
    OggVorbisFile f;
    if (!f.Open(path, error)) return std::nullopt;
    return f.info();
}

std::optional<OggVorbisFile::Decoded> OggVorbisFile::Decode(const std::string& path, std::string* error) {
    OggVorbisFile f;
    if (!f.Open(path, error)) return std::nullopt;
    Decoded d;
    d.info = f.info();
    d.samples.reserve(static_cast<size_t>(d.info.frames * d.info.channels));
    // Float output, so a sample beyond full scale shows as such instead of being clipped.
    int holes = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // pcm points to one array per channel inside the decoder, valid only until the next call,
        // so the samples are interleaved into d at once.
        long n = ov_read_float(&f.impl_->vf, &pcm, 4096, &section);
        if (n == OV_HOLE && ++holes < 8) continue;
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.info.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
    // One second of stereo at 44100 Hz must give 88200 samples; fewer means that decoding stopped
    // before the length Open found.
    if (static_cast<int64_t>(d.samples.size()) < d.info.frames * d.info.channels) {
        if (error) *error = fmt::format("sound file {}: it ends early (damaged data)", path);
        return std::nullopt;
    }
    return d;
}

}  // namespace engine
