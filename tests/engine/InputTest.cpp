/*
 * Feeds scripted key, mouse, touch and pad events to the static Input state and checks what its
 * queries answer. Injected events wait in a queue until BeginFrame applies them, so the tests
 * inject, begin a frame, then ask. A press or release edge lasts for that one frame, while held
 * state lasts until an event or Reset changes it. DeviceInput sits one step earlier, turning SDL
 * buttons and axes into the same queue, and FrameLoop begins the frame itself before components
 * update. The last test covers the other static platform state: screen size, device kind and the
 * quit flag.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/input/Device.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

using namespace engine;

namespace {

// Input is static, so a key or finger left down by one test would still be down in the next;
// resetting on both sides keeps the tests independent of their order.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

enum class Ev { Down, Up };

TEST_F(InputTest, KeyEdgesHoldForExactlyOneFrame) {
    struct Step {
        std::vector<Ev> events;  // injected before the frame
        bool held, down, up;
    };
    // The rows are one continuous run, not separate cases: each starts from the state the row
    // before it left. The Down in row 3 gives no press only because row 1 already pressed the key,
    // and row 10 reports both edges because row 8 left it held. A row inserted in the middle
    // changes what the later ones should expect.
    const std::vector<Step> steps = {
        {{}, false, false, false},
        {{Ev::Down}, true, true, false},
        {{}, true, false, false},
        {{Ev::Down}, true, false, false},  // auto-repeat is not a new press
        {{Ev::Up}, false, false, true},
        {{}, false, false, false},
        {{Ev::Down, Ev::Up}, false, true, true},  // a tap between frames is not lost
        {{}, false, false, false},
        {{Ev::Down}, true, true, false},
        {{Ev::Up, Ev::Down}, true, true, true},  // released and pressed again
        {{}, true, false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (Ev e : steps[i].events) {
            if (e == Ev::Down)
                Input::InjectKeyDown(KeyCode::W);
            else
                Input::InjectKeyUp(KeyCode::W);
        }
        Input::BeginFrame();
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_EQ(Input::KeyHeld(KeyCode::W), steps[i].held);
        EXPECT_EQ(Input::KeyPressed(KeyCode::W), steps[i].down);
        EXPECT_EQ(Input::KeyReleased(KeyCode::W), steps[i].up);
        // S is never injected, so this catches an event for W that marks another key as well.
        EXPECT_FALSE(Input::KeyHeld(KeyCode::S));
    }
    // None and Count are enumerators but not keys; asking about them must answer false, even
    // though Count lies past the last key.
    EXPECT_FALSE(Input::KeyHeld(KeyCode::None));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Count));
}

TEST_F(InputTest, RawAxesComeFromArrowKeysAndThePad) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite arrows add up to 0, and W, A, S and D do not feed the axes at all. The last row
    // shows that the arrow replaces the pad instead of adding to it: PadLeft alone is -1 and
    // RightArrow alone is 1, so a sum would give 0, but 1 is expected.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0},
        {{KeyCode::UpArrow}, 0, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::UpArrow, KeyCode::DownArrow}, 0, 0},
        {{KeyCode::RightArrow, KeyCode::DownArrow}, 1, -1},
        {{KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}, 0, 0},
        {{KeyCode::PadLeft, KeyCode::PadUp}, -1, 1},
        {{KeyCode::PadLeft, KeyCode::RightArrow}, 1, 0},  // an arrow says more than the pad
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // No case releases its keys, so without this each would also hold the keys of all the
        // cases before it.
        Input::Reset();
        for (KeyCode k : cases[i].held) Input::InjectKeyDown(k);
        Input::BeginFrame();
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(Input::Axis("Horizontal"), cases[i].horizontal);
        EXPECT_EQ(Input::Axis("Vertical"), cases[i].vertical);
    }

    // Axis names are matched with their case, and an unknown one reads as 0. Three lookups of two
    // different names leave two warnings.
    LogCapture log;
    EXPECT_EQ(Input::Axis("horizontal"), 0);
    EXPECT_EQ(Input::Axis("horizontal"), 0);
    EXPECT_EQ(Input::Axis("Mouse X"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per unknown name
    EXPECT_TRUE(log.Contains("\"horizontal\""));
}

TEST_F(InputTest, MouseIsTouchZeroThroughItsWholeLife) {
    Input::InjectMouseMove({10, 20});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);  // hovering is not touching
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));

    Input::InjectMouseButton(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MousePressed(0));
    // Asserted, not merely expected, because TouchAt(0) below needs an entry to read.
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::TouchAt(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(10, 20));

    Input::InjectMouseMove({15, 18});
    Input::BeginFrame();
    t = Input::TouchAt(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The move since the last frame: (15, 18) - (10, 20) = (5, -2).
    EXPECT_EQ(t.deltaPosition, Vec2(5, -2));
    EXPECT_TRUE(Input::MouseHeld(0));
    EXPECT_FALSE(Input::MousePressed(0));

    // A frame without events keeps the touch but clears its delta, so code that adds up deltas
    // does not count the last move twice.
    Input::BeginFrame();
    t = Input::TouchAt(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

    Input::InjectMouseButton(0, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseReleased(0));
    // An ended touch stays in the list for the frame that reports Ended and is gone in the next,
    // so the count is still 1 here.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::TouchAt(0).position, Vec2(15, 18));

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Right and middle buttons are only buttons.
    Input::InjectMouseButton(1, true);
    Input::InjectMouseButton(2, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseHeld(1));
    EXPECT_TRUE(Input::MousePressed(2));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::MouseHeld(3));
}

// Both events land in one frame, but a touch has a single phase per frame, so its end is put off
// to the next one. Code that acts on Began and later on Ended therefore sees both, even for the
// quickest click.
TEST_F(InputTest, ClickBetweenTwoFramesIsBeganThenEnded) {
    Input::InjectMouseMove({100, 50});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    Input::BeginFrame();
    // The button reports both edges at once; the touch keeps press and release in order.
    EXPECT_TRUE(Input::MousePressed(0));
    EXPECT_TRUE(Input::MouseReleased(0));
    // Held is the state after all the queued events, and the last of them was the release.
    EXPECT_FALSE(Input::MouseHeld(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);

    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    // The touch ends one frame after the button's release edge, so in a quick click MouseReleased
    // and Ended are never true together.
    EXPECT_FALSE(Input::MouseReleased(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirOrderAndEndIndependently) {
    Input::InjectTouchDown(1, {10, 10});
    Input::InjectTouchDown(2, {200, 10});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::TouchAt(0).fingerId, 1);
    EXPECT_EQ(Input::TouchAt(1).fingerId, 2);

    // The events arrive with finger 2 first, yet the list keeps the order in which the fingers
    // went down: finger 1 stays at index 0 and finger 2 at index 1 until it is dropped.
    Input::InjectTouchUp(2, {205, 12});
    Input::InjectTouchMove(1, {12, 10});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::TouchAt(1).phase, TouchPhase::Ended);

    Input::InjectTouchUp(7, {0, 0});  // unknown finger: ignored
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).fingerId, 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Stationary);

    Input::InjectTouchCancel(1);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseSimulationCanBeSwitchedOff) {
    Input::InjectMouseButton(0, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);

    // Switching off in the middle of a press does not make the touch vanish: the next frame
    // reports it as Canceled, so whoever follows it is told that it is over.
    Input::mouseIsTouch = false;
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Canceled);

    // The button is still down from the start of the test, so it is released first to make the
    // second press a new edge. That edge reaches the button but starts no touch.
    Input::InjectMouseButton(0, false);
    Input::InjectMouseButton(0, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::MousePressed(0));
}

// Counts the updates that see the press edge of Space. A count of 0 would mean that events are
// applied after Update, and more than 1 that the edge outlives its frame.
class KeyWatcher : public Component {
public:
    int downs = 0;
    void Update() override { downs += Input::KeyPressed(KeyCode::Space) ? 1 : 0; }
};

TEST_F(InputTest, FrameLoopAppliesQueuedEventsOncePerFrame) {
    FrameLoop::ResetWorld();
    FrameLoop loop;
    auto* w = Entity::Create("Watcher")->AddComponent<KeyWatcher>();
    Input::InjectKeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Space));  // not before the frame begins
    loop.RunFrames(3);
    EXPECT_EQ(w->downs, 1);
    EXPECT_TRUE(Input::KeyHeld(KeyCode::Space));

    Input::InjectKeyUp(KeyCode::Space);
    // Space was held with its release queued. Had the queue survived, the next frame would report
    // KeyReleased; had the state survived, KeyHeld.
    Input::Reset();  // drops state and the queued release alike
    loop.Frame(1.0f / 60);
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Space));
    EXPECT_FALSE(Input::KeyReleased(KeyCode::Space));
    FrameLoop::ResetWorld();
}

// The pad's d-pad and stick both hold its directions: the key is down while either is, the stick presses
// past half way and lets go only below 35 %, and ReleaseAll lets go of everything. What was pressed last
// (a key, the pad, a touch) follows the applied events.
TEST_F(InputTest, PadEventsBecomePadKeysAndSayWhatWasUsedLast) {
    DeviceInput pad;
    EXPECT_EQ(Input::lastUsed(), InputKind::Pointer);
    pad.PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
    pad.PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyHeld(KeyCode::PadLeft)) << "the stick still holds it";
    EXPECT_EQ(Input::lastUsed(), InputKind::Pad);
    // 0.9 is past 0.5 and presses; 0.4 would not press by itself but is above 0.35, so the key
    // stays down; 0.2 is below and lets go. The gap keeps a stick resting near one threshold from
    // flickering.
    pad.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.4f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyHeld(KeyCode::PadLeft)) << "between release and press";
    pad.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.2f);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyReleased(KeyCode::PadLeft));

    pad.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    pad.PadButton(SDL_CONTROLLER_BUTTON_A, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::PadRightTrigger));
    EXPECT_TRUE(Input::KeyPressed(KeyCode::PadA));
    // PadA and the trigger are still held here, yet the answer turns to Keys: the newest press
    // counts, not what is down.
    pad.Key(SDLK_RETURN, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::Return));
    EXPECT_EQ(Input::lastUsed(), InputKind::Keys);
    pad.ReleaseAll();
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyHeld(KeyCode::PadA));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::PadRightTrigger));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Return));
    Input::InjectTouchDown(1, {10, 10});
    Input::BeginFrame();
    EXPECT_EQ(Input::lastUsed(), InputKind::Pointer);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Walks the enumerators by number, so they must stay contiguous. A new key without a readable
    // name fails here, and so does one sharing its name with another, since the name can lead back
    // to only one of them.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
    EXPECT_EQ(KeyCodeFromName("Space"), KeyCode::Space);
    EXPECT_FALSE(KeyCodeFromName("space").has_value());
    EXPECT_FALSE(KeyCodeFromName("None").has_value());
}

TEST(PlatformTest, ScreenDeviceAndQuitDefaultsAndOverrides) {
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::dpi(), 96);
    Screen::SetSize(800, 600);
    // Window rows count down from the top; screen points count up from the bottom.
    EXPECT_EQ(Screen::FromWindowPoint({30, 0}), Vec2(30, 600));
    // y is the height less the row: 600 - 0 = 600 for the top and 600 - 600 = 0 for the bottom.
    EXPECT_EQ(Screen::FromWindowPoint({30, 600}), Vec2(30, 0));
    // Each side is held to at least 1, so neither 0 nor -5 can end up as a zero or negative
    // divisor.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::Reset();

    EXPECT_EQ(Device::kind(), DeviceKind::Desktop);
    Device::SetKind(DeviceKind::Handheld);
    EXPECT_EQ(Device::kind(), DeviceKind::Handheld);
    Device::Reset();
    EXPECT_EQ(Device::kind(), DeviceKind::Desktop);

    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
