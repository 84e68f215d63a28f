/*
 * Opens an SDL window with a GL context, turns the platform's events into game input and presents
 * the frames GlRenderer draws. Open builds the backend step by step, and the destructor undoes
 * whatever was reached, also when a step fails. From then on PumpEvents handles input, resizing
 * and pausing, while Render draws, serves picture requests and swaps. Both rely on the window and
 * drawable sizes that UpdateSize stores: Render draws at them and ToScreen converts pointer
 * positions with them, so a change of size has to pass through UpdateSize. Screenshots are encoded
 * in memory before they reach the disk.
 */
#include "engine/render/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "engine/app/Screen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/NativeWindowSize.h"

namespace engine {

namespace {
// Whether a desktop point lies on one of the displays connected now.
bool OnSomeDisplay(int x, int y) {
    // A failed query gives a negative count, so the loop does not run and the answer is false.
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        // Left and top edges count, right and bottom do not: a display 1920 wide at 0 covers 0 to
        // 1919, so a neighbour starting at 1920 does not share a column with it.
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h)
            return true;
    }
    return false;
}
}  // namespace

namespace {

// A stream SDL_image writes the PNG into: the file is then written, and checked, in one go.
SDL_RWops* StringWriter(std::string* out) {
    // The stream only borrows `out`, which has to outlive it. Closing frees the stream and leaves
    // the string with the caller.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // Only "where am I" is answered: the end, where every write goes.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        if (offset != 0 || whence != RW_SEEK_CUR) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes; anything below `count` would read
        // as a failed write.
        return count;
    };
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

int MouseButton(Uint8 b) {
    // SDL numbers the middle button 2 and the right one 3, while Input takes right as 1 and middle
    // as 2. Other buttons give -1, which PumpEvents drops.
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

// The game's icon, drawn here so the window never goes without one: a gold coin on a desk-brown tile.
SDL_Surface* MakeIcon() {
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = px + y * s->pitch + x * 4;
            // The centre lies between pixels 31 and 32, which get -0.5 and 0.5, so the drawing is
            // symmetric. The tile test below then keeps pixels 2 to 61 and leaves a transparent
            // border two pixels wide.
            const float cx = static_cast<float>(x) - n / 2 + 0.5f, cy = static_cast<float>(y) - n / 2 + 0.5f;
            const float d = std::sqrt(cx * cx + cy * cy);
            const bool tile = std::fabs(cx) < 30 && std::fabs(cy) < 30;
            uint8_t r = 0x8a, g = 0x6a, b = 0x4f, a = tile ? 255 : 0;
            if (d < 22) {
                r = 0xf2;
                g = 0xc1;
                b = 0x3a;
            }
            // Later colours overwrite earlier ones: the disc fills everything within 22 of the
            // centre, then the rim takes 19 to 22 and the mark a bar in the middle.
            if (d >= 19 && d < 22) {
                r = 0xc9;
                g = 0x95;
                b = 0x1c;
            }
            if (d < 14 && std::fabs(cx) < 3) {
                r = 0xc9;
                g = 0x95;
                b = 0x1c;
            }  // the coin's mark
            // RGBA32 names the order of the bytes in memory, so writing them one by one is right
            // on either endianness.
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    return s;
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const std::string& title, int width, int height,
                                                         std::string* error) {
    WindowOptions o;
    o.title = title;
    o.width = width;
    o.height = height;
    return Open(o, error);
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Open(const WindowOptions& options, std::string* error) {
    // Returns null for Open to pass on; the reason is dropped when the caller gave no `error`.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start the video system: ") + SDL_GetError());
    // A missing controller subsystem only costs the gamepad.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("window: no gamepad support ({})", SDL_GetError());
    // Made only after video has started, because its destructor shuts the subsystems down again.
    // From here on an early return destroys `b`, and with it the window and context made so far.
    std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());

#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Like the version above, these are requests SDL reads when it creates the window and context,
    // so they have to be set before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why the two sizes are kept apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A wanted position is used only if the point 40 further right and down is on a display. With
    // one 1920 x 1080 display at the origin, (1900, 100) tests (1940, 140), misses, and the window
    // is centred.
    if (options.position && OnSomeDisplay(options.position->first + 40, options.position->second + 40))
        std::tie(x, y) = *options.position;
    b->window_ = SDL_CreateWindow(options.title.c_str(), x, y, std::max(1, options.width),
                                  std::max(1, options.height), flags);
    if (!b->window_) return fail(std::string("needs OpenGL 3.3, but no GL window opens: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(b->window_, 320, 180);
    // A window that starts fullscreen has had no windowed size to record, so the requested one is
    // kept for windowedPlace and for leaving fullscreen.
    if (options.fullscreen) {
        b->windowedW_ = std::max(1, options.width);
        b->windowedH_ = std::max(1, options.height);
    }
    if (SDL_Surface* icon = MakeIcon()) {
        SDL_SetWindowIcon(b->window_, icon);
        // SDL keeps its own copy of the icon, so the surface can go at once.
        SDL_FreeSurface(icon);
    }
    b->context_ = SDL_GL_CreateContext(b->window_);
    if (!b->context_)
        return fail(std::string("needs OpenGL 3.3 core, which this system does not offer: ") +
                    SDL_GetError());
    SDL_GL_MakeCurrent(b->window_, b->context_);
#ifndef __EMSCRIPTEN__
    // epoxy gives ten times the major version plus the minor, so 3.3 is 33. It asks the current
    // context, hence the MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("needs OpenGL 3.3, but this system offers ") +
                    (v ? v : "an unknown version"));
    }
#endif
#ifdef __EMSCRIPTEN__
    // The browser's animation frame paces every frame; there is no swap interval to ask for.
    b->vsync_ = true;
#else
    b->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // The interval is set to 0 explicitly, since a driver may start with syncing on.
    if (!b->vsync_) SDL_GL_SetSwapInterval(0);
#endif
    b->renderer_ = std::make_unique<GlRenderer>();
    std::string why;
    if (!b->renderer_->Init(&why)) return fail("needs OpenGL 3.3, but the renderer cannot start: " + why);
    b->UpdateSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    // The hooks hold a plain pointer. It stays good when the unique_ptr moves to the caller, since
    // the object itself does not move, and the destructor takes the hooks back.
    SdlWindowBackend* self = b.get();
    Screen::SetFullscreenHooks([self] { return self->fullscreen(); },
                               [self](bool on) { self->SetFullscreen(on); });
    return b;
}

SdlWindowBackend::Place SdlWindowBackend::windowedPlace() const {
    Place p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    // In fullscreen SDL reports the display's size, so the remembered one replaces it: a 1280 x
    // 720 window gone fullscreen at 1920 x 1080 still gives 1280 x 720.
    if (fullscreen() && windowedW_ > 0) {
        p.width = windowedW_;
        p.height = windowedH_;
    }
    return p;
}

SdlWindowBackend::~SdlWindowBackend() {
    // The hooks point at this object, so they go before anything they use is torn down.
    Screen::SetFullscreenHooks({}, {});
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (context_) {
        // GL objects are deleted through the current context, so the renderer goes while its
        // context is current, then the context, then the window.
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::UpdateSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // SDL's figure is what it asked the system for; a fullscreen request nobody carried out leaves it
    // at the display's size while the window stays as it was. The system's own figure wins, in pixels
    // for both drawing and pointer positions (X has no scaling between the two).
    int realW = 0, realH = 0;
    if (NativeWindowSize(window_, &realW, &realH) && (realW != drawableW_ || realH != drawableH_)) {
        windowW_ = drawableW_ = realW;
        windowH_ = drawableH_ = realH;
    }
    const Viewport v = LetterboxViewport(drawableW_, drawableH_);
    // A minimised window keeps the last picture size, so layouts do not collapse to a pixel.
    if (v.width > 0) Screen::SetSize(v.width, v.height);
}

Vec2 SdlWindowBackend::ToScreen(float windowX, float windowY) const {
    // Scales window units to drawable pixels, then takes off the bars. In an 800 x 600 window with
    // a 1600 x 1200 drawable and a 1600 x 900 picture at y 150, the point (400, 300) becomes (800,
    // 600), then (800, 450). The lower bound of 1 avoids dividing by zero.
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(std::max(1, windowW_));
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(std::max(1, windowH_));
    const Viewport v = LetterboxViewport(drawableW_, drawableH_);
    // Window y runs down from the top; the picture starts below the top bar.
    const float topBar = static_cast<float>(drawableH_ - v.y - v.height);
    return Screen::FromWindowPoint({windowX * sx - static_cast<float>(v.x), windowY * sy - topBar});
}

int SdlWindowBackend::DisplayRate() const {
    SDL_DisplayMode mode;
    // Asked afresh at each call, so the answer follows the window to another display.
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

void SdlWindowBackend::Render() {
    // With no area nothing is drawn or presented, and a pending capture or screenshot waits for
    // the next frame that is drawn.
    if (drawableW_ <= 0 || drawableH_ <= 0) return;
    SDL_GL_MakeCurrent(window_, context_);
    renderer_->RenderFrame(drawableW_, drawableH_);
    // Pixels are read before the swap, because the back buffer's contents are undefined after it.
    if (captureNext_) {
        captured_ = renderer_->ReadPixels(drawableW_, drawableH_);
        captureNext_ = false;
    }
    if (!screenshotPath_.empty()) {
        std::string why;
        const bool ok = WritePng(screenshotPath_, drawableW_, drawableH_,
                                 renderer_->ReadPixels(drawableW_, drawableH_), &why);
        // An empty result means success. Clearing the path makes one request write one picture.
        screenshotResult_ = ok ? std::string() : why;
        screenshotPath_.clear();
    }
    // The clock starts after drawing and screenshots, so only the swap and the flush count as
    // presenting.
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(window_);
    // A swap that presents nothing (an offscreen surface) leaves the frame's drawing queued, and the
    // software rasteriser then draws every frame since in one go, at the next change of target: the
    // title's second of frames at the first world frame. Handing each frame over as it ends keeps the
    // work where it belongs; after a real swap it costs nothing.
    glFlush();
    lastPresentSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - before) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlWindowBackend::WritePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& rgba, std::string* error) {
    // The sizes are widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, more than an int
    // holds.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "no picture to write to " + path;
        return false;
    }
    std::vector<uint8_t> opaque = rgba;
    // Every fourth byte is alpha; setting it to 255 keeps the picture opaque whatever blending
    // left in the frame.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // The surface uses the pixels of `opaque` without copying them, so that vector has to live
    // until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("cannot make a picture for ") + path + ": " + SDL_GetError();
        return false;
    }
    std::string png;
    SDL_RWops* memory = StringWriter(&png);
    // The last argument hands the stream to SDL_image to close; the encoded bytes stay in `png`.
    const bool encoded = memory && IMG_SavePNG_RW(s, memory, 1) == 0;
    SDL_FreeSurface(s);
    if (!encoded) {
        if (error) *error = "cannot make a picture for " + path + ": " + IMG_GetError();
        return false;
    }
    // Beside the target first, then over it, so a failed write leaves an older screenshot whole.
    if (std::string why = WriteFileReplacing(path, png); !why.empty()) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

void SdlWindowBackend::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) {
        // Recorded before the switch, because the UpdateSize at the end overwrites the current
        // size with the fullscreen one.
        windowedW_ = windowW_;
        windowedH_ = windowH_;
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back from fullscreen, SDL only hopes the system puts the old size back; where nobody does (X
    // without a window manager) it would go on reporting the display's size.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    UpdateSize();
}

bool SdlWindowBackend::fullscreen() const {
    // The desktop flag is made of several bits and shares one with exclusive fullscreen, so the
    // whole mask is compared; a nonzero test would accept either mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    UpdateSize();
}

void SdlWindowBackend::ReleaseAll() {
    // While the window is away, the release of a held key or button may go elsewhere, so
    // everything is let go here.
    devices_.ReleaseAll();
    for (int b = 0; b < 3; ++b) Input::InjectMouseButton(b, false);
}

void SdlWindowBackend::SetPaused(bool paused) {
    // Minimising can also bring a loss of focus. The second call stops here, so the audio is
    // paused once and resumed once.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        ReleaseAll();
        // The audio system holds every source's clock; what the game paused itself stays paused after.
        AudioSystem::PauseAll();
    } else {
        AudioSystem::ResumeAll();
    }
}

bool SdlWindowBackend::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop goes on, so events queued behind the quit are still handled.
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode sym = e.key.keysym.sym;
                const bool down = e.type == SDL_KEYDOWN;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // F11 and Alt+Enter switch on the first press. Their repeats and releases also end
                // here and do not reach the game's keys.
                if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
                    if (down && !e.key.repeat) SetFullscreen(!fullscreen());
                    break;
                }
                if (e.key.repeat) break;
                devices_.Key(sym, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL can make mouse events out of touches; taking those too would report one
                // finger twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMouseMove(
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches arrive as finger events
                // The pointer is moved first, so the press or release happens at the event's own
                // position.
                Input::InjectMouseMove(
                    ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (int b = MouseButton(e.button.button); b >= 0)
                    Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 across the window, so they are scaled to the
                // units ToScreen takes: 0.5 in a window 800 wide is 400.
                const Vec2 p = ToScreen(e.tfinger.x * static_cast<float>(windowW_),
                                        e.tfinger.y * static_cast<float>(windowH_));
                // Keeps the id within 1 to 1000 for ordinary non-negative finger ids: 2005 becomes
                // 6.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);  // 0 is the mouse
                if (e.type == SDL_FINGERDOWN)
                    Input::InjectTouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    Input::InjectTouchMove(id, p);
                else
                    Input::InjectTouchUp(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index when a pad is added but an instance id when it is
                // removed, so removal compares the instance id of each open pad.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    pads_.push_back(pad);
                    Log::Info("gamepad connected: {}",
                              SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(pads_, [&](SDL_GameController* pad) {
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which)
                        return false;
                    SDL_GameControllerClose(pad);
                    return true;
                });
                ReleaseAll();  // a pad pulled out mid-walk must not keep walking
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                devices_.PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Full deflection gives 1 and 16384 about 0.5; the lowest raw value, -32768, comes
                // out slightly below -1.
                devices_.PadAxis(e.caxis.axis, static_cast<float>(e.caxis.value) / 32767.0f);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised_ = false;
                        UpdateSize();
                        // A window can be restored without getting the focus; it then stays paused
                        // until FOCUS_GAINED arrives.
                        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Focus gained while still minimised does not resume the game; the restore
                        // event does that.
                        if (!minimised_) SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace engine
