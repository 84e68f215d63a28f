#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "tests/engine/GlDriverPin.h"

namespace {

// The GL driver is unloaded when the game's window closes, and what it leaks would then be reported
// without a name; loaded here for good, its leaks carry its name and tests/lsan.supp leaves them out.
void KeepGlDriverLoaded() {
    for (const char* lib :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
}

// `desk-raid --screenshot` on a fresh data folder writes the title window as a PNG at the window's pixel
// size, with the title's text in it (ink where the title's name stands).
TEST(Screenshot, TheTitleWindowIsWrittenWithItsTextVisible) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SKIP_WITHOUT_GL33();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    KeepGlDriverLoaded();
    const std::filesystem::path dir =
        std::filesystem::path(DESKRAID_TEST_BINARY_DIR) / "test-data" / "screenshot";
    std::filesystem::remove_all(dir);
    const std::filesystem::path png = dir / "title.png";
    std::filesystem::create_directories(dir);
    app::ParseResult parsed =
        app::ParseCommandLine({"--screenshot", png.string(), "--frames", "20", "--seed", "1", "--data-dir",
                               (dir / "data").string(), "--window", "1280x720"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(app::RunGame(parsed.options), 0);

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // The game's name is drawn large in the upper middle of the title: many pixels there stand out from
    // the window's background, sampled in the empty band under the name.
    auto pixel = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    const uint8_t* bg = pixel(640, 320);
    int ink = 0;
    for (int y = 150; y < 300; ++y)
        for (int x = 400; x < 880; ++x) {
            const uint8_t* p = pixel(x, y);
            if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 150) ++ink;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(ink, 2000);
    EXPECT_FALSE(std::filesystem::exists(png.string() + ".part"));
}

// A screenshot that cannot be written fails the run with the reason, and leaves nothing behind.
TEST(Screenshot, AnUnwritablePathFailsTheRun) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    KeepGlDriverLoaded();
    const std::filesystem::path dir =
        std::filesystem::path(DESKRAID_TEST_BINARY_DIR) / "test-data" / "screenshot-bad";
    std::filesystem::remove_all(dir);
    app::ParseResult parsed =
        app::ParseCommandLine({"--screenshot", (dir / "no" / "such" / "dir.png").string(), "--frames", "2",
                               "--data-dir", (dir / "data").string()});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(app::RunGame(parsed.options), 1);
}

}  // namespace
