// The code tables of a sound file's setup header are checked before the system's decoder sees them: a
// table that is no complete prefix code (a fuzzed file of four changed bytes made the decoder divide
// by zero) is refused, and every clip the build makes passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisFile.h"
#include "engine/audio/VorbisSetupCheck.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bits least significant first, the way the format packs them.
class BitWriter {
public:
    void Put(uint32_t value, int n) {
        for (int k = 0; k < n; ++k, ++at_) {
            if (at_ % 8 == 0) bytes_.push_back(0);
            if ((value >> k) & 1u) bytes_.back() = static_cast<char>(bytes_.back() | (1 << (at_ % 8)));
        }
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    size_t at_ = 0;
};

// One Ogg page holding a setup packet with one code table of these code lengths (0: entry unused).
std::string SetupPage(const std::vector<int>& lengths) {
    BitWriter w;
    w.Put(0, 8);  // one code table
    w.Put(0x564342, 24);
    w.Put(1, 16);  // dimension
    w.Put(static_cast<uint32_t>(lengths.size()), 24);
    w.Put(0, 1);  // not ordered
    w.Put(1, 1);  // sparse
    for (int length : lengths) {
        w.Put(length > 0, 1);
        if (length > 0) w.Put(static_cast<uint32_t>(length - 1), 5);
    }
    w.Put(0, 4);  // no lookup
    const std::string packet = "\x05vorbis" + w.bytes();
    std::string page = "OggS";
    page += std::string(22, '\0');
    page += static_cast<char>(1);  // one segment
    page += static_cast<char>(packet.size());
    return page + packet;
}

TEST(VorbisSetupCheckTest, OnlyCompletePrefixCodesPass) {
    struct Case {
        const char* what;
        std::vector<int> lengths;
        bool refused;
    } cases[] = {
        {"two halves", {1, 1}, false},
        {"a half and two quarters", {1, 2, 2}, false},
        {"unused entries around a full code", {0, 2, 1, 0, 2}, false},
        {"one entry of any length", {5}, false},
        {"a quarter of the code space missing", {1, 2}, true},
        {"more than the code space", {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = engine::VorbisSetupProblem(SetupPage(c.lengths));
        EXPECT_EQ(problem.has_value(), c.refused) << problem.value_or("");
        if (problem) {
            EXPECT_NE(problem->find("code table 0"), std::string::npos) << *problem;
        }
    }
}

// The file the fuzzer found (a built clip with four bytes of a code table changed and its checksums
// made good) is refused by name, from memory and from disk, before the decoder can divide by zero.
TEST(VorbisSetupCheckTest, TheFuzzedFileIsRefusedBeforeDecoding) {
    const fs::path path = fs::path(__FILE__).parent_path() / "data" / "underfull-code-table.ogg";
    const std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 4000u);
    std::string error;
    EXPECT_FALSE(engine::OggVorbisFile::DecodeMemory(bytes.data(), bytes.size(), "fuzzed.ogg", &error));
    EXPECT_NE(error.find("fuzzed.ogg"), std::string::npos) << error;
    EXPECT_NE(error.find("not a complete prefix code"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(engine::OggVorbisFile::Decode(path.string(), &error));
    EXPECT_NE(error.find("not a complete prefix code"), std::string::npos) << error;
}

TEST(VorbisSetupCheckTest, EveryBuiltClipPasses) {
    const fs::path sounds = fs::path(DESKRAID_TEST_BINARY_DIR) / "assets" / "Sound";
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(sounds)) {
        if (entry.path().extension() != ".ogg") continue;
        ++clips;
        const auto problem = engine::VorbisSetupProblem(ReadFile(entry.path()));
        EXPECT_FALSE(problem) << entry.path().filename() << ": " << *problem;
    }
    EXPECT_GT(clips, 40);
}

}  // namespace
