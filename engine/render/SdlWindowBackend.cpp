#include "engine/render/SdlWindowBackend.h"

#include <SDL.h>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

int MouseButton(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }
}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const std::string& title, int width, int height,
                                                          std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    int w = width, h = height;
    SDL_GetRendererOutputSize(b->renderer_, &w, &h);
    Screen::SetSize(w, h);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    return b;
}

SdlWindowBackend::~SdlWindowBackend() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::Render() {
    // The office floor colour until the world and UI renderers draw over it.
    SDL_SetRenderDrawColor(renderer_, 0x3b, 0x44, 0x52, 0xff);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

bool SdlWindowBackend::PumpEvents() {
    bool open = true;
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(winW);
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(winH);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
                if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None) Input::InjectKeyDown(k);
                break;
            case SDL_KEYUP:
                if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None) Input::InjectKeyUp(k);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMouseMove(Screen::FromWindowPoint({e.motion.x * sx, e.motion.y * sy}));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as finger events
                Input::InjectMouseMove(Screen::FromWindowPoint({e.button.x * sx, e.button.y * sy}));
                if (int b = MouseButton(e.button.button); b >= 0) Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p = Screen::FromWindowPoint({e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()});
                int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);  // 0 is the mouse
                if (e.type == SDL_FINGERDOWN) Input::InjectTouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) Input::InjectTouchMove(id, p);
                else Input::InjectTouchUp(id, p);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(renderer_, &w, &h);
                    Screen::SetSize(w, h);
                }
                break;
            default: break;
        }
    }
    return open;
}

}  // namespace engine
