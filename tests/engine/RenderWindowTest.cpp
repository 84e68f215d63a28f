#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Letterbox.h"
#include "tests/engine/RenderFixture.h"

using namespace engine;

namespace {

// The picture is the largest centred 16:9 rectangle in the drawable; nothing when there is no drawable.
TEST(Letterbox, FitsTheLargestCentredSixteenByNine) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},   {640, 480, {0, 60, 640, 360}}, {1000, 400, {144, 0, 711, 400}},
        {2560, 1440, {0, 0, 2560, 1440}}, {0, 0, {0, 0, 0, 0}},          {800, 0, {0, 0, 0, 0}},
        {1, 1000, {0, 499, 1, 1}}};
    for (const Case& c : cases) EXPECT_EQ(LetterboxViewport(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

class RenderWindowTest : public rendertest::RenderFixture {
protected:
    void Push(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    void Frame() { loop_->Frame(1.0f / 60); }
};

// Every key in the table reaches the game as the key it stands for.
TEST_F(RenderWindowTest, KeysReachTheGameThroughTheOneTable) {
    struct Case {
        SDL_Keycode key;
        KeyCode expected;
    };
    const Case cases[] = {{SDLK_w, KeyCode::W},
                          {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_RETURN, KeyCode::Return},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_BACKSPACE, KeyCode::Backspace},
                          {SDLK_KP_ENTER, KeyCode::KeypadEnter},
                          {SDLK_1, KeyCode::Digit1}};
    for (const Case& c : cases) {
        Push(SDL_KEYDOWN, c.key);
        Frame();
        EXPECT_TRUE(Input::KeyPressed(c.expected)) << SDL_GetKeyName(c.key);
        Push(SDL_KEYUP, c.key);
        Frame();
        EXPECT_TRUE(Input::KeyReleased(c.expected)) << SDL_GetKeyName(c.key);
    }
}

// F11 and Alt+Enter toggle desktop fullscreen and never reach the game.
TEST_F(RenderWindowTest, FullscreenTogglesWithF11AndAltEnter) {
    ASSERT_FALSE(window_->fullscreen());
    Push(SDL_KEYDOWN, SDLK_F11);
    Push(SDL_KEYUP, SDLK_F11);
    Frame();
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_FALSE(Input::KeyPressed(KeyCode::F11));
    Push(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_FALSE(Input::KeyPressed(KeyCode::Return)) << "Alt+Enter is not the attack key";
}

// Losing focus pauses the game and its sound and lets go of every held key (its release would never
// come); regaining it resumes. Being minimised pauses until the window is back.
TEST_F(RenderWindowTest, FocusLossAndMinimisingPause) {
    Push(SDL_KEYDOWN, SDLK_d);
    Frame();
    ASSERT_TRUE(Input::KeyHeld(KeyCode::D));
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->PumpEvents();
    EXPECT_TRUE(window_->Paused());
    EXPECT_TRUE(AudioSystem::pausedAll());
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(window_->Paused());
    EXPECT_FALSE(AudioSystem::pausedAll());
    EXPECT_FALSE(Input::KeyHeld(KeyCode::D));

    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // focus alone does not bring a minimised window back
    window_->PumpEvents();
    EXPECT_TRUE(window_->Paused());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->PumpEvents();
    EXPECT_FALSE(window_->Paused());
}

// A resized window keeps a 16:9 picture: the game's screen is the picture, not the window.
TEST_F(RenderWindowTest, AResizedWindowKeepsASixteenByNinePicture) {
    window_->SetWindowSize(800, 800);
    Draw();
    EXPECT_EQ(window_->drawableWidth(), 800);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
}

}  // namespace

namespace {

// A gamepad plugged in while the game runs reports its buttons as the Pad keys, and the d-pad and the
// left stick as the raw axes; pulling it out lets go of what it held.
TEST_F(RenderWindowTest, AHotPluggedGamepadSteersAndAttacks) {
    // The hidden test window never has focus, and SDL holds pad input back from unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad) << SDL_GetError();
    Frame();  // the backend opens it as a game controller
    auto press = [&](int button, bool down) {
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        SDL_JoystickUpdate();
        Frame();
    };
    press(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::KeyPressed(KeyCode::PadA));
    EXPECT_EQ(Input::lastUsed(), engine::InputKind::Pad);
    press(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Input::KeyReleased(KeyCode::PadA));
    press(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::KeyPressed(KeyCode::PadB));
    press(SDL_CONTROLLER_BUTTON_B, false);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Input::Axis("Horizontal"), -1);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(Input::Axis("Horizontal"), 0);

    auto lean = [&](int axis, float v) {
        SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(v * 32767));
        SDL_JoystickUpdate();
        Frame();
    };
    lean(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);  // pushed forward
    EXPECT_EQ(Input::Axis("Vertical"), 1);
    lean(SDL_CONTROLLER_AXIS_LEFTY, -0.4f);  // between release and press: still held
    EXPECT_EQ(Input::Axis("Vertical"), 1);
    lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(Input::Axis("Vertical"), 0);

    lean(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    EXPECT_EQ(Input::Axis("Horizontal"), 1);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    Frame();
    Frame();
    EXPECT_EQ(Input::Axis("Horizontal"), 0) << "a pad pulled out mid-walk stops walking";
}

}  // namespace
