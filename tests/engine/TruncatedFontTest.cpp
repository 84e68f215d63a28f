#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/Assets.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A font file cut short still opens in the font library, and every glyph beyond the cut draws nothing.
// It is refused as damaged with one line naming the file, and its labels are drawn with the fallback.
TEST(TruncatedFont, AFontCutShortIsRefusedAndTheFallbackDrawsItsLabels) {
    const fs::path whole = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    if (!fs::exists(whole)) GTEST_SKIP() << whole << " is not installed";
    const fs::path root = fs::path(::testing::TempDir()) / "truncated-font";
    fs::remove_all(root);
    fs::create_directories(root / "Fonts");
    fs::create_directories(root / "Settings");
    const std::string bytes = Bytes(whole);
    const fs::path cut = root / "Fonts" / "Cut.ttf";
    // Past the glyph index and into the outlines: the font's own tables say it is longer.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 8);
    std::ofstream(root / "Settings" / "fonts.json")
        << R"({"fonts": {"Cut": {"file": "Fonts/Cut.ttf"}}, "fallback": {"match": "Noto Sans:style=Bold"}})";
    Assets::SetRoots({root});
    FontLibrary::Get().Reset();

    LogCapture log;
    Font* font = FontLibrary::Get().Find("Cut", 24);
    ASSERT_TRUE(font);
    EXPECT_NE(font->file(), cut.string());
    EXPECT_GT(font->Bounds('A').w, 0) << "the fallback draws";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(cut.string())) << log.lines()[0].text;
    EXPECT_EQ(FontLibrary::Get().Find("Cut", 30)->file(), font->file()) << "said once, for every size";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    FontLibrary::Get().Reset();
    Assets::ResetRoots();
    fs::remove_all(root);
}

}  // namespace
