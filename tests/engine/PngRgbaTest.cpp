// The atlas's own PNG decoder gives the general decoder's pixels, and refuses a damaged file.
#include <SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PngRgba.h"

namespace {

// Checks engine::PngRgba against the real UI atlas. One test decodes the file and compares it row
// by row with what SDL_image makes of it; the other alters copies of the same bytes and expects a
// refusal. ReadAtlas gives an empty string when the file cannot be opened, so both tests check the
// size before using the bytes. Shape comes before Decode because its width and height size the
// output buffer.
std::string ReadAtlas() {
    std::ifstream in(std::string(DESKRAID_SOURCE_ASSETS) + "/UI/Atlas/UI.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngRgbaTest, TheAtlasDecodesToTheGeneralDecodersPixels) {
    const std::string bytes = ReadAtlas();
    ASSERT_FALSE(bytes.empty());
    const auto size = engine::PngRgba::Shape(bytes);
    ASSERT_TRUE(size) << "the atlas is 8-bit RGBA without interlacing";
    // A pitch wider than the row, as a surface may have.
    const int pitch = size->width * 4 + 16;
    // The 0xcd fill makes pixels the decoder never wrote show up as a mismatch instead of passing
    // for transparent black.
    std::vector<uint8_t> ours(static_cast<size_t>(pitch) * static_cast<size_t>(size->height), 0xcd);
    std::string error;
    ASSERT_TRUE(engine::PngRgba::Decode(bytes, ours.data(), pitch, &error)) << error;

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to SDL_image, which closes it even when loading fails.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the byte order R, G, B, A on any machine, which memcmp needs.
    SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->w, size->width);
    ASSERT_EQ(theirs->h, size->height);
    int differing = 0;
    for (int y = 0; y < size->height; ++y)
        differing +=
            std::memcmp(ours.data() + static_cast<size_t>(y) * pitch,
                        static_cast<const uint8_t*>(theirs->pixels) + static_cast<size_t>(y) * theirs->pitch,
                        static_cast<size_t>(size->width) * 4) != 0;
    SDL_FreeSurface(theirs);
    EXPECT_EQ(differing, 0) << "rows differ";
}

TEST(PngRgbaTest, ADamagedFileIsRefusedWithTheReason) {
    const std::string good = ReadAtlas();
    ASSERT_GT(good.size(), 1000u);
    const auto size = engine::PngRgba::Shape(good);
    ASSERT_TRUE(size);
    std::vector<uint8_t> out(static_cast<size_t>(size->width) * 4 * static_cast<size_t>(size->height));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "damaged chunk"},
        {"a changed byte", flipped, "checksum"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::PngRgba::Decode(c.bytes, out.data(), size->width * 4, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Not this kind of PNG at all: left to the general decoder.
    EXPECT_FALSE(engine::PngRgba::Shape("not a picture"));
    std::string grey = good;
    // Offset 25: 8 signature bytes, 8 for the chunk's length and type, then byte 9 of the header
    // data.
    grey[8 + 8 + 9] = 0;  // colour type: grey
    EXPECT_FALSE(engine::PngRgba::Shape(grey));
    // A header claiming 16384 x 16384 (1 GiB of pixels) in a file that could never hold them.
    std::string huge = good.substr(0, 8 + 8 + 13 + 4);
    // Width sits at 16 and height at 20, big-endian, so 00 00 40 00 reads as 16384.
    for (int at : {16, 20}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x40, huge[at + 3] = 0;
    }
    // A chunk's CRC covers its type and data, 4 + 13 = 17 bytes from offset 12. It is recomputed
    // so that a stale checksum cannot be the cause of the refusal.
    const uint32_t crc = static_cast<uint32_t>(libdeflate_crc32(0, huge.data() + 12, 17));
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    huge += good.substr(good.size() - 12);  // its end
    EXPECT_FALSE(engine::PngRgba::Shape(huge));
}

}  // namespace
