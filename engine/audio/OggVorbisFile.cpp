#include "engine/audio/OggVorbisFile.h"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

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

// The checksum of an Ogg page (polynomial 0x04c11db7, no reflection), its own field counted as zero.
uint32_t PageCrc(const unsigned char* page, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct PageHeader {
    unsigned char flags = 0;
    int64_t granule = 0;
    uint32_t serial = 0;
    size_t body = 0, size = 0;  // where the body starts, and the whole page's length
};

// The page starting at `at` when it lies whole inside `bytes` (with a good checksum, if asked).
std::optional<PageHeader> PageAt(std::string_view bytes, size_t at, bool checked) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const size_t left = bytes.size() - at;
    if (left < 27 || std::memcmp(b, "OggS", 4) != 0 || b[4] != 0) return std::nullopt;
    PageHeader h;
    h.flags = b[5];
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | b[6 + i];
    h.granule = static_cast<int64_t>(granule);
    h.serial = Le32(b + 14);
    const size_t segments = b[26];
    if (left < 27 + segments) return std::nullopt;
    size_t length = 0;
    for (size_t i = 0; i < segments; ++i) length += b[27 + i];
    h.body = 27 + segments;
    h.size = h.body + length;
    if (left < h.size || (checked && PageCrc(b, h.size) != Le32(b + 22))) return std::nullopt;
    return h;
}

// The shape of an ordinary file from its page headers, without the setup headers or the decoder: what
// a clip needs at start, for 49 of them. Anything out of the ordinary (a bad checksum on the first or
// last page, a second stream, pages that do not run on to the end, a shape outside the limits) gets no
// answer here, and the decoder opens the file instead, with its own error messages. The length is the
// last granule position: a stream starting at a later granule (cut from a live recording) would count
// its missing start; no encoder writes a clip so.
std::optional<OggVorbisFile::Info> QuickInfo(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size > 0 && size <= (long{64} << 20) && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<size_t>(size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);

    const auto first = PageAt(bytes, 0, true);
    // The identification packet alone on a first page: type 1, "vorbis", version 0, channels, rate.
    if (!first || !(first->flags & 0x02) || first->size - first->body != 30) return std::nullopt;
    const auto* id = reinterpret_cast<const unsigned char*>(bytes.data()) + first->body;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || Le32(id + 7) != 0) return std::nullopt;
    OggVorbisFile::Info info;
    info.channels = id[11];
    info.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(id + 12), 0x7fffffffu));

    // One stream from the first page to the last, which ends it and the file; the granule position
    // of the last is the length.
    std::optional<PageHeader> last;
    for (size_t at = first->size; at < bytes.size();) {
        auto page = PageAt(bytes, at, false);
        if (!page || page->serial != first->serial || (page->flags & 0x02)) return std::nullopt;
        if (at + page->size == bytes.size() && !PageAt(bytes, at, true)) return std::nullopt;
        at += page->size;
        last = page;
    }
    if (!last || !(last->flags & 0x04) || last->granule <= 0) return std::nullopt;
    info.frames = last->granule;
    if (info.sampleRate < OggVorbisFile::kMinRate || info.sampleRate > OggVorbisFile::kMaxRate ||
        info.channels < 1 || info.channels > OggVorbisFile::kMaxChannels ||
        info.seconds() > OggVorbisFile::kMaxSeconds)
        return std::nullopt;
    return info;
}

}  // namespace

struct OggVorbisFile::Impl {
    OggVorbis_File vf{};
    MemorySource memory;
};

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
    // The setup headers are checked when the clip is decoded, by Open.
    if (auto info = QuickInfo(path)) return info;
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
