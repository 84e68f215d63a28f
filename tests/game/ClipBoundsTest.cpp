#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

std::string SoundPath(const std::string& name) {
    auto path = engine::Assets::Locate(SoundLibrary::FileOf(name));
    return path ? path->string() : std::string();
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

// A clip's shape comes from its first and last pages at start, without the setup headers: for every
// built clip it is the shape the decoder finds. A chained file (a second stream after the first)
// gets its shape from the decoder, which adds up its links.
TEST(ClipBounds, TheShapeReadAtStartIsTheDecodersForEveryClip) {
    const std::filesystem::path sounds = std::filesystem::path(DESKRAID_BUILD_ASSETS) / "Sound";
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        if (entry.path().extension() != ".ogg") continue;
        ++clips;
        std::string error;
        auto quick = OggVorbisFile::ReadInfo(entry.path().string(), &error);
        ASSERT_TRUE(quick) << error;
        OggVorbisFile f;
        ASSERT_TRUE(f.Open(entry.path().string(), &error)) << error;
        EXPECT_EQ(quick->frames, f.info().frames) << entry.path().filename();
        EXPECT_EQ(quick->sampleRate, f.info().sampleRate) << entry.path().filename();
        EXPECT_EQ(quick->channels, f.info().channels) << entry.path().filename();
    }
    EXPECT_GT(clips, 40);

    const std::string one = BuiltClip("Click");
    std::string other = BuiltClip("Attack");
    const testogg::OggPages pages(other);
    for (const testogg::Page& p : pages.at) testogg::Put32(other, p.start + 14, 0x5eed);  // its own serial
    pages.Seal(other);
    const std::filesystem::path chained = std::filesystem::path(::testing::TempDir()) / "chained.ogg";
    std::ofstream(chained, std::ios::binary) << one << other;
    std::string error;
    auto a = OggVorbisFile::ReadInfo(SoundPath("Click"), &error);
    auto b = OggVorbisFile::ReadInfo(SoundPath("Attack"), &error);
    ASSERT_TRUE(a && b) << error;
    auto both = OggVorbisFile::ReadInfo(chained.string(), &error);
    ASSERT_TRUE(both) << error;
    EXPECT_EQ(both->frames, a->frames + b->frames);
    std::filesystem::remove(chained);
}

// The setup headers go unread at start, so a clip whose code tables are damaged loads with its
// length and is refused, naming the file, when the sound is decoded.
TEST(ClipBounds, ADamagedSetupHeaderIsRefusedWhenTheClipIsDecoded) {
    std::string bytes = BuiltClip("Click");
    const testogg::OggPages pages(bytes);
    ASSERT_GE(pages.at.size(), 3u);
    // The setup packet starts the page after the identification page with the comment packet; zeroing
    // the code lengths in its first table leaves a code that is not complete.
    const size_t setup = bytes.find("\x05vorbis");
    ASSERT_NE(setup, std::string::npos);
    const auto table = bytes.begin() + static_cast<std::ptrdiff_t>(setup + 8);
    std::fill(table + 10, table + 40, '\0');
    pages.Seal(bytes);
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "damaged-setup.ogg";
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    auto info = OggVorbisFile::ReadInfo(path.string(), &error);
    ASSERT_TRUE(info) << error;
    EXPECT_GT(info->frames, 0);
    EXPECT_FALSE(OggVorbisFile::Decode(path.string(), &error));
    EXPECT_NE(error.find("damaged-setup.ogg"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace game
