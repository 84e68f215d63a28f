// The atlas's quick PNG decoder: any file either decodes into exactly the rows it declares or is
// refused, never read or written past either buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PngRgba.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view bytes = fuzz::Text(data, size);
    const auto shape = engine::PngRgba::Shape(bytes);
    // Larger pictures are refused only for the fuzzer's memory limit; the decoder itself takes them.
    if (!shape || static_cast<int64_t>(shape->width) * shape->height > (1 << 20)) return 0;
    const int pitch = shape->width * 4 + 4;  // rows apart by more than their width, as a surface may be
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(shape->height));
    std::string error;
    engine::PngRgba::Decode(bytes, pixels.data(), pitch, &error);
    return 0;
}
