/*
 * Drives the UI headlessly by injecting touches, mouse buttons and keys, stepping a FrameLoop and
 * checking what the widgets did. The fixture builds a fresh ScreenRoot with a Camera under it for
 * each of its tests, and the tests hang their widgets below that camera. Recorder and Pager write
 * what reaches them into one shared journal, so comparing the whole journal checks the order and
 * the number of events together. Injected input is acted on by the next frame, so a press and its
 * release need a frame each, while simulated clicks and drags give their result at once. The label
 * markup test needs no world and runs outside the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/DragScrolls.h"
#include "engine/ui/Draggable.h"
#include "engine/ui/DropZone.h"
#include "engine/ui/FadeTween.h"
#include "engine/ui/Grid.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/MoveTween.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/WidgetLayer.h"

using namespace engine;

namespace uitest {

// Shared by Recorder, Pager and the lambdas in the tests. SetUp empties it for each test, and a
// test that checks several steps clears it between them, because the comparisons are against the
// full contents.
std::vector<std::string> journal;

// Writes every UI event it gets into the journal as "<object>:<event>".
class Recorder : public Component, public PointerTarget {
public:
    // Both edges of a touch arrive through this one callback, so they get different words in the
    // journal. A tap therefore reads press, release, click.
    void OnPress(bool down) override { Note(down ? "press" : "release"); }
    void OnClick() override { Note("click"); }
    void OnDragStart() override { Note("dragStart"); }
    void OnDrag(Vec2) override { Note("drag"); }
    void OnDragEnd() override { Note("dragEnd"); }
    // The argument is the entity that was dropped, not the receiver: dropping A on B is noted by B
    // as "B:drop A". A null entity is written as "null" instead of being dereferenced.
    void OnDrop(Entity* g) override { Note("drop " + (g ? g->name : std::string("null"))); }
    void Note(const std::string& what) { journal.push_back(entity()->name + ":" + what); }
};

// Methods reached by name from click lists.
class Pager : public Component {
public:
    // The number goes into the journal so that a test sees which value arrived after the parameter
    // was matched to the int argument, not just that the call was made.
    void ShowIntro(int page) { journal.push_back("ShowIntro " + std::to_string(page)); }
    void CloseIntro() { journal.push_back("CloseIntro"); }
    void Say(std::string s) { journal.push_back("Say " + s); }
};

// Click lists and the JSON layout refer to these components and methods by plain strings such as
// "Pager" and "ShowIntro". Renaming one here means changing those strings too, and the compiler
// will not point them out.
DESKRAID_COMPONENT(Recorder, Component)
DESKRAID_COMPONENT(Pager, Component)
DESKRAID_METHOD(Pager, ShowIntro);
DESKRAID_METHOD(Pager, CloseIntro);
DESKRAID_METHOD(Pager, Say);

// Gives each test a new world with ScreenRoot at the top and Camera below it. Those two names are
// the start of the paths the tests pass to UITestDriver, as in "ScreenRoot/Camera/A", so renaming
// either breaks the lookups.
class UITest : public ::testing::Test {
protected:
    // The world is reset before anything is created, so no entity of an earlier test can take a
    // touch or be drawn. The component types are registered before the tests build or load
    // anything that names them.
    void SetUp() override {
        FrameLoop::ResetWorld();
        RegisterEngineComponents();
        DESKRAID_REGISTER(Recorder);
        DESKRAID_REGISTER(Pager);
        journal.clear();
        root = Entity::Create("ScreenRoot");
        root->AddComponent<ScreenRoot>();
        cameraObject = Entity::Create("Camera", root->transform());
        cameraObject->AddComponent<PointerRouter>();
    }
    // Runs even when a fatal assertion ends the test body early, so the world and the asset roots
    // set by the layout test do not leak into the next test.
    void TearDown() override {
        FrameLoop::ResetWorld();
        Assets::ResetRoots();
    }

    // A hit-area sprite of w x h UI units centred at (x, y) under `parent` (the camera by default).
    Entity* MakeWidget(const std::string& name, float x, float y, int w = 100, int h = 100, int depth = 0,
                       Transform* parent = nullptr) {
        // The name serves as both entity name and sprite name, which lets a test recognise the
        // widget in a path, in the journal and in the recorded draw list. The hit area is on by
        // default; a test that wants a purely visual sprite turns it off afterwards.
        Entity* g = Entity::Create(name, parent ? parent : cameraObject->transform());
        g->transform()->SetLocalPosition({x, y, 0});
        auto* s = g->AddComponent<Sprite>();
        s->width = w;
        s->height = h;
        s->depth = depth;
        s->spriteName = name;
        s->raycastTarget = true;
        return g;
    }
    // Screen pixel of a UI point: the default screen is 1280 x 720, one pixel per UI unit.
    static Vec2 Pixel(float x, float y) { return {640 + x, 360 + y}; }

    // Press and release are each followed by a frame, so the router handles them as two steps at
    // the same point. No movement lies between them, so a tap cannot turn into a drag.
    void Tap(Vec2 at) {
        Input::InjectTouchDown(1, at);
        loop.Frame(1.0f / 60);
        Input::InjectTouchUp(1, at);
        loop.Frame(1.0f / 60);
    }

    // Holds the renderer as well as the frame step. Tests reach the null backend through it, and
    // all timing in them is counted in its frames of 1/60 second.
    FrameLoop loop;
    // Set again in SetUp for each test, after the world was reset; the values of an earlier test
    // are never reused.
    Entity* root = nullptr;
    Entity* cameraObject = nullptr;
};

TEST_F(UITest, TouchReachesTheFrontMostLiveHitArea) {
    // Three widgets share one centre. Depths 1, 5 and 9 put Plain on top, so if depth alone
    // decided, Plain would win; it must be passed over because it is no raycast target.
    Entity* back = MakeWidget("Back", 0, 0, 200, 200, 1);
    Entity* front = MakeWidget("Front", 0, 0, 100, 100, 5);
    Entity* plain = MakeWidget("Plain", 0, 0, 100, 100, 9);
    plain->GetComponent<Sprite>()->raycastTarget = false;  // drawn on top but no hit area
    loop.Frame(1.0f / 60);
    const Vec2 centre = Pixel(10, 10);
    // Back reaches 100 units from the centre and Front 50. The point (10, 10) lies in both, (80,
    // 80) only in Back, and (300, 0) in neither, which yields null.
    EXPECT_EQ(PointerRouter::Raycast(centre), front);
    EXPECT_EQ(PointerRouter::Raycast(Pixel(80, 80)), back);  // outside the small one
    EXPECT_EQ(PointerRouter::Raycast(Pixel(300, 0)), nullptr);

    // Two separate ways to take a widget out of play: deactivating its entity and disabling just
    // its sprite. No frame runs before the raycasts, so the change has to count immediately and
    // not after the next update.
    front->SetActive(false);
    EXPECT_EQ(PointerRouter::Raycast(centre), back);
    front->SetActive(true);
    front->GetComponent<Sprite>()->SetEnabled(false);
    EXPECT_EQ(PointerRouter::Raycast(centre), back);
    front->GetComponent<Sprite>()->SetEnabled(true);

    // A panel's depth wins over widget depths: the back widget's panel lifts it over the front one.
    back->AddComponent<WidgetLayer>()->depth = 3;
    // Back's sprite has depth 1 against Front's 5, yet it wins: the layer's depth is compared
    // before the depths of the sprites.
    EXPECT_EQ(PointerRouter::Raycast(centre), back);

    // A clipping panel hides the part of its widgets outside the clip from touches.
    auto* clip = back->GetComponent<WidgetLayer>();
    // A clip of 50 x 50 reaches 25 units from the centre. (10, 10) is inside it, so Back still
    // wins; (40, 40) is cut off from Back but within Front's 50 units, so the touch falls through
    // to Front.
    clip->clipping = true;
    clip->clipSize = {50, 50};
    EXPECT_EQ(PointerRouter::Raycast(Pixel(10, 10)), back);
    EXPECT_EQ(PointerRouter::Raycast(Pixel(40, 40)), front);
}

TEST_F(UITest, TouchesDeliverPressClickDragAndDrop) {
    // A covers x from -250 to -150 and B from 150 to 250, leaving a gap in which a drag is over
    // neither of them.
    Entity* a = MakeWidget("A", -200, 0);
    Entity* b = MakeWidget("B", 200, 0);
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);

    Tap(Pixel(-200, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));

    // Pressed on A, released on B without dragging far: no click for either, the release goes to A.
    journal.clear();
    Input::InjectTouchDown(1, Pixel(-200, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(-195, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(1, Pixel(-195, 0));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));  // 5 units < threshold

    journal.clear();
    // A long drag in two moves. The first passes the threshold and gives both dragStart and the
    // first drag, the second gives one more drag. On release A gets dragEnd and then its release,
    // B gets the drop last, and no click is sent.
    Input::InjectTouchDown(1, Pixel(-200, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(0, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(200, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(1, Pixel(200, 0));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:dragStart", "A:drag", "A:drag", "A:dragEnd",
                                                 "A:release", "B:drop A"}));

    // The mouse is a touch too.
    journal.clear();
    // The pointer is placed over B before the button goes down, so the press has B under it.
    // Position and button are injected separately, and one frame takes in both.
    Input::InjectMouseMove(Pixel(200, 0));
    Input::InjectMouseButton(0, true);
    loop.Frame(1.0f / 60);
    Input::InjectMouseButton(0, false);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:press", "B:release", "B:click"}));
}

// The key focus goes only to buttons a touch could reach: a covered one is neither the first focus nor
// a step of the arrows, and a focus that gets covered moves to the first reachable one.
TEST_F(UITest, KeyFocusSkipsButtonsATouchCannotReach) {
    Entity* left = MakeWidget("Left", -200, 0);
    Entity* middle = MakeWidget("Middle", 0, 0);
    Entity* right = MakeWidget("Right", 200, 0);
    for (Entity* e : {left, middle, right}) e->AddComponent<Button>();
    // At 120 units wide and depth 5 it hides the 100 unit middle button completely. It has no
    // Button of its own, so it blocks the focus without being a candidate for it.
    Entity* cover = MakeWidget("Cover", 0, 0, 120, 120, 5);  // a hit area, not a button
    // The order matters: the key goes down before the frame, KeyFocus steps after the frame has
    // taken the input in, and only then is the key released. The release is handled by the
    // following frame, so the next call starts with a fresh press. Called without a key, it shows
    // what the focus does by itself.
    auto frame = [&](KeyCode key = KeyCode::None) {
        if (key != KeyCode::None) Input::InjectKeyDown(key);
        loop.Frame(1.0f / 60);
        KeyFocus::Step(cameraObject);
        if (key != KeyCode::None) Input::InjectKeyUp(key);
    };
    frame(KeyCode::RightArrow);  // keys in use; the first frame shown moves nothing
    EXPECT_EQ(KeyFocus::focused(), left);
    frame(KeyCode::RightArrow);
    EXPECT_EQ(KeyFocus::focused(), right) << "the covered middle button is stepped over";
    frame(KeyCode::LeftArrow);
    EXPECT_EQ(KeyFocus::focused(), left);

    // Moving the cover from 0 to -200 hides Left and uncovers Middle in one go. The step that
    // follows has no key press, so the focus must leave the covered button unprompted.
    cover->transform()->SetLocalPosition({-200, 0, 0});  // now over the focused one
    frame();
    EXPECT_EQ(KeyFocus::focused(), middle) << "the first reachable button in reading order";
    frame(KeyCode::LeftArrow);
    EXPECT_EQ(KeyFocus::focused(), middle) << "nothing reachable to the left";
    frame(KeyCode::RightArrow);
    EXPECT_EQ(KeyFocus::focused(), right);
}

TEST_F(UITest, SimulatedClicksTakeTheSamePathAndSeeTheTouch) {
    Entity* a = MakeWidget("A", 120, -40);
    a->AddComponent<Recorder>();
    Entity* hidden = MakeWidget("Hidden", 0, 0);
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    loop.Frame(1.0f / 60);

    // The current pointer is readable only during delivery, so the probe copies the id and
    // position inside the callback. It ignores the release, which would otherwise overwrite what
    // was seen at the press.
    struct Probe : Component, PointerTarget {
        int id = 0;
        Vec2 at;
        void OnPress(bool down) override {
            if (!down) return;
            id = PointerRouter::currentPointerId;
            at = PointerRouter::currentPointer->position;
        }
    };
    // Sits on the same entity as the Recorder. Both must receive the press, which shows that an
    // event goes to each pointer target on an entity and not just the first.
    auto* probe = a->AddComponent<Probe>();
    EXPECT_TRUE(PointerRouter::SimulateClick(a));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));
    EXPECT_EQ(probe->id, PointerRouter::kSimulatedTouchId);
    // A simulated click touches the widget's centre. For the UI point (120, -40) that is screen
    // pixel (760, 320).
    EXPECT_NEAR(probe->at.x, Pixel(120, -40).x, 1e-3f);
    EXPECT_NEAR(probe->at.y, Pixel(120, -40).y, 1e-3f);
    EXPECT_EQ(PointerRouter::currentPointer, nullptr);

    journal.clear();
    // False tells the caller that nothing was clicked. An inactive widget gives it both directly
    // and by path, and so does a path that leads to no entity; the successful click afterwards
    // shows that only A's events entered the journal.
    EXPECT_FALSE(PointerRouter::SimulateClick(hidden));
    EXPECT_FALSE(UITestDriver::Click("ScreenRoot/Camera/Hidden"));
    EXPECT_FALSE(UITestDriver::Click("ScreenRoot/Camera/Missing"));
    EXPECT_TRUE(UITestDriver::Click("ScreenRoot/Camera/A"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));
}

TEST_F(UITest, ClickListsRunCallablesAndNamedMethods) {
    Entity* g = MakeWidget("Button", 0, 0);
    auto* button = g->AddComponent<Button>();
    auto* pager = g->AddComponent<Pager>();
    loop.Frame(1.0f / 60);

    // The lambda checks Button::current while the list runs, which is how a handler learns which
    // button called it. After the click it is expected to be empty again.
    MethodCall::Add(button->onClick, [&] {
        journal.push_back(Button::current.Get() == button ? "callable with current" : "callable");
    });
    // Adding the same target, method and parameter twice leaves one entry. Without that the
    // journal would hold "ShowIntro 2" twice before "CloseIntro".
    MethodCall::Add(button->onClick, MethodCall(pager, "ShowIntro", 2));
    MethodCall::Add(button->onClick, MethodCall(pager, "ShowIntro", 2));  // the same call once
    MethodCall::Add(button->onClick, MethodCall(pager, "CloseIntro"));
    MethodCall::Add(button->onClick, MethodCall(pager, "Say", "hi"));
    // A name given in code to a lambda; a float parameter fits an int argument.
    ComponentMethods::Add<Pager>("Twice", [](Pager& p, int n) { p.ShowIntro(2 * n); });
    // 1.5 reaches the int argument as 1, and the lambda doubles it, giving "ShowIntro 2". Rounding
    // up to 2 would have given "ShowIntro 4".
    MethodCall::Add(button->onClick, MethodCall(pager, "Twice", 1.5f));
    ASSERT_TRUE(PointerRouter::SimulateClick(g));
    EXPECT_EQ(journal, (std::vector<std::string>{"callable with current", "ShowIntro 2", "CloseIntro",
                                                 "Say hi", "ShowIntro 2"}));
    EXPECT_FALSE(Button::current);

    // An unknown name or an argument that does not fit: one log line naming the object, then quiet.
    journal.clear();
    // Set replaces the whole list, so the working calls from above are gone and the journal stays
    // empty. Add then appends the second bad entry.
    MethodCall::Set(button->onClick, MethodCall(pager, "Missing"));
    MethodCall::Add(button->onClick, MethodCall(pager, "ShowIntro", std::string("x")));
    LogCapture log;
    // Two bad entries clicked twice would make four errors if each attempt were logged. Two are
    // expected: each entry reports its problem once and is silent on later runs.
    PointerRouter::SimulateClick(g);
    PointerRouter::SimulateClick(g);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("ScreenRoot/Camera/Button"));
    EXPECT_TRUE(log.Contains("'Missing'"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UITest, ListsChangedWhileRunningStaySound) {
    std::vector<MethodCall> list;
    // Captured by reference, because the id is known only after the first entry has been added. By
    // the time the list runs, it holds the id of the entry to remove.
    int removeMe = 0;
    MethodCall::Add(list, [&] {
        journal.push_back("first");
        // Adds to its own list (the next run sees it) and removes an entry that has not run yet.
        MethodCall::Add(list, [] { journal.push_back("added"); });
        MethodCall::Remove(list, removeMe);
    });
    removeMe = MethodCall::Add(list, [] { journal.push_back("removed"); });
    MethodCall::Add(
        list, [] { journal.push_back("once"); }, true);
    // Clears the list from inside a running entry, which also throws away the "added" entry made
    // earlier in the same run. "fresh" is then the sole entry left for the second run.
    MethodCall::Add(list, [&] {
        journal.push_back("last");
        list.clear();
        MethodCall::Add(list, [] { journal.push_back("fresh"); });
    });
    // The first run skips "removed", taken out before its turn, and skips "added" and "fresh",
    // which joined during the run. Iterating over the live vector without care for this would
    // leave references dangling when it grows or is cleared.
    MethodCall::Execute(list);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "once", "last"}));
    journal.clear();
    MethodCall::Execute(list);
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh"}));
}

TEST_F(UITest, DisabledButtonIgnoresClicksAndLooksDisabled) {
    Entity* g = MakeWidget("Button", 0, 0);
    // Coloured before the button is added, because this is the tint expected back once the button
    // is clickable again. A distinctive value makes a reset to plain white show up.
    g->GetComponent<Sprite>()->color = Color{0.2f, 0.4f, 0.6f, 1};
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    MethodCall::Add(button->onClick, [&] { ++clicks; });
    loop.Frame(1.0f / 60);

    button->clickable = false;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->GetComponent<Sprite>()->color, button->disabledColor);
    // Tries a real touch and a simulated click, since both must respect the flag. The final count
    // of 1 also shows that the refused clicks are not saved up and delivered on re-enabling.
    Tap(Pixel(0, 0));
    PointerRouter::SimulateClick(g);
    EXPECT_EQ(clicks, 0);

    button->clickable = true;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->GetComponent<Sprite>()->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    Tap(Pixel(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TogglesInAGroupActLikeRadioButtons) {
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Entity* g = MakeWidget("Toggle" + std::to_string(i), -200.0f + 200.0f * static_cast<float>(i), 0);
        // The mark lies above its toggle at depth 1, so it must not be a raycast target; otherwise
        // it would take the tap meant for the toggle.
        Entity* mark = MakeWidget("Mark", 0, 0, 10, 10, 1, g->transform());
        mark->GetComponent<Sprite>()->raycastTarget = false;
        auto* t = g->AddComponent<Toggle>();
        t->group = 7;
        t->activeSprite = mark->GetComponent<Sprite>();
        // Set directly before the first frame. The initial state makes no onChange call: the
        // journal checked after the tap contains only the tap's two entries.
        t->value = i == 0;
        // Writes " on" only if Toggle::current is this toggle and its value is already new when
        // the callback runs. A late update or a wrong current would read " off" and fail the
        // comparison.
        MethodCall::Add(t->onChange, [t] {
            journal.push_back(t->name() + (Toggle::current.Get() == t && t->value ? " on" : " off"));
        });
        toggles.push_back(t);
    }
    loop.Frame(1.0f / 60);
    auto markAlpha = [&](int i) { return toggles[i]->activeSprite->alpha(); };
    EXPECT_EQ(markAlpha(0), 1);
    EXPECT_EQ(markAlpha(1), 0);

    // Turning on the middle toggle first turns off the one that was on, so listeners hear "off"
    // before "on" and never see two members of the group on at once.
    Tap(Pixel(0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"Toggle0 off", "Toggle1 on"}));
    EXPECT_FALSE(toggles[0]->value);
    EXPECT_TRUE(toggles[1]->value);
    EXPECT_EQ(markAlpha(0), 0);
    EXPECT_EQ(markAlpha(1), 1);
    EXPECT_EQ(Toggle::GetActiveToggle(7), toggles[1]);

    // Clicking the one that is on keeps it on.
    journal.clear();
    PointerRouter::SimulateClick(toggles[1]->entity());
    EXPECT_TRUE(toggles[1]->value);
    EXPECT_TRUE(journal.empty());

    // Without a group a click flips it.
    toggles[2]->group = 0;
    // Group 0 means no group. The third toggle can then be switched off by a click, and switching
    // it on leaves the second one of group 7 alone.
    PointerRouter::SimulateClick(toggles[2]->entity());
    PointerRouter::SimulateClick(toggles[2]->entity());
    EXPECT_EQ(journal, (std::vector<std::string>{"Toggle2 on", "Toggle2 off"}));
    EXPECT_TRUE(toggles[1]->value);
}

TEST_F(UITest, GridLaysOutChildrenInCells) {
    struct Case {
        Grid::Arrangement arrangement;
        int perLine;
        bool skipInactive;
        Grid::Sorting sorting;
        std::vector<Vec2> expected;  // for children C, A, B, D (B inactive) in hierarchy order
    };
    // Cells are 10 wide and 20 high, and rows go downwards. With two per line and B skipped, C
    // gets (0, 0), A gets (10, 0) and D wraps to (0, -20); vertically A goes below C and D starts
    // the next column at (10, 0). Zero per line means no wrapping. Alphabetic order puts A first,
    // so C moves to (10, 0). The empty entries stand for the skipped B and are never compared.
    const std::vector<Case> cases = {
        {Grid::Arrangement::Horizontal, 2, true, Grid::Sorting::None, {{0, 0}, {10, 0}, {}, {0, -20}}},
        {Grid::Arrangement::Horizontal, 0, true, Grid::Sorting::None, {{0, 0}, {10, 0}, {}, {20, 0}}},
        {Grid::Arrangement::Vertical, 2, true, Grid::Sorting::None, {{0, 0}, {0, -20}, {}, {10, 0}}},
        {Grid::Arrangement::Horizontal,
         2,
         false,
         Grid::Sorting::None,
         {{0, 0}, {10, 0}, {0, -20}, {10, -20}}},
        {Grid::Arrangement::Horizontal, 0, true, Grid::Sorting::Alphabetic, {{10, 0}, {0, 0}, {}, {20, 0}}},
    };
    for (const Case& c : cases) {
        Entity* g = Entity::Create("Grid", cameraObject->transform());
        auto* grid = g->AddComponent<Grid>();
        grid->cellWidth = 10;
        grid->cellHeight = 20;
        grid->arrangement = c.arrangement;
        grid->perLine = c.perLine;
        grid->skipInactive = c.skipInactive;
        grid->sorting = c.sorting;
        std::vector<Entity*> kids;
        for (const char* n : {"C", "A", "B", "D"}) {
            kids.push_back(Entity::Create(n, g->transform()));
            // Starts away from any cell, so a child the grid left alone at (99, 99) cannot be
            // confused with one it placed at the origin.
            kids.back()->transform()->SetLocalPosition({99, 99, 0});
        }
        kids[2]->SetActive(false);
        loop.Frame(1.0f / 60);  // Start lays them out
        for (size_t i = 0; i < kids.size(); ++i) {
            if (i == 2 && c.skipInactive) {
                EXPECT_EQ(kids[i]->transform()->localPosition(), (Vec3{99, 99, 0}));
                continue;
            }
            EXPECT_EQ(kids[i]->transform()->localPosition(), (Vec3{c.expected[i].x, c.expected[i].y, 0}))
                << "child " << kids[i]->name << ", case " << (&c - cases.data());
        }
        Destroy(g);
        loop.Frame(1.0f / 60);
    }

    // Asking again after a change.
    Entity* g = Entity::Create("Grid", cameraObject->transform());
    auto* grid = g->AddComponent<Grid>();
    grid->cellWidth = 50;
    loop.Frame(1.0f / 60);
    // The grid was laid out while it had no children. These two arrive later, and setting
    // layOutNow makes the next frame place them at 0 and 50.
    Entity* late = Entity::Create("Late", g->transform());
    Entity::Create("Later", g->transform());
    grid->layOutNow = true;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->transform()->Find("Later")->localPosition(), (Vec3{50, 0, 0}));
    EXPECT_EQ(late->transform()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(UITest, TweenReachesItsEndExactlyAtItsDuration) {
    Entity* g = MakeWidget("Moving", 0, 0);
    auto* tween = g->AddComponent<MoveTween>();
    tween->from = {0, 0, 0};
    tween->to = {100, 30, 0};
    tween->duration = 0.5f;
    int finished = 0;
    MethodCall::Add(tween->onFinished, [&] { ++finished; });
    // Disabled before the first frame so that it does not start by itself. From here on the test
    // alone decides when it plays.
    tween->SetEnabled(false);
    loop.Frame(1.0f / 60);

    // Moved off the start first; at (0, 0, 0) the check after Rewind would pass even if Rewind did
    // nothing.
    g->transform()->SetLocalPosition({7, 7, 7});
    tween->Rewind();
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{0, 0, 0}));  // the start shows at once
    tween->PlayForward();
    EXPECT_TRUE(tween->enabled());
    // Half a second is 30 frames of 1/60. After 29 the tween must still be running, and the 30th
    // has to land on the end value exactly, with no tolerance, then disable it and report once.
    loop.RunFrames(29);
    EXPECT_LT(g->transform()->localPosition().x, 100);
    EXPECT_TRUE(tween->enabled());
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{100, 30, 0}));
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(finished, 1);
    loop.RunFrames(5);
    EXPECT_EQ(finished, 1);

    // Played again from the start, and backwards to `from`.
    tween->Rewind();
    tween->PlayForward();
    loop.RunFrames(30);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{100, 30, 0}));
    tween->PlayReverse();
    loop.RunFrames(30);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{0, 0, 0}));
    // One call for each completed play: the first, the replay and the reverse. Reaching the start
    // backwards counts as finishing too.
    EXPECT_EQ(finished, 3);
}

// A label inside a panel that a tween grows into place is drawn with the size it will end at, so its
// text is laid out once; a tween that shrinks or plays backwards, or has ended, tells nothing.
TEST_F(UITest, AGrowingPanelTellsItsLabelsTheSizeTheyEndAt) {
    Entity* panel = Entity::Create("Panel", cameraObject->transform());
    auto* tween = panel->AddComponent<ScaleTween>();
    tween->from = {0.5f, 0.5f, 1};
    tween->to = {1, 1, 1};
    tween->duration = 0.2f;
    Entity* text = Entity::Create("Title", panel->transform());
    auto* label = text->AddComponent<Label>();
    label->text = "Review";
    label->fontSize = 40;
    // Collects the draw list directly, without going through a render backend, and returns the
    // first label in it. If there is none it records a failure and returns an empty command, so
    // the test goes on to its other checks.
    auto labelCommand = [] {
        std::vector<UIDrawCommand> commands;
        UIDrawList::Collect(commands, nullptr);
        for (const UIDrawCommand& c : commands)
            if (c.kind == UIDrawCommand::Kind::Label) return c;
        ADD_FAILURE() << "no label drawn";
        return UIDrawCommand{};
    };
    tween->Rewind();
    tween->PlayForward();
    loop.Frame(1.0f / 60);
    UIDrawCommand c = labelCommand();
    EXPECT_LT(c.fontSize, 40);
    EXPECT_EQ(c.grownFontSize, 40);
    // Growth is the factor still to come: the final scale divided by the present one. With the
    // panel at 0.5 and ending at 1 it would be 2, so multiplying it by the current scale gives 1.
    EXPECT_NEAR(c.growth * panel->transform()->localScale().y, 1, 1e-4);
    // 0.2 seconds take 12 frames, so 20 go well past the end. A grown size of 0 and a growth of 1
    // then mean that no further growth is announced.
    loop.RunFrames(20);
    EXPECT_FALSE(tween->enabled());
    c = labelCommand();
    EXPECT_EQ(c.fontSize, 40);
    EXPECT_EQ(c.grownFontSize, 0) << "grown";
    EXPECT_EQ(c.growth, 1);

    tween->PlayReverse();
    loop.Frame(1.0f / 60);
    c = labelCommand();
    EXPECT_LT(c.fontSize, 40);
    EXPECT_EQ(c.grownFontSize, 0) << "shrinking away";
    loop.RunFrames(20);
    EXPECT_FALSE(tween->enabled());
    EXPECT_EQ(ScaleTween::GrowthAhead(*text->transform()).y, 1) << "played back to its start";
}

TEST_F(UITest, TweensInRealTimeRunWhileTheGameIsPaused) {
    Entity* g = MakeWidget("Fading", 0, 0);
    auto* real = g->AddComponent<FadeTween>();
    real->from = 0;
    real->to = 1;
    real->duration = 0.25f;
    real->delay = 0.1f;
    real->unscaled = true;
    Entity* h = MakeWidget("Moving", 0, 0);
    auto* scaled = h->AddComponent<MoveTween>();
    scaled->to = {10, 0, 0};
    scaled->duration = 0.25f;
    // Time scale 0 is the pause. Only the tween marked unscaled may advance; the other stays at
    // its start and remains enabled, waiting for time to move again.
    Time::SetTimeScale(0);
    for (Tween* t : std::vector<Tween*>{real, scaled}) {
        t->Rewind();
        t->PlayForward();
    }
    // Six frames make up the 0.1 second delay, during which the alpha stays at `from`. The 15
    // frames after that are the 0.25 second duration.
    loop.RunFrames(6);  // the delay
    EXPECT_EQ(g->GetComponent<Sprite>()->alpha(), 0);
    loop.RunFrames(15);
    EXPECT_EQ(g->GetComponent<Sprite>()->alpha(), 1);
    EXPECT_FALSE(real->enabled());
    EXPECT_EQ(h->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(scaled->enabled());
    // The time scale is global state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(UITest, DraggedCopyDropsIntoAContainer) {
    Entity* list = Entity::Create("List", cameraObject->transform());
    Entity* item = MakeWidget("Skill", -300, 0, 80, 80, 1, list->transform());
    auto* drag = item->AddComponent<Draggable>();
    drag->dragCopy = true;
    Entity* slot = MakeWidget("Slot", 300, 0, 120, 120);
    auto* container = slot->AddComponent<DropZone>();
    Entity* holder = Entity::Create("Holder", slot->transform());
    holder->AddComponent<Grid>();
    // A dropped item becomes a child of the holder and not of the slot itself, so the holder's
    // grid is what positions it.
    container->reparentTarget = holder->transform();
    slot->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);

    Input::InjectTouchDown(2, Pixel(-300, 0));
    loop.Frame(1.0f / 60);
    // This move is long enough to start the drag. From then on draggedItem refers to the copy,
    // which must follow the pointer, while the original remains in its list.
    Input::InjectTouchMove(2, Pixel(0, 10));
    loop.Frame(1.0f / 60);
    ASSERT_TRUE(Draggable::draggedItem);
    Entity* copy = Draggable::draggedItem->entity();
    EXPECT_NE(copy, item);
    EXPECT_NEAR(copy->transform()->position().x, root->GetComponent<ScreenRoot>()->UIToWorld({0, 10}).x,
                1e-4f);
    Input::InjectTouchMove(2, Pixel(300, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(2, Pixel(300, 0));
    loop.Frame(1.0f / 60);

    // The copy carries the original's name, hence "drop Skill". No events of the item are listed
    // because only the slot has a Recorder.
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot:drop Skill"}));
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (Vec3{0, 0, 0}));  // laid out by the holder's grid
    EXPECT_EQ(item->transform()->parent(), list->transform());       // the original stays
    EXPECT_FALSE(Draggable::draggedItem);

    // The item itself, dropped on nothing, goes home.
    drag->dragCopy = false;
    // Cleared before both drags that follow. The single entry at the end therefore also shows that
    // the drag onto nothing sent the slot no drop.
    journal.clear();
    EXPECT_TRUE(PointerRouter::SimulateDrag(item, nullptr));
    EXPECT_EQ(item->transform()->parent(), list->transform());
    EXPECT_EQ(item->transform()->localPosition(), (Vec3{-300, 0, 0}));
    // And dropped on the slot, it moves there.
    EXPECT_TRUE(UITestDriver::Drag("ScreenRoot/Camera/List/Skill", "ScreenRoot/Camera/Slot"));
    EXPECT_EQ(item->transform()->parent(), holder->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot:drop Skill"}));
}

TEST_F(UITest, ScrollViewKeepsItsContentInsideTheClip) {
    Entity* view = Entity::Create("View", cameraObject->transform());
    auto* panel = view->AddComponent<WidgetLayer>();
    panel->clipping = true;
    panel->clipSize = {100, 100};
    auto* scroll = view->AddComponent<ScrollView>();
    Entity* content = Entity::Create("Content", view->transform());
    // Four rows of 50 units, centred at 0, -50, -100 and -150, make 200 units of content. The clip
    // reaches from -50 to 50, so 100 units are left to scroll.
    for (int i = 0; i < 4; ++i) {
        Entity* row = MakeWidget("Row" + std::to_string(i), 0, -50.0f * static_cast<float>(i), 100, 50, 0,
                                 content->transform());
        row->AddComponent<DragScrolls>();
    }
    loop.Frame(1.0f / 60);
    scroll->ScrollToStart();
    // 200 units of rows in a 100 unit clip: the top row's top at the clip's top.
    EXPECT_NEAR(scroll->contentBounds().yMax(), 50, 1e-3f);
    scroll->Drag({0, 60});
    EXPECT_NEAR(scroll->contentBounds().yMax(), 110, 1e-3f);
    // The bottom edge stops at the clip's bottom, -50, however far the drag goes. That leaves the
    // top edge at 150, the other end of its range from 50.
    scroll->Drag({30, 1000});  // no sideways movement, and not past the bottom
    EXPECT_NEAR(scroll->contentBounds().yMin(), -50, 1e-3f);
    EXPECT_NEAR(content->transform()->localPosition().x, 0, 1e-3f);
    // Halfway between the two ends: the top edge goes from 50 at the start to 150 at the end, so
    // 0.5 puts it at 100.
    scroll->SetDragAmount(0, 0.5f);
    EXPECT_NEAR(scroll->contentBounds().yMax(), 100, 1e-3f);

    // A drag on a row scrolls the view; the rows outside the clip cannot be touched.
    scroll->ScrollToStart();
    EXPECT_EQ(PointerRouter::Raycast(Pixel(0, -150)), nullptr);
    // The touch moves 40 units and the top edge goes from 50 to 90. The full distance counts,
    // including the part needed to get past the drag threshold.
    Input::InjectTouchDown(1, Pixel(0, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(0, 40));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(1, Pixel(0, 40));
    loop.Frame(1.0f / 60);
    EXPECT_NEAR(scroll->contentBounds().yMax(), 90, 1e-3f);
}

// A headless frame builds no draw list unless a reader asked for one, and stops when it no longer asks.
TEST_F(UITest, NullBackendListsTheUIOnlyWhenAsked) {
    MakeWidget("Badge", 0, 0);
    // The cast is unchecked and relies on the fixture's FrameLoop using the null backend. Giving
    // the loop another renderer would make it invalid.
    auto& backend = static_cast<NullRenderBackend&>(loop.renderer());
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(backend.lastUI().empty());

    backend.KeepUI();
    loop.Frame(1.0f / 60);
    // Exactly one command: the root and the camera draw nothing themselves, so whatever is listed
    // comes from the test's own widgets.
    ASSERT_EQ(backend.lastUI().size(), 1u);
    EXPECT_EQ(backend.lastUI()[0].spriteName, "Badge");

    backend.KeepUI(false);
    EXPECT_TRUE(backend.lastUI().empty());  // no stale frame left to read
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(backend.lastUI().empty());
}

TEST(LabelMarkup, ColourMarksBecomeRuns) {
    // Half transparent on purpose. The marks give only red, green and blue, and the coloured runs
    // must keep the alpha of the base colour.
    const Color base{1, 1, 1, 0.5f};
    const Color red = Color::FromHex(0xff0000, 0.5f), green = Color::FromHex(0x00ff00, 0.5f);
    struct Case {
        std::string text;
        std::vector<Label::Run> runs;
    };
    // Marks nest: closing green returns to red, and closing red returns to the base colour. A
    // close with nothing open is dropped, and an unclosed colour runs to the end. Brackets that do
    // not hold six hex digits stay as text, and a run without text is left out.
    const std::vector<Case> cases = {
        {"plain", {{"plain", base}}},
        {"[ff0000]red[-] and white", {{"red", red}, {" and white", base}}},
        {"a[FF0000]b[00ff00]c[-]d[-]e", {{"a", base}, {"b", red}, {"c", green}, {"d", red}, {"e", base}}},
        {"[-]stray close", {{"stray close", base}}},
        {"[ff0000]open to the end", {{"open to the end", red}}},
        {"[zz0000] and [12345] and [b]", {{"[zz0000] and [12345] and [b]", base}}},
        {"[ff0000][-]", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Label::ParseMarkup(c.text, base), c.runs) << c.text;
    EXPECT_EQ(Label::StripMarkup("[ff0000]1,000[-] won"), "1,000 won");

    Label label;
    label.text = "[00ff00]ok[-]";
    EXPECT_EQ(label.processedText(), "ok");
    label.markup = false;
    EXPECT_EQ(label.processedText(), "[00ff00]ok[-]");
}

TEST_F(UITest, LayoutFromContentLoadsAndWorks) {
    // The process id keeps test processes running side by side from writing into the same
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("uitest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI");
    // The target "@" leads to the layout's root, where the Pager sits, although the button is on
    // the child Next. The first call finds its component from the method name alone and the second
    // names it; both must work.
    std::ofstream(dir / "UI" / "TestWindow.json") << R"({
      "name": "TestWindow",
      "components": [{"type": "WidgetLayer", "depth": 2}, {"type": "Pager"}],
      "children": [
        {"name": "Title", "transform": {"position": [0, 200, 0]},
         "components": [{"type": "Label", "text": "[ffcc00]Hello[-] there", "fontSize": 30,
                         "pivot": "Top", "alignment": "Left"}]},
        {"name": "Next", "transform": {"position": [0, -100, 0]},
         "components": [{"type": "Sprite", "atlas": "Common", "spriteName": "btn_next", "width": 160,
                         "height": 60, "spriteType": "Filled", "fillAmount": 0.5, "isGray": true},
                        {"type": "Button",
                         "onClick": [{"target": "@", "method": "ShowIntro", "parameter": 1},
                                     {"target": "@", "component": "Pager", "method": "CloseIntro"}]}]},
        {"name": "Fade", "components": [{"type": "Sprite", "spriteName": "dim"},
                                        {"type": "FadeTween", "from": 0, "to": 1, "duration": 0.5,
                                         "style": "Once", "unscaled": true}]},
        {"name": "Grid", "components": [{"type": "Grid", "cellWidth": 40, "arrangement": "Horizontal"}],
         "children": [{"name": "A"}, {"name": "B"}]},
        {"name": "Check", "components": [{"type": "Sprite", "spriteName": "check"},
                                         {"type": "Toggle", "group": 3, "value": true}]}
      ]
    })";
    Assets::SetRoots({dir});
    LogCapture log;
    const Prefab* layout = Assets::Load("UI/TestWindow");
    ASSERT_NE(layout, nullptr);
    Entity* window = Spawn(*layout, cameraObject->transform());
    loop.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Stricter than the error count above: a log line of whatever level fails the test, and its
    // text becomes the failure message.
    for (auto& l : log.lines()) ADD_FAILURE() << l.text;

    EXPECT_EQ(UITestDriver::LabelText("ScreenRoot/Camera/TestWindow/Title"), "Hello there");
    EXPECT_EQ(window->transform()->Find("Grid/B")->localPosition(), (Vec3{40, 0, 0}));
    EXPECT_TRUE(window->transform()->Find("Check")->entity()->GetComponent<Toggle>()->value);
    EXPECT_TRUE(UITestDriver::Click("ScreenRoot/Camera/TestWindow/Next"));
    EXPECT_EQ(journal, (std::vector<std::string>{"ShowIntro 1", "CloseIntro"}));

    // What the frame drew, in order, as the null backend kept it.
    auto& backend = static_cast<NullRenderBackend&>(loop.renderer());
    // Requested only now, so the list comes from the frames that follow. Thirty of them cover the
    // fade's 0.5 seconds.
    backend.KeepUI();
    loop.RunFrames(30);
    const auto& drawn = backend.lastUI();
    std::vector<std::string> seen;
    for (const UIDrawRecord& d : drawn)
        seen.push_back(d.kind == UIDrawCommand::Kind::Label ? "label " + d.text : "sprite " + d.spriteName);
    // The four appear in the order of the layout's children. The grid and its children have
    // nothing to draw, so they leave no record.
    EXPECT_EQ(seen, (std::vector<std::string>{"label Hello there", "sprite btn_next", "sprite dim",
                                              "sprite check"}));
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].runs.size(), 2u);
    EXPECT_EQ(drawn[0].objectPath, "ScreenRoot/Camera/TestWindow/Title");
    EXPECT_EQ(drawn[0].fontSize, 30);
    EXPECT_EQ(drawn[1].fillAmount, 0.5f);
    EXPECT_TRUE(drawn[1].gray);
    // The rectangle is in screen pixels and starts at its lowest x and y. The sprite's centre (0,
    // -100) is pixel (640, 260); taking off half of 160 x 60 gives (560, 230).
    EXPECT_EQ(drawn[1].rect, (Rect{640 - 80, 360 - 100 - 30, 160, 60}));
    EXPECT_EQ(drawn[2].color.a, 1);  // the fade ran to its end
    std::filesystem::remove_all(dir);
}

}  // namespace uitest
