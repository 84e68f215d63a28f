// The sound file reader from memory: the Ogg pages, the Vorbis headers and their limits on rate,
// channels and length, the whole-clip decode and the block reads a streamed clip makes. An even first
// byte makes the page checksums good again after mutation, so changes reach the headers and the
// decoder instead of being skipped as damaged pages.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisFile.h"
#include "fuzz/FuzzSetup.h"
#include "tests/OggPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size < 1) return 0;
    std::string bytes(fuzz::Text(data + 1, size - 1));
    if (data[0] % 2 == 0) testogg::OggPages(bytes).Seal(bytes);
    std::string error;
    auto whole = engine::OggVorbisFile::DecodeMemory(bytes.data(), bytes.size(), "fuzz.ogg", &error);
    (void)whole;
    engine::OggVorbisFile file;
    if (file.OpenMemory(bytes.data(), bytes.size(), "fuzz.ogg", &error)) {
        std::vector<int16_t> block(static_cast<size_t>(1024 * file.info().channels));
        // Through to the end and once round again, as a looped stream goes.
        for (int pass = 0; pass < 2; ++pass) {
            while (file.Read(block.data(), 1024) > 0) {
            }
            if (!file.Rewind()) break;
        }
    }
    return 0;
}
