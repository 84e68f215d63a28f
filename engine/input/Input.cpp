/*
 * Turns injected key, mouse and touch events into a state that stays steady for a frame. The
 * Inject calls only append to a queue; BeginFrame passes the queue through the optional hook,
 * clears last frame's edges, applies the events in order and works out touch movement. The query
 * methods then read that result. Touch events that would hide a phase from the game are carried
 * over to the next frame. All of it lives in one file-wide state, with no locking.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

using EventType = InputEvent::Type;

// The queue's own form of InputEvent. The hook never sees fromMouse, since mouse-made touches
// arise later, while events are applied.
struct Event {
    EventType type;
    int code = 0;  // key code, mouse button or finger id
    bool down = false;
    Vec2 position;
    bool fromMouse = false;  // a touch event made from the left mouse button
};

struct TouchState {
    Touch touch;
    Vec2 framePosition;  // where the finger was when the frame began
    bool fromMouse = false;
};

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);
constexpr int kButtonCount = 3;

struct InputState {
    std::vector<Event> queue;
    std::vector<Event> carried;  // touch events held back to keep Began before Ended
    // held is the current state; down and up are edges that last one frame. A key tapped between
    // two frames sets both edges and ends with held false.
    std::bitset<kKeyCount> held, down, up;
    std::array<bool, kButtonCount> buttonHeld{}, buttonDown{}, buttonUp{};
    Vec2 mouse;
    std::vector<TouchState> touches;
    // Names already warned about, so a query made every frame logs once.
    std::set<std::string, std::less<>> warnedAxes;
    // Changed by presses only: moving the mouse or letting go of something leaves it alone.
    InputKind lastUsed = InputKind::Pointer;
};

InputState s;
std::function<void(std::vector<InputEvent>&)> frameHook;

bool ValidKey(KeyCode key) {
    // A negative code turns into a huge unsigned value, so the upper bound rejects it too.
    auto i = static_cast<size_t>(key);
    return i > 0 && i < kKeyCount;
}
bool ValidButton(int b) {
    return b >= 0 && b < kButtonCount;
}
// A finished touch stays in the list for one frame so the game can see its last phase.
bool Over(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// The pointer goes into a vector, so it is good only until a touch is added or erased.
TouchState* FindTouch(int id) {
    for (auto& t : s.touches)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

// Applies one touch event, or holds it back when it would overwrite a phase the game has not seen
// yet. Down, up, down within one frame plays out as Began, then Ended, then Began over three
// frames.
void ApplyTouch(const Event& e, std::vector<int>& deferred) {
    const int id = e.code;
    auto defer = [&] {
        if (std::find(deferred.begin(), deferred.end(), id) == deferred.end()) deferred.push_back(id);
        s.carried.push_back(e);
    };
    // Once one event of a finger waits, its later ones must wait as well, or they would be applied
    // out of order.
    if (std::find(deferred.begin(), deferred.end(), id) != deferred.end()) return defer();

    TouchState* t = FindTouch(id);
    switch (e.type) {
        case EventType::TouchDown:
            s.lastUsed = InputKind::Pointer;
            if (t && Over(t->touch.phase)) return defer();  // same finger again: next frame
            // A second down for a finger that is already touching only moves it; no new Began is
            // reported.
            if (t) {
                t->touch.position = e.position;
            } else {
                TouchState n;
                n.touch = Touch{id, e.position, Vec2{}, TouchPhase::Began};
                n.framePosition = e.position;
                n.fromMouse = e.fromMouse;
                s.touches.push_back(n);
            }
            break;
        case EventType::TouchMove:
            // Moves for an unknown or finished finger are dropped.
            if (t && !Over(t->touch.phase)) t->touch.position = e.position;
            break;
        case EventType::TouchUp:
        case EventType::TouchCancel:
            if (!t || Over(t->touch.phase)) break;
            // The touch began this frame, so its end waits for the next; otherwise Began would
            // never be seen.
            if (t->touch.phase == TouchPhase::Began) return defer();
            // A cancel carries no position, so the touch keeps its last one.
            if (e.type == EventType::TouchUp) t->touch.position = e.position;
            t->touch.phase = e.type == EventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            break;
        default:
            break;
    }
}

void MouseTouch(EventType type, std::vector<int>& deferred) {
    if (!Input::mouseIsTouch) return;
    // The mouse plays finger 0 at s.mouse, so the mouse position must be updated before this is
    // called.
    Event e{type, 0, false, s.mouse, true};
    ApplyTouch(e, deferred);
}

void Apply(const Event& e, std::vector<int>& deferred) {
    switch (e.type) {
        case EventType::KeyDown: {
            auto k = static_cast<size_t>(e.code);
            // A key-down for a key already held is not a new press, so auto-repeat sets no edge.
            if (!s.held[k]) s.down[k] = true;
            s.held[k] = true;
            s.lastUsed = IsPadKey(static_cast<KeyCode>(e.code)) ? InputKind::Pad : InputKind::Keys;
            break;
        }
        case EventType::KeyUp: {
            auto k = static_cast<size_t>(e.code);
            // A release of a key that was not held leaves no edge.
            if (s.held[k]) s.up[k] = true;
            s.held[k] = false;
            break;
        }
        case EventType::MouseMove:
            s.mouse = e.position;
            // Without the left button down there is no finger to move.
            if (s.buttonHeld[0]) MouseTouch(EventType::TouchMove, deferred);
            break;
        case EventType::MouseButton: {
            const int b = e.code;
            // Repeats of the current state are ignored, so each edge stands for a real change.
            if (e.down == s.buttonHeld[b]) break;
            s.buttonHeld[b] = e.down;
            if (e.down) s.lastUsed = InputKind::Pointer;
            (e.down ? s.buttonDown : s.buttonUp)[b] = true;
            // Only the left button acts as a finger.
            if (b == 0) MouseTouch(e.down ? EventType::TouchDown : EventType::TouchUp, deferred);
            break;
        }
        default:
            ApplyTouch(e, deferred);
            break;
    }
}

void Push(EventType type, int code, bool down = false, Vec2 position = {}) {
    s.queue.push_back(Event{type, code, down, position, false});
}

// What the hook hands back is checked like injected events, so a bad one is dropped, never applied.
bool Valid(const InputEvent& e) {
    switch (e.type) {
        case EventType::KeyDown:
        case EventType::KeyUp:
            // Apply indexes the key bitsets with this code unchecked, so the bounds have to hold
            // here.
            return e.code > 0 && e.code < static_cast<int>(kKeyCount);
        case EventType::MouseButton:
            return ValidButton(e.code);
        case EventType::MouseMove:
        case EventType::TouchDown:
        case EventType::TouchMove:
        case EventType::TouchUp:
        case EventType::TouchCancel:
            return true;
        default:
            return false;
    }
}

// The hook gets a copy of the queue, which it may edit, extend or empty, and what it leaves
// replaces the queue. Carried touch events are not shown again, as it saw them in the frame they
// arrived.
void RunFrameHook() {
    std::vector<InputEvent> events;
    events.reserve(s.queue.size());
    for (const Event& e : s.queue) events.push_back(InputEvent{e.type, e.code, e.down, e.position});
    frameHook(events);
    s.queue.clear();
    for (const InputEvent& e : events)
        if (Valid(e)) s.queue.push_back(Event{e.type, e.code, e.down, e.position, false});
}

}  // namespace

bool Input::KeyHeld(KeyCode key) {
    return ValidKey(key) && s.held[static_cast<size_t>(key)];
}
bool Input::KeyPressed(KeyCode key) {
    return ValidKey(key) && s.down[static_cast<size_t>(key)];
}
bool Input::KeyReleased(KeyCode key) {
    return ValidKey(key) && s.up[static_cast<size_t>(key)];
}

// Gives -1, 0 or 1. Opposite keys cancel out, and the pad is asked whenever the keys give 0: with
// both arrows and PadRight held, Horizontal reads 1.
float Input::Axis(std::string_view axis) {
    auto pair = [](KeyCode plus, KeyCode minus) {
        return static_cast<float>((KeyHeld(plus) ? 1 : 0) - (KeyHeld(minus) ? 1 : 0));
    };
    auto either = [&](KeyCode plus, KeyCode minus, KeyCode padPlus, KeyCode padMinus) {
        const float keys = pair(plus, minus);
        return keys != 0 ? keys : pair(padPlus, padMinus);
    };
    if (axis == "Horizontal")
        return either(KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::PadRight, KeyCode::PadLeft);
    if (axis == "Vertical")
        return either(KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::PadUp, KeyCode::PadDown);
    // insert reports true only the first time a name is added.
    if (s.warnedAxes.insert(std::string(axis)).second)
        Log::Warning("Input: unknown axis \"{}\" (known: \"Horizontal\", \"Vertical\"); it reads 0", axis);
    return 0;
}

bool Input::MouseHeld(int button) {
    return ValidButton(button) && s.buttonHeld[button];
}
bool Input::MousePressed(int button) {
    return ValidButton(button) && s.buttonDown[button];
}
bool Input::MouseReleased(int button) {
    return ValidButton(button) && s.buttonUp[button];
}
Vec2 Input::mousePosition() {
    return s.mouse;
}

InputKind Input::lastUsed() {
    return s.lastUsed;
}

// Includes touches that ended or were canceled this frame, so callers should look at the phase.
int Input::TouchCount() {
    return static_cast<int>(s.touches.size());
}

Touch Input::TouchAt(int index) {
    assert(index >= 0 && index < TouchCount());
    // With asserts compiled out, a bad index yields a default Touch instead of reading out of
    // bounds.
    if (index < 0 || index >= TouchCount()) return Touch{};
    return s.touches[static_cast<size_t>(index)].touch;
}

// Like the other Inject calls, it only queues: queries change at the next BeginFrame.
void Input::InjectKeyDown(KeyCode key) {
    if (ValidKey(key)) Push(EventType::KeyDown, static_cast<int>(key));
}
void Input::InjectKeyUp(KeyCode key) {
    if (ValidKey(key)) Push(EventType::KeyUp, static_cast<int>(key));
}
void Input::InjectMouseMove(Vec2 position) {
    Push(EventType::MouseMove, 0, false, position);
}
void Input::InjectMouseButton(int button, bool down) {
    if (ValidButton(button)) Push(EventType::MouseButton, button, down);
}
void Input::InjectTouchDown(int fingerId, Vec2 position) {
    Push(EventType::TouchDown, fingerId, true, position);
}
void Input::InjectTouchMove(int fingerId, Vec2 position) {
    Push(EventType::TouchMove, fingerId, true, position);
}
void Input::InjectTouchUp(int fingerId, Vec2 position) {
    Push(EventType::TouchUp, fingerId, false, position);
}
void Input::InjectTouchCancel(int fingerId) {
    Push(EventType::TouchCancel, fingerId);
}

// An empty function turns the hook off.
void Input::SetFrameHook(std::function<void(std::vector<InputEvent>&)> hook) {
    frameHook = std::move(hook);
}

void Input::BeginFrame() {
    // Runs first, because the queue is consumed further down.
    if (frameHook) RunFrameHook();
    s.down.reset();
    s.up.reset();
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);

    // Last frame's finished touches go before new events are applied, so a waiting down for the
    // same finger can start afresh.
    std::erase_if(s.touches, [](const TouchState& t) { return Over(t.touch.phase); });
    for (auto& t : s.touches) {
        t.framePosition = t.touch.position;
        // Every surviving touch starts as Stationary; the events and the final loop may change
        // that.
        t.touch.phase = TouchPhase::Stationary;
        // If mouseIsTouch was switched off during a press, no up event will follow, so the touch
        // is canceled here.
        if (t.fromMouse && !mouseIsTouch) t.touch.phase = TouchPhase::Canceled;
    }

    std::vector<Event> events;
    // The swap empties s.carried before Apply adds to it again. Carried events are older than the
    // queue, so they go first.
    events.swap(s.carried);
    // The touch these belong to has just been canceled, or must not start any more.
    if (!mouseIsTouch) std::erase_if(events, [](const Event& e) { return e.fromMouse; });
    events.insert(events.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();

    std::vector<int> deferred;
    for (const Event& e : events) Apply(e, deferred);

    for (auto& t : s.touches) {
        // The net movement over the frame, however many moves arrived. A finger that lands at (10,
        // 10) and moves to (14, 10) in one frame reports (4, 0) but stays Began; one that returns
        // to where it started stays Stationary.
        t.touch.deltaPosition = t.touch.position - t.framePosition;
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2{})
            t.touch.phase = TouchPhase::Moved;
    }
}

// Drops queued and carried events, held keys and touches along with the hook, without reporting
// any releases.
void Input::Reset() {
    s = InputState{};
    frameHook = nullptr;
    mouseIsTouch = true;
}

}  // namespace engine
