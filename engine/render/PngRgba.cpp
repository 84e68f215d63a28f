// The browser build has no libdeflate; its atlas goes through the general decoder.
#ifndef __EMSCRIPTEN__
#include "engine/render/PngRgba.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A side within this bound keeps a row at 65536 bytes or less, so the casts to int and the size
// sums in Shape and Decode cannot overflow.
constexpr int kMaxSide = 16384;

// Reads through unsigned char, since a plain char of 0x80 or more may be negative and would spread
// its sign over the higher bytes. The caller makes sure that four bytes are there.
uint32_t Be32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]);
}

// Both views point into the file's bytes, so a chunk is good only while those live. They may be
// filled even when `sound` is false, after a checksum mismatch.
struct Chunk {
    std::string_view type, body;
    bool sound = false;  // whole inside the file, with a good checksum
};

// `at` must not lie past the end, or the subtraction wraps round. The 12 bytes are length, type
// and checksum, four each, around the body.
Chunk ChunkAt(std::string_view bytes, size_t at) {
    Chunk c;
    if (bytes.size() - at < 12) return c;
    const uint32_t length = Be32(bytes.data() + at);
    if (length > bytes.size() - at - 12) return c;
    c.type = bytes.substr(at + 4, 4);
    c.body = bytes.substr(at + 8, length);
    // The checksum covers the type and the body but not the length, hence the start at + 4 and the
    // four extra bytes.
    const uint32_t crc = static_cast<uint32_t>(libdeflate_crc32(0, bytes.data() + at + 4, length + 4));
    c.sound = crc == Be32(bytes.data() + at + 8 + length);
    return c;
}

// Picks whichever of left, above and upper left is nearest to a + b - c; ties go to left, then
// above. For 10, 20 and 12 the target is 18, the distances are 8, 2 and 6, and 20 wins.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prior` is the row above, already undone (zeros for the first).
bool Unfilter(int filter, uint8_t* row, const uint8_t* prior, size_t n) {
    // Bytes in a pixel: the left neighbour is the same channel one pixel back.
    constexpr size_t bpp = 4;
    switch (filter) {
        case 0:
            return true;
        case 1:
            // Must run left to right, as each byte adds one that is already undone. The first
            // pixel has no left neighbour and stays as it is.
            for (size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i] / 2);
            // The sum below is taken in int before halving, so 255 and 255 average to 255 instead
            // of wrapping.
            for (size_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + prior[i]) / 2);
            return true;
        case 4:
            // With left and upper left both zero, the Paeth choice always comes down to the byte
            // above.
            for (size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            for (size_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<PngRgba::Size> PngRgba::Shape(std::string_view bytes) {
    // The signature, then a header chunk of 12 + 13 bytes.
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    const Chunk header = ChunkAt(bytes, 8);
    if (!header.sound || header.type != "IHDR" || header.body.size() != 13) return std::nullopt;
    const uint32_t w = Be32(header.body.data()), h = Be32(header.body.data() + 4);
    const auto* rest = reinterpret_cast<const unsigned char*>(header.body.data() + 8);
    // Bit depth 8, colour type 6 (RGBA), deflate, adaptive filters, no interlacing.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || rest[0] != 8 || rest[1] != 6 || rest[2] != 0 ||
        rest[3] != 0 || rest[4] != 0)
        return std::nullopt;
    // Deflate packs at most about 1032 bytes into one, so a size the file could not hold is damage: refused
    // here rather than making room for gigabytes of rows.
    constexpr uint64_t kMostInflation = 1100;
    // Counts one filter byte per row and works in 64 bits. A 16384 by 16384 picture needs
    // 1,073,758,208 bytes, so a file under about 976 KB is refused.
    if ((static_cast<uint64_t>(w) * 4 + 1) * h > static_cast<uint64_t>(bytes.size()) * kMostInflation)
        return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

// `out` needs `pitch` bytes per row, with `pitch` no less than four times the width. It is
// untouched by a failure before the row loop, but an unknown filter leaves the earlier rows
// written.
bool PngRgba::Decode(std::string_view bytes, uint8_t* out, int pitch, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    const auto size = Shape(bytes);
    if (!size) return fail("not an 8-bit RGBA picture without interlacing");
    // The compressed rows: every IDAT chunk, in order, joined.
    std::string compressed;
    bool ended = false;
    for (size_t at = 8; at < bytes.size() && !ended;) {
        const Chunk c = ChunkAt(bytes, at);
        if (!c.sound) return fail("a damaged chunk (cut short or a bad checksum)");
        if (c.type == "IDAT") compressed.append(c.body);
        ended = c.type == "IEND";
        // A sound chunk lies whole inside the file, so `at` never passes the end, as ChunkAt
        // requires.
        at += 12 + c.body.size();
    }
    if (!ended) return fail("it ends before its last chunk");
    const size_t rowBytes = static_cast<size_t>(size->width) * 4;
    const size_t rows = static_cast<size_t>(size->height);
    // Each row is led by its filter byte: 2 by 3 pixels take (8 + 1) * 3 = 27 bytes.
    std::vector<uint8_t> filtered((rowBytes + 1) * rows);
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) return fail("out of memory");
    // Exactly the rows' bytes, or the data is damaged.
    if (libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), filtered.data(),
                                   filtered.size(), nullptr) != LIBDEFLATE_SUCCESS)
        return fail("its compressed data is damaged or the wrong length");
    std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prior = zeros.data();
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = out + y * static_cast<size_t>(pitch);
        const uint8_t* in = filtered.data() + y * (rowBytes + 1);
        std::memcpy(row, in + 1, rowBytes);
        if (!Unfilter(in[0], row, prior, rowBytes)) return fail("a row has an unknown filter");
        // The next row is undone against this one in `out` itself, so the rows must go top to
        // bottom and the buffer must be readable.
        prior = row;
    }
    return true;
}

}  // namespace engine
#endif
