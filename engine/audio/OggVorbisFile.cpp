#include "engine/audio/OggVorbisFile.h"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "engine/audio/VorbisSetupCheck.h"

namespace engine {

namespace {

// The bytes of a file opened from memory, and where the decoder reads next.
struct MemorySource {
    const unsigned char* data = nullptr;
    size_t size = 0, at = 0;
};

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
size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (m->size - m->at) / size);
    std::memcpy(out, m->data + m->at, n * size);
    m->at += n * size;
    return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(m->at);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(m->size);
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base || offset > static_cast<ogg_int64_t>(m->size) - base) return -1;
    m->at = static_cast<size_t>(base + offset);
    return 0;
}

long MemoryTell(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->at);
}

// The setup headers checked before the decoder sees them (see VorbisSetupCheck); the file is read
// from its start (up to a bound far above any clip) and left where it was.
bool SetupLooksSound(std::FILE* file, const std::string& path, std::string* error) {
    // A file is looked at once per run (clips are opened for their length, decoded, and streamed
    // again), or again once it changed on disk.
    static std::mutex lock;
    static std::set<std::string> sound;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto written = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
    const std::string seen = ec ? std::string() : fmt::format("{}|{}|{}", path, size, written);
    if (!seen.empty()) {
        std::lock_guard<std::mutex> guard(lock);
        if (sound.count(seen)) return true;
    }
    constexpr size_t kMaxScan = size_t{64} << 20;
    std::string bytes;
    char buffer[1 << 16];
    size_t got = 0;
    while (bytes.size() < kMaxScan && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::rewind(file);
    if (auto why = VorbisSetupProblem(bytes)) {
        if (error) *error = fmt::format("sound file {}: {}", path, *why);
        return false;
    }
    if (!seen.empty()) {
        std::lock_guard<std::mutex> guard(lock);
        sound.insert(seen);
    }
    return true;
}

}  // namespace

struct OggVorbisFile::Impl {
    OggVorbis_File vf{};
    MemorySource memory;
};

OggVorbisFile::OggVorbisFile() = default;

OggVorbisFile::~OggVorbisFile() {
    if (open_) ov_clear(&impl_->vf);
}

bool OggVorbisFile::Open(const std::string& path, std::string* error) {
    if (open_) {
        ov_clear(&impl_->vf);
        open_ = false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = fmt::format("sound file {}: it cannot be opened", path);
        return false;
    }
    if (!SetupLooksSound(file, path, error)) {
        std::fclose(file);
        return false;
    }
    if (!impl_) impl_ = std::make_unique<Impl>();
    // The decoder owns the FILE once it opens; on failure it is still ours to close.
    const int rc = ov_open_callbacks(file, &impl_->vf, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (rc < 0) std::fclose(file);
    return Opened(rc, path, error);
}

bool OggVorbisFile::OpenMemory(const void* data, size_t size, const std::string& name, std::string* error) {
    if (open_) {
        ov_clear(&impl_->vf);
        open_ = false;
    }
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->memory = {static_cast<const unsigned char*>(data), data ? size : 0, 0};
    if (data) {
        if (auto why = VorbisSetupProblem({static_cast<const char*>(data), size})) {
            if (error) *error = fmt::format("sound file {}: {}", name, *why);
            return false;
        }
    }
    const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    return Opened(ov_open_callbacks(&impl_->memory, &impl_->vf, nullptr, 0, callbacks), name, error);
}

bool OggVorbisFile::Opened(int rc, const std::string& name, std::string* error) {
    auto fail = [&](std::string why) {
        if (open_) ov_clear(&impl_->vf);
        open_ = false;
        if (error) *error = fmt::format("sound file {}: {}", name, why);
        return false;
    };
    if (rc < 0) return fail(Describe(rc));
    open_ = true;
    const vorbis_info* vi = ov_info(&impl_->vf, -1);
    const ogg_int64_t total = ov_pcm_total(&impl_->vf, -1);
    if (!vi || vi->channels <= 0 || vi->rate <= 0 || total < 0)
        return fail("its stream has no usable length or format");
    if (vi->rate < kMinRate || vi->rate > kMaxRate)
        return fail(
            fmt::format("its sample rate of {} Hz is outside {} to {} Hz", vi->rate, kMinRate, kMaxRate));
    if (vi->channels > kMaxChannels)
        return fail(fmt::format("it has {} channels; only mono and stereo play", vi->channels));
    // Every link of a chained file must have the same shape, or the frame count means nothing.
    for (int link = 0; link < ov_streams(&impl_->vf); ++link) {
        const vorbis_info* li = ov_info(&impl_->vf, link);
        if (!li || li->rate != vi->rate || li->channels != vi->channels)
            return fail("its chained streams differ in rate or channels");
    }
    const double seconds = static_cast<double>(total) / static_cast<double>(vi->rate);
    if (seconds > kMaxSeconds)
        return fail(fmt::format("it claims {:.0f} seconds, more than the {:.0f} a clip may last", seconds,
                                kMaxSeconds));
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
    while (got < want) {
        int section = 0;
        long n = ov_read(&impl_->vf, dst + got, want - got, bigEndian, 2, 1, &section);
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
    return DecodeOpen(f, path, error);
}

std::optional<OggVorbisFile::Decoded> OggVorbisFile::DecodeMemory(const void* data, size_t size,
                                                                  const std::string& name,
                                                                  std::string* error) {
    OggVorbisFile f;
    if (!f.OpenMemory(data, size, name, error)) return std::nullopt;
    return DecodeOpen(f, name, error);
}

std::optional<OggVorbisFile::Decoded> OggVorbisFile::DecodeOpen(OggVorbisFile& f, const std::string& name,
                                                                std::string* error) {
    Decoded d;
    d.info = f.info();
    const int64_t expected = d.info.frames * d.info.channels;
    if (expected > kMaxDecodedSamples) {
        if (error) *error = fmt::format("sound file {}: it is too long to hold whole", name);
        return std::nullopt;
    }
    d.samples.reserve(static_cast<size_t>(expected));
    // Float output, so a sample beyond full scale shows as such instead of being clipped.
    int holes = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&f.impl_->vf, &pcm, 4096, &section);
        if (n == OV_HOLE && ++holes < 8) continue;
        if (n <= 0) break;
        // The header's length bounds what is kept; a stream running on past it is damaged.
        if (static_cast<int64_t>(d.samples.size()) + n * d.info.channels > expected) {
            if (error)
                *error = fmt::format("sound file {}: it runs on past its stated length (damaged data)", name);
            return std::nullopt;
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < d.info.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
    if (static_cast<int64_t>(d.samples.size()) < expected) {
        if (error) *error = fmt::format("sound file {}: it ends early (damaged data)", name);
        return std::nullopt;
    }
    return d;
}

}  // namespace engine
