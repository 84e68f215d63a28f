#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Assets.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
    return fs::path(__FILE__).parent_path() / "data";
}

// An asset root of its own, in front of the test data, holding atlases written by the test.
class AtlasBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: ctest runs the tests of this file at the same time.
        root_ =
            fs::path(::testing::TempDir()) /
            ("atlas-bounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "UI" / "Atlas");
        Assets::SetRoots({root_, DataDir()});
        SpriteAtlas::Reset();
    }
    void TearDown() override {
        SpriteAtlas::SetTextureLimit(0);
        SpriteAtlas::Reset();
        Assets::ResetRoots();
        fs::remove_all(root_);
    }
    // The 64x32 test picture under a new name, with the given JSON.
    void WriteAtlas(const std::string& name, const std::string& json) {
        fs::copy_file(DataDir() / "UI" / "Atlas" / "Test.png", root_ / "UI" / "Atlas" / (name + ".png"));
        std::ofstream(root_ / "UI" / "Atlas" / (name + ".json")) << json;
    }
    fs::path root_;
};

// Entries whose sums or values leave int are refused as a whole, never wrapped into the picture.
TEST_F(AtlasBoundsTest, RectanglesThatOverflowOrAreNotWholeNumbersAreRefused) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"sprites": {"a": {"rect": [2147483600, 0, 100, 16]}}})", "\"rect\" lies outside the picture"},
        {R"({"sprites": {"a": {"rect": [0, 2147483647, 16, 2147483647]}}})",
         "\"rect\" lies outside the picture"},
        {R"({"sprites": {"a": {"rect": [0, 0, 3000000000, 16]}}})", "out of range"},
        {R"({"sprites": {"a": {"rect": [-9223372036854775807, 0, 16, 16]}}})", "out of range"},
        {R"({"sprites": {"a": {"rect": [0, 0, 1e30, 16]}}})", "not a whole number"},
        {R"({"sprites": {"a": {"rect": [0, 0, 16, 16], "border": [2147483647, 0, 2147483647, 0]}}})",
         "\"border\" does not fit"},
        {R"({"sprites": {"a": {"rect": [0, 0, 16, 16]}, "b": 7}})", "sprite \"b\" not an object"},
        {R"([1, 2])", "not an object"},
    };
    for (const Case& c : cases) {
        std::map<std::string, SpriteAtlas::Sprite, std::less<>> sprites;
        std::string error;
        EXPECT_FALSE(SpriteAtlas::ReadSprites(c.json, 64, 32, sprites, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << ": " << error;
        EXPECT_TRUE(sprites.empty()) << c.json;
    }
    std::map<std::string, SpriteAtlas::Sprite, std::less<>> sprites;
    std::string error;
    ASSERT_TRUE(SpriteAtlas::ReadSprites(
        R"({"sprites": {"a": {"rect": [48, 16, 16, 16], "border": [1, 2, 3, 4]}}})", 64, 32, sprites, &error))
        << error;
    EXPECT_EQ(sprites["a"].x + sprites["a"].w, 64);
    EXPECT_EQ(sprites["a"].top, 4);
}

// A loaded atlas with an overflowing rectangle is the placeholder and one error line naming its JSON.
TEST_F(AtlasBoundsTest, AnAtlasWithAnOverflowingRectangleIsThePlaceholder) {
    WriteAtlas("Wrapped", R"({"sprites": {"panel": {"rect": [2147483600, 0, 100, 16]}}})");
    LogCapture log;
    const SpriteAtlas& atlas = SpriteAtlas::Find("Wrapped");
    EXPECT_FALSE(atlas.loaded());
    EXPECT_TRUE(atlas.Get("panel").placeholder);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((root_ / "UI" / "Atlas" / "Wrapped.json").string())) << log.lines()[0].text;
}

// A picture larger than the graphics card takes would draw every sprite black: it is refused with one
// line naming the PNG, and a PNG whose header alone claims a huge picture is refused before decoding.
TEST_F(AtlasBoundsTest, APictureLargerThanTheTextureLimitIsThePlaceholder) {
    WriteAtlas("Wide", R"({"sprites": {"panel": {"rect": [0, 0, 32, 32]}}})");
    SpriteAtlas::SetTextureLimit(32);
    {
        LogCapture log;
        EXPECT_TRUE(SpriteAtlas::Find("Wide").Get("panel").placeholder);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains((root_ / "UI" / "Atlas" / "Wide.png").string() +
                                 ": 64x32 pixels, larger than the 32"))
            << log.lines()[0].text;
    }
    SpriteAtlas::SetTextureLimit(0);
    SpriteAtlas::Reset();
    EXPECT_FALSE(SpriteAtlas::Find("Wide").Get("panel").placeholder) << "fits the default limit";

    // Signature and an IHDR chunk claiming 100000 x 100000 pixels, and nothing after it.
    const unsigned char header[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                    13,   'I',  'H', 'D', 'R',  0,    0x01, 0x86, 0xa0, 0, 0x01,
                                    0x86, 0xa0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    std::ofstream(root_ / "UI" / "Atlas" / "Huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    std::ofstream(root_ / "UI" / "Atlas" / "Huge.json") << R"({"sprites": {}})";
    LogCapture log;
    EXPECT_TRUE(SpriteAtlas::Find("Huge").Get("panel").placeholder);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Huge.png: 100000x100000 pixels, larger than")) << log.lines()[0].text;
}

}  // namespace
