#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decodes the common kind of PNG, 8-bit RGBA and not interlaced (what the atlas generator writes),
// straight into `out` (width * 4 bytes a row, rows apart by `pitch`), in a third of the time the
// general decoder takes for the 2048 x 2048 atlas. `Shape` reads the size first so the caller can
// provide the pixels:
//
//     if (auto size = PngRgba::Shape(bytes)) { /* make room */ PngRgba::Decode(bytes, pixels, pitch, &why); }
//
// Shape is empty for any other kind of PNG, which the general decoder is for. Decode refuses a damaged
// file (a checksum, a filter byte or the compressed data) with the reason.
class PngRgba {
public:
    struct Size {
        int width = 0, height = 0;
    };
    static std::optional<Size> Shape(std::string_view bytes);
    static bool Decode(std::string_view bytes, uint8_t* out, int pitch, std::string* error);
};

}  // namespace engine
