#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/OggVorbisFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "game/audio/SoundLibrary.h"
#include "tests/OggPages.h"

namespace game {
namespace {

using engine::OggVorbisFile;

std::string BuiltClip(const std::string& name) {
    auto path = engine::Assets::Locate(SoundLibrary::FileOf(name));
    EXPECT_TRUE(path) << name << " was not built";
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A few header bytes of a real clip changed, checksums made good again: each claim is refused before
// anything is decoded, with the file named, and the game plays the stand-in tone with one error line.
TEST(ClipBounds, AClipWhoseHeaderClaimsAnUnplayableShapeIsAStandInTone) {
    struct Case {
        const char* what;
        const char* reason;  // in the error
        std::function<void(std::string&, const testogg::OggPages&)> change;
    };
    // The identification packet: type, "vorbis", version (4), channels (1), rate (4).
    const Case cases[] = {
        {"1 Hz", "sample rate of 1 Hz",
         [](std::string& s, const testogg::OggPages& p) { testogg::Put32(s, p.at[0].body + 12, 1); }},
        {"2^31 Hz", "sample rate",
         [](std::string& s, const testogg::OggPages& p) {
             testogg::Put32(s, p.at[0].body + 12, 0x80000000u);
         }},
        {"255 channels", "255 channels",
         [](std::string& s, const testogg::OggPages& p) { s[p.at[0].body + 11] = static_cast<char>(255); }},
        // The last page's granule position is the clip's length in frames.
        {"days long", "seconds",
         [](std::string& s, const testogg::OggPages& p) {
             testogg::Put64(s, p.at.back().start + 6, uint64_t{1} << 40);
         }},
    };
    const std::string original = BuiltClip("AllClear");
    ASSERT_FALSE(original.empty());
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hostile-sound-assets";
    for (const Case& c : cases) {
        std::string bytes = original;
        const testogg::OggPages pages(bytes);
        ASSERT_GE(pages.at.size(), 4u) << "two headers and more than one page of sound";
        c.change(bytes, pages);
        pages.Seal(bytes);

        std::string error;
        EXPECT_FALSE(OggVorbisFile::DecodeMemory(bytes.data(), bytes.size(), "AllClear.ogg", &error))
            << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;

        engine::FrameLoop::ResetWorld();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Sound");
        std::ofstream(dir / "Sound" / "AllClear.ogg", std::ios::binary) << bytes;
        engine::Assets::SetRoots({dir, DESKRAID_BUILD_ASSETS});
        engine::LogCapture log;
        engine::AudioClipPtr clip = SoundLibrary::Find("AllClear");
        ASSERT_TRUE(clip) << c.what;
        EXPECT_TRUE(clip->path.empty() && clip->hasSamples()) << c.what << ": a stand-in tone";
        EXPECT_LT(clip->length, 1.0f) << c.what;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains((dir / "Sound" / "AllClear.ogg").string()))
            << c.what << ": " << log.lines()[0].text;
        EXPECT_TRUE(log.Contains("tone")) << c.what;
    }
    engine::Assets::ResetRoots();
    engine::FrameLoop::ResetWorld();
    std::filesystem::remove_all(dir);
}

// The memory reader reads what the file reader reads, so the fuzzed path is the one the game takes.
TEST(ClipBounds, AClipDecodesTheSameFromMemoryAsFromItsFile) {
    const std::string bytes = BuiltClip("Click");
    auto path = engine::Assets::Locate(SoundLibrary::FileOf("Click"));
    ASSERT_TRUE(path);
    std::string error;
    auto fromFile = OggVorbisFile::Decode(path->string(), &error);
    ASSERT_TRUE(fromFile) << error;
    auto fromMemory = OggVorbisFile::DecodeMemory(bytes.data(), bytes.size(), "Click.ogg", &error);
    ASSERT_TRUE(fromMemory) << error;
    EXPECT_EQ(fromMemory->info.frames, fromFile->info.frames);
    EXPECT_EQ(fromMemory->samples, fromFile->samples);
    EXPECT_FALSE(OggVorbisFile::DecodeMemory(bytes.data(), 20, "cut.ogg", &error));
    EXPECT_NE(error.find("cut.ogg"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
