// The screen the UI and input use follows the window's real size through fullscreen toggles and
// resizes: the whole 16:9 picture shows, and a click lands where it was aimed.
#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/render/Letterbox.h"
#include "engine/render/NativeWindowSize.h"
#include "tests/engine/RenderFixture.h"

using namespace engine;

namespace {

class WindowSizeTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // SDL leaves a hidden window's size alone when it goes fullscreen; the offscreen driver shows
        // nothing on any screen anyway.
        SDL_ShowWindow(window_->sdlWindow());
        loop_->Frame(1.0f / 60);
    }
    void TearDown() override {
        nativeWindowSizeForTesting = nullptr;
        RenderFixture::TearDown();
    }
    void ToggleFullscreen() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        loop_->Frame(1.0f / 60);
    }
    // Where a mouse press at this window point reaches the game's screen.
    Vec2 PressAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        loop_->Frame(1.0f / 60);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        loop_->Frame(1.0f / 60);
        return Input::mousePosition();
    }
    // The screen is the letterboxed picture of the drawable, and the drawable's centre is the picture's.
    void ExpectPictureFits(int drawableW, int drawableH) {
        EXPECT_EQ(window_->drawableWidth(), drawableW);
        EXPECT_EQ(window_->drawableHeight(), drawableH);
        const Viewport v = LetterboxViewport(drawableW, drawableH);
        EXPECT_EQ(Screen::width(), v.width);
        EXPECT_EQ(Screen::height(), v.height);
        const Vec2 centre = PressAt(drawableW / 2, drawableH / 2);
        EXPECT_NEAR(centre.x, v.width / 2.0f, 1.0f);
        EXPECT_NEAR(centre.y, v.height / 2.0f, 1.0f);
        // The top-left corner of the picture, below the bar above it.
        const Vec2 corner = PressAt(v.x, drawableH - v.y - v.height);
        EXPECT_NEAR(corner.x, 0, 1.0f);
        EXPECT_NEAR(corner.y, v.height, 1.0f);
    }
};

// In and out of fullscreen at several window shapes, the picture and the clicks follow the drawable.
TEST_F(WindowSizeTest, TogglingFullscreenKeepsThePictureWholeAndClicksOnTarget) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{600, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        window_->SetWindowSize(w, h);
        ExpectPictureFits(w, h);
        ToggleFullscreen();
        ASSERT_TRUE(window_->fullscreen());
        ExpectPictureFits(window_->drawableWidth(), window_->drawableHeight());
        ToggleFullscreen();
        ASSERT_FALSE(window_->fullscreen());
        ExpectPictureFits(w, h);
    }
}

// A fullscreen request that nobody carries out (X without a window manager): SDL then reports the
// display's size, but the window stays 800 x 600, and that is what is drawn into and clicked on.
TEST_F(WindowSizeTest, AFullscreenRequestNobodyCarriesOutKeepsTheRealSize) {
    window_->SetWindowSize(800, 600);
    nativeWindowSizeForTesting = [](SDL_Window*, int* w, int* h) {
        *w = 800;
        *h = 600;
        return true;
    };
    ToggleFullscreen();
    ASSERT_TRUE(window_->fullscreen());
    int sdlW = 0, sdlH = 0;
    SDL_GL_GetDrawableSize(window_->sdlWindow(), &sdlW, &sdlH);
    ASSERT_NE(sdlW, 800) << "the offscreen display should report a fullscreen size of its own";
    ExpectPictureFits(800, 600);
    ToggleFullscreen();
    ExpectPictureFits(800, 600);
}

}  // namespace
