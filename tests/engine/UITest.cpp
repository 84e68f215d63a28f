/*
 * Runs the UI in a FrameLoop without a window and checks what widgets receive, how they move and
 * what would be drawn. The fixture builds a UIRoot with a Camera below it, and tests hang widgets
 * there, inject touches or simulate clicks, and step frames of a sixtieth of a second. Injected
 * input takes effect in the frame that follows, while simulated clicks and drags are delivered
 * within the call. Receivers and callbacks append to one shared journal, so a single comparison
 * checks which events arrived, at which object and in what order.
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
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragDropContainer.h"
#include "engine/ui/UIDragDropItem.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/UIToggle.h"

using namespace engine;

namespace uitest {

// One list for all objects, so the order of events between two widgets shows as well. SetUp clears
// it, and a test clears it again between steps it wants to compare alone.
std::vector<std::string> journal;

// Writes every UI event it gets into the journal as "<object>:<event>".
class Recorder : public Component, public UIEventReceiver {
public:
    void OnPress(bool down) override { Note(down ? "press" : "release"); }
    void OnClick() override { Note("click"); }
    void OnDragStart() override { Note("dragStart"); }
    // The movement is not noted, so two moves in a drag give two equal entries.
    void OnDrag(Vec2) override { Note("drag"); }
    void OnDragEnd() override { Note("dragEnd"); }
    // The receiver comes first and the dropped object second: "B:drop A" means A was let go over
    // B.
    void OnDrop(GameObject* g) override { Note("drop " + (g ? g->name : std::string("null"))); }
    void Note(const std::string& what) { journal.push_back(gameObject()->name + ":" + what); }
};

// Methods reached by name from click lists.
class Pager : public Component {
public:
    // The three methods take an int, nothing and a string, so click lists are tried with each kind
    // of argument.
    void ShowIntro(int page) { journal.push_back("ShowIntro " + std::to_string(page)); }
    void CloseIntro() { journal.push_back("CloseIntro"); }
    void Say(std::string s) { journal.push_back("Say " + s); }
};

// Component types are also registered in SetUp, which lets a layout file create a Pager by its
// type name. The method names are the ones click lists use, from code and from a layout's "method"
// field.
DESKRAID_COMPONENT(Recorder, Component)
DESKRAID_COMPONENT(Pager, Component)
DESKRAID_METHOD(Pager, ShowIntro);
DESKRAID_METHOD(Pager, CloseIntro);
DESKRAID_METHOD(Pager, Say);

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before building, so nothing a previous test left can take touches or appear in the
        // draw list.
        FrameLoop::ResetWorld();
        RegisterEngineComponents();
        DESKRAID_REGISTER(Recorder);
        DESKRAID_REGISTER(Pager);
        journal.clear();
        root = GameObject::Create("UIRoot");
        root->AddComponent<UIRoot>();
        // This nesting is why object paths in the tests begin with "UIRoot/Camera/".
        cameraObject = GameObject::Create("Camera", root->transform());
        cameraObject->AddComponent<UICamera>();
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        // The layout test points the roots at a temporary directory which it then deletes, so they
        // must not stay in force.
        Resources::ResetRoots();
    }

    // A hit-area sprite of w x h UI units centred at (x, y) under `parent` (the camera by default).
    GameObject* Widget(const std::string& name, float x, float y, int w = 100, int h = 100, int depth = 0,
                       Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent ? parent : cameraObject->transform());
        g->transform()->SetLocalPosition({x, y, 0});
        auto* s = g->AddComponent<UISprite>();
        s->width = w;
        s->height = h;
        s->depth = depth;
        // The sprite carries the widget's name, so a draw list can be matched to widgets.
        s->spriteName = name;
        s->raycastTarget = true;
        return g;
    }
    // Screen pixel of a UI point: the default screen is 1280 x 720, one pixel per UI unit.
    static Vec2 Pixel(float x, float y) { return {640 + x, 360 + y}; }

    // Press and release each get a frame of their own, so the press has been handled before the
    // release is injected.
    void Tap(Vec2 at) {
        Input::InjectTouchDown(1, at);
        loop.Frame(1.0f / 60);
        Input::InjectTouchUp(1, at);
        loop.Frame(1.0f / 60);
    }

    FrameLoop loop;
    // Plain pointers into the world: they hold good from SetUp until TearDown resets it.
    GameObject* root = nullptr;
    GameObject* cameraObject = nullptr;
};

TEST_F(UITest, TouchReachesTheFrontMostLiveHitArea) {
    GameObject* back = Widget("Back", 0, 0, 200, 200, 1);
    GameObject* front = Widget("Front", 0, 0, 100, 100, 5);
    GameObject* plain = Widget("Plain", 0, 0, 100, 100, 9);
    plain->GetComponent<UISprite>()->raycastTarget = false;  // drawn on top but no hit area
    loop.Frame(1.0f / 60);
    const Vec2 centre = Pixel(10, 10);
    // All three widgets cover (10, 10). Plain drops out for want of a hit area, and Front's depth
    // 5 beats Back's 1. At (80, 80) only Back is hit, as it reaches 100 units from the centre and
    // Front 50.
    EXPECT_EQ(UICamera::Raycast(centre), front);
    EXPECT_EQ(UICamera::Raycast(Pixel(80, 80)), back);  // outside the small one
    EXPECT_EQ(UICamera::Raycast(Pixel(300, 0)), nullptr);

    // No frame runs between these changes and the raycasts, so Raycast has to see the current
    // state of objects and sprites.
    front->SetActive(false);
    EXPECT_EQ(UICamera::Raycast(centre), back);
    front->SetActive(true);
    front->GetComponent<UISprite>()->SetEnabled(false);
    EXPECT_EQ(UICamera::Raycast(centre), back);
    front->GetComponent<UISprite>()->SetEnabled(true);

    // A panel's depth wins over widget depths: the back widget's panel lifts it over the front one.
    back->AddComponent<UIPanel>()->depth = 3;
    // Panel depth is compared first and not added: 3 + 1 would make 4 for Back and lose to Front's
    // 5.
    EXPECT_EQ(UICamera::Raycast(centre), back);

    // A clipping panel hides the part of its widgets outside the clip from touches.
    auto* clip = back->GetComponent<UIPanel>();
    clip->clipping = true;
    // The clip reaches 25 units each way. (10, 10) is inside it; (40, 40) is outside, though still
    // within Back's own 200 units, so the touch falls through to Front.
    clip->clipSize = {50, 50};
    EXPECT_EQ(UICamera::Raycast(Pixel(10, 10)), back);
    EXPECT_EQ(UICamera::Raycast(Pixel(40, 40)), front);
}

TEST_F(UITest, TouchesDeliverPressClickDragAndDrop) {
    GameObject* a = Widget("A", -200, 0);
    GameObject* b = Widget("B", 200, 0);
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);

    Tap(Pixel(-200, 0));
    // The release comes before the click, an order that receivers can rely on.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));

    // Pressed on A, released on B without dragging far: no click for either, the release goes to A.
    journal.clear();
    // A spans -250 to -150, so the finger ends still on A and the gesture counts as a tap.
    Input::InjectTouchDown(1, Pixel(-200, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(-195, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(1, Pixel(-195, 0));
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));  // 5 units < threshold

    journal.clear();
    Input::InjectTouchDown(1, Pixel(-200, 0));
    loop.Frame(1.0f / 60);
    // The first move of 200 units passes the threshold and gives both dragStart and a drag in one
    // frame; the second gives another drag. A keeps receiving events while the finger is over B,
    // which gets only the drop, and there is no click.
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
    // Move and button go into the same frame, so the press must land at the new position.
    Input::InjectMouseMove(Pixel(200, 0));
    Input::InjectMouseButton(0, true);
    loop.Frame(1.0f / 60);
    Input::InjectMouseButton(0, false);
    loop.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:press", "B:release", "B:click"}));
}

TEST_F(UITest, SimulatedClicksTakeTheSamePathAndSeeTheTouch) {
    GameObject* a = Widget("A", 120, -40);
    a->AddComponent<Recorder>();
    GameObject* hidden = Widget("Hidden", 0, 0);
    hidden->AddComponent<Recorder>();
    hidden->SetActive(false);
    loop.Frame(1.0f / 60);

    // The touch is copied inside the handler because UICamera::currentTouch is set only during
    // delivery; afterwards it is null, as checked below.
    struct Probe : Component, UIEventReceiver {
        int id = 0;
        Vec2 at;
        void OnPress(bool down) override {
            if (!down) return;
            id = UICamera::currentTouchID;
            at = UICamera::currentTouch->position;
        }
    };
    auto* probe = a->AddComponent<Probe>();
    // No frame follows: the press, release and click are all delivered before SimulateClick
    // returns.
    EXPECT_TRUE(UICamera::SimulateClick(a));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));
    EXPECT_EQ(probe->id, UICamera::kSimulatedTouchId);
    // UI point (120, -40) is pixel (760, 320), so the simulated touch falls on the widget's
    // centre.
    EXPECT_NEAR(probe->at.x, Pixel(120, -40).x, 1e-3f);
    EXPECT_NEAR(probe->at.y, Pixel(120, -40).y, 1e-3f);
    EXPECT_EQ(UICamera::currentTouch, nullptr);

    journal.clear();
    // An inactive object and a path that does not exist are both refused. The journal at the end
    // holds just one set of events, so the refused clicks delivered nothing.
    EXPECT_FALSE(UICamera::SimulateClick(hidden));
    EXPECT_FALSE(UITestDriver::Click("UIRoot/Camera/Hidden"));
    EXPECT_FALSE(UITestDriver::Click("UIRoot/Camera/Missing"));
    EXPECT_TRUE(UITestDriver::Click("UIRoot/Camera/A"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:press", "A:release", "A:click"}));
}

TEST_F(UITest, ClickListsRunCallablesAndNamedMethods) {
    GameObject* g = Widget("Button", 0, 0);
    auto* button = g->AddComponent<UIButton>();
    auto* pager = g->AddComponent<Pager>();
    loop.Frame(1.0f / 60);

    // UIButton::current names the clicked button while its list runs, and is empty again once the
    // click is over.
    EventDelegate::Add(button->onClick, [&] {
        journal.push_back(UIButton::current.Get() == button ? "callable with current" : "callable");
    });
    EventDelegate::Add(button->onClick, EventDelegate(pager, "ShowIntro", 2));
    EventDelegate::Add(button->onClick, EventDelegate(pager, "ShowIntro", 2));  // the same call once
    EventDelegate::Add(button->onClick, EventDelegate(pager, "CloseIntro"));
    EventDelegate::Add(button->onClick, EventDelegate(pager, "Say", "hi"));
    // A name given in code to a lambda; a float parameter fits an int argument.
    ComponentMethods::Add<Pager>("Twice", [](Pager& p, int n) { p.ShowIntro(2 * n); });
    // The float 1.5 becomes the int 1, and doubled it gives the second "ShowIntro 2" in the
    // journal. The first comes from the two equal entries above, which run as one.
    EventDelegate::Add(button->onClick, EventDelegate(pager, "Twice", 1.5f));
    ASSERT_TRUE(UICamera::SimulateClick(g));
    EXPECT_EQ(journal, (std::vector<std::string>{"callable with current", "ShowIntro 2", "CloseIntro",
                                                 "Say hi", "ShowIntro 2"}));
    EXPECT_FALSE(UIButton::current);

    // An unknown name or an argument that does not fit: one log line naming the object, then quiet.
    journal.clear();
    // Set replaces the whole list, so the callables from before no longer run.
    EventDelegate::Set(button->onClick, EventDelegate(pager, "Missing"));
    EventDelegate::Add(button->onClick, EventDelegate(pager, "ShowIntro", std::string("x")));
    LogCapture log;
    UICamera::SimulateClick(g);
    UICamera::SimulateClick(g);
    // Two bad entries clicked twice make four failed calls, but each entry logs only its first.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("UIRoot/Camera/Button"));
    EXPECT_TRUE(log.Contains("'Missing'"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UITest, ListsChangedWhileRunningStaySound) {
    std::vector<EventDelegate> list;
    // Captured by reference, because the id is known only after the second entry is added, while
    // the first callable already needs it.
    int removeMe = 0;
    EventDelegate::Add(list, [&] {
        journal.push_back("first");
        // Adds to its own list (the next run sees it) and removes an entry that has not run yet.
        EventDelegate::Add(list, [] { journal.push_back("added"); });
        EventDelegate::Remove(list, removeMe);
    });
    removeMe = EventDelegate::Add(list, [] { journal.push_back("removed"); });
    // The last argument makes the entry run once and then leave the list.
    EventDelegate::Add(
        list, [] { journal.push_back("once"); }, true);
    EventDelegate::Add(list, [&] {
        journal.push_back("last");
        // This clears the list holding the callable that is running. The next line still uses its
        // capture, so Execute must keep the callable alive beyond its entry.
        list.clear();
        EventDelegate::Add(list, [] { journal.push_back("fresh"); });
    });
    EventDelegate::Execute(list);
    // "removed" was taken out before its turn, and "added" waits for a later run that the last
    // callable cancels by clearing the list. Only "fresh" is left for the second run.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "once", "last"}));
    journal.clear();
    EventDelegate::Execute(list);
    EXPECT_EQ(journal, (std::vector<std::string>{"fresh"}));
}

TEST_F(UITest, DisabledButtonIgnoresClicksAndLooksDisabled) {
    GameObject* g = Widget("Button", 0, 0);
    // A colour other than white, so that enabling the button must bring back the sprite's own
    // colour and not a default.
    g->GetComponent<UISprite>()->color = Color{0.2f, 0.4f, 0.6f, 1};
    auto* button = g->AddComponent<UIButton>();
    int clicks = 0;
    EventDelegate::Add(button->onClick, [&] { ++clicks; });
    loop.Frame(1.0f / 60);

    button->isEnabled = false;
    // The look follows isEnabled in the next frame, so a frame has to run before the colour is
    // compared.
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->GetComponent<UISprite>()->color, button->disabledColor);
    Tap(Pixel(0, 0));
    // Injected touches and simulated clicks must both be refused. The final count of one also
    // shows that neither was saved up for later.
    UICamera::SimulateClick(g);
    EXPECT_EQ(clicks, 0);

    button->isEnabled = true;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->GetComponent<UISprite>()->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    Tap(Pixel(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TogglesInAGroupActLikeRadioButtons) {
    std::vector<UIToggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* g = Widget("Toggle" + std::to_string(i), -200.0f + 200.0f * static_cast<float>(i), 0);
        GameObject* mark = Widget("Mark", 0, 0, 10, 10, 1, g->transform());
        // The mark lies over its toggle with a higher depth, so as a hit area it would take the
        // tap meant for the toggle.
        mark->GetComponent<UISprite>()->raycastTarget = false;
        auto* t = g->AddComponent<UIToggle>();
        t->group = 7;
        t->activeSprite = mark->GetComponent<UISprite>();
        // Set before the first frame, as a starting state. It calls no onChange: the journal is
        // not cleared before the tap, yet holds only the tap's two entries.
        t->value = i == 0;
        EventDelegate::Add(t->onChange, [t] {
            // " on" needs both a set value and UIToggle::current pointing at this toggle, so a
            // wrong current shows up as " off".
            journal.push_back(t->name() + (UIToggle::current.Get() == t && t->value ? " on" : " off"));
        });
        toggles.push_back(t);
    }
    loop.Frame(1.0f / 60);
    auto markAlpha = [&](int i) { return toggles[i]->activeSprite->alpha(); };
    EXPECT_EQ(markAlpha(0), 1);
    EXPECT_EQ(markAlpha(1), 0);

    Tap(Pixel(0, 0));
    // The tap hits Toggle1 at the centre. The toggle that loses its value reports before the one
    // that gains it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Toggle0 off", "Toggle1 on"}));
    EXPECT_FALSE(toggles[0]->value);
    EXPECT_TRUE(toggles[1]->value);
    EXPECT_EQ(markAlpha(0), 0);
    EXPECT_EQ(markAlpha(1), 1);
    EXPECT_EQ(UIToggle::GetActiveToggle(7), toggles[1]);

    // Clicking the one that is on keeps it on.
    journal.clear();
    UICamera::SimulateClick(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->value);
    EXPECT_TRUE(journal.empty());

    // Without a group a click flips it.
    toggles[2]->group = 0;
    UICamera::SimulateClick(toggles[2]->gameObject());
    UICamera::SimulateClick(toggles[2]->gameObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"Toggle2 on", "Toggle2 off"}));
    EXPECT_TRUE(toggles[1]->value);
}

TEST_F(UITest, GridLaysOutChildrenInCells) {
    struct Case {
        UIGrid::Arrangement arrangement;
        int maxPerLine;
        bool hideInactive;
        UIGrid::Sorting sorting;
        std::vector<Vec2> expected;  // for children C, A, B, D (B inactive) in hierarchy order
    };
    // Cells are 10 wide and 20 high, and rows go downwards. With two per line and B hidden, C and
    // A fill the first row and D wraps to (0, -20); with B counted, B takes that cell and D gets
    // (10, -20). A maxPerLine of 0 never wraps. Sorted, A comes first, then C and D. The empty
    // entry stands for the hidden B and is not compared.
    const std::vector<Case> cases = {
        {UIGrid::Arrangement::Horizontal, 2, true, UIGrid::Sorting::None, {{0, 0}, {10, 0}, {}, {0, -20}}},
        {UIGrid::Arrangement::Horizontal, 0, true, UIGrid::Sorting::None, {{0, 0}, {10, 0}, {}, {20, 0}}},
        {UIGrid::Arrangement::Vertical, 2, true, UIGrid::Sorting::None, {{0, 0}, {0, -20}, {}, {10, 0}}},
        {UIGrid::Arrangement::Horizontal,
         2,
         false,
         UIGrid::Sorting::None,
         {{0, 0}, {10, 0}, {0, -20}, {10, -20}}},
        {UIGrid::Arrangement::Horizontal,
         0,
         true,
         UIGrid::Sorting::Alphabetic,
         {{10, 0}, {0, 0}, {}, {20, 0}}},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Grid", cameraObject->transform());
        auto* grid = g->AddComponent<UIGrid>();
        grid->cellWidth = 10;
        grid->cellHeight = 20;
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->hideInactive = c.hideInactive;
        grid->sorting = c.sorting;
        std::vector<GameObject*> kids;
        for (const char* n : {"C", "A", "B", "D"}) {
            kids.push_back(GameObject::Create(n, g->transform()));
            // Children start away from every cell, so one the grid did not touch cannot pass for
            // one placed at the origin.
            kids.back()->transform()->SetLocalPosition({99, 99, 0});
        }
        kids[2]->SetActive(false);
        loop.Frame(1.0f / 60);  // Start lays them out
        for (size_t i = 0; i < kids.size(); ++i) {
            // A hidden inactive child takes no cell and keeps the position it had.
            if (i == 2 && c.hideInactive) {
                EXPECT_EQ(kids[i]->transform()->localPosition(), (Vec3{99, 99, 0}));
                continue;
            }
            EXPECT_EQ(kids[i]->transform()->localPosition(), (Vec3{c.expected[i].x, c.expected[i].y, 0}))
                << "child " << kids[i]->name << ", case " << (&c - cases.data());
        }
        Destroy(g);
        // The frame after Destroy clears the old grid away before the next case builds its own.
        loop.Frame(1.0f / 60);
    }

    // Asking again after a change.
    GameObject* g = GameObject::Create("Grid", cameraObject->transform());
    auto* grid = g->AddComponent<UIGrid>();
    grid->cellWidth = 50;
    loop.Frame(1.0f / 60);
    // The grid has already done its first layout without children, so these two are placed only
    // because repositionNow asks for it: Late at 0 and Later one cell of 50 further on.
    GameObject* late = GameObject::Create("Late", g->transform());
    GameObject::Create("Later", g->transform());
    grid->repositionNow = true;
    loop.Frame(1.0f / 60);
    EXPECT_EQ(g->transform()->Find("Later")->localPosition(), (Vec3{50, 0, 0}));
    EXPECT_EQ(late->transform()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(UITest, TweenReachesItsEndExactlyAtItsDuration) {
    GameObject* g = Widget("Moving", 0, 0);
    auto* tween = g->AddComponent<TweenPosition>();
    tween->from = {0, 0, 0};
    tween->to = {100, 30, 0};
    tween->duration = 0.5f;
    int finished = 0;
    EventDelegate::Add(tween->onFinished, [&] { ++finished; });
    // Switched off before its first frame, so the tween does not start by itself and the test
    // decides when it plays.
    tween->SetEnabled(false);
    loop.Frame(1.0f / 60);

    // An odd position first, so the check after ResetToBeginning shows that the reset itself
    // writes `from`, without a frame.
    g->transform()->SetLocalPosition({7, 7, 7});
    tween->ResetToBeginning();
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{0, 0, 0}));  // the start shows at once
    tween->PlayForward();
    EXPECT_TRUE(tween->enabled());
    // Half a second is 30 frames. After 29 the tween is at 0.483 seconds and must still be
    // running; the next frame must land exactly on `to`, switch the tween off and report once.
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
    tween->ResetToBeginning();
    tween->PlayForward();
    loop.RunFrames(30);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{100, 30, 0}));
    // Reverse starts from the end that was just reached, without a reset. Each completed run
    // reports, so the count goes from 1 to 3.
    tween->PlayReverse();
    loop.RunFrames(30);
    EXPECT_EQ(g->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(finished, 3);
}

TEST_F(UITest, TweensInRealTimeRunWhileTheGameIsPaused) {
    GameObject* g = Widget("Fading", 0, 0);
    auto* real = g->AddComponent<TweenAlpha>();
    real->from = 0;
    real->to = 1;
    real->duration = 0.25f;
    real->delay = 0.1f;
    real->ignoreTimeScale = true;
    GameObject* h = Widget("Moving", 0, 0);
    auto* scaled = h->AddComponent<TweenPosition>();
    scaled->to = {10, 0, 0};
    scaled->duration = 0.25f;
    // Set before playing, so the scaled tween gets no time at all while the real-time one runs.
    Time::SetTimeScale(0);
    for (UITweener* t : std::vector<UITweener*>{real, scaled}) {
        t->ResetToBeginning();
        t->PlayForward();
    }
    // The delay of 0.1 seconds is 6 frames and the fade of 0.25 seconds another 15, so the alpha
    // is still 0 here and 1 after frame 21.
    loop.RunFrames(6);  // the delay
    EXPECT_EQ(g->GetComponent<UISprite>()->alpha(), 0);
    loop.RunFrames(15);
    EXPECT_EQ(g->GetComponent<UISprite>()->alpha(), 1);
    EXPECT_FALSE(real->enabled());
    EXPECT_EQ(h->transform()->localPosition(), (Vec3{0, 0, 0}));
    // Still enabled means waiting and not finished: it would go on once time moves again.
    EXPECT_TRUE(scaled->enabled());
    // The time scale is global, not part of the loop, so the test puts it back.
    Time::SetTimeScale(1);
}

TEST_F(UITest, DraggedCopyDropsIntoAContainer) {
    GameObject* list = GameObject::Create("List", cameraObject->transform());
    GameObject* item = Widget("Skill", -300, 0, 80, 80, 1, list->transform());
    auto* drag = item->AddComponent<UIDragDropItem>();
    drag->cloneOnDrag = true;
    GameObject* slot = Widget("Slot", 300, 0, 120, 120);
    auto* container = slot->AddComponent<UIDragDropContainer>();
    GameObject* holder = GameObject::Create("Holder", slot->transform());
    holder->AddComponent<UIGrid>();
    // What is dropped on Slot goes below Holder, whose grid then gives it a cell.
    container->reparentTarget = holder->transform();
    slot->AddComponent<Recorder>();
    loop.Frame(1.0f / 60);

    Input::InjectTouchDown(2, Pixel(-300, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(2, Pixel(0, 10));
    loop.Frame(1.0f / 60);
    // Fatal, because the next line follows the pointer. The move of 300 units is far past the
    // threshold, so one frame is enough to start the drag and make the copy.
    ASSERT_TRUE(UIDragDropItem::draggedItem);
    GameObject* copy = UIDragDropItem::draggedItem->gameObject();
    EXPECT_NE(copy, item);
    // The copy follows the finger in world coordinates, so the UI point is converted before
    // comparing.
    EXPECT_NEAR(copy->transform()->position().x, root->GetComponent<UIRoot>()->UIToWorld({0, 10}).x, 1e-4f);
    Input::InjectTouchMove(2, Pixel(300, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(2, Pixel(300, 0));
    loop.Frame(1.0f / 60);

    // The copy itself lies under the finger at release, yet the drop goes to the slot behind it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot:drop Skill"}));
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (Vec3{0, 0, 0}));  // laid out by the holder's grid
    EXPECT_EQ(item->transform()->parent(), list->transform());       // the original stays
    EXPECT_FALSE(UIDragDropItem::draggedItem);

    // The item itself, dropped on nothing, goes home.
    drag->cloneOnDrag = false;
    journal.clear();
    // Dropping on nothing still counts as a delivered drag, so the result is true. The item must
    // get back both its parent and its old position.
    EXPECT_TRUE(UICamera::SimulateDrag(item, nullptr));
    EXPECT_EQ(item->transform()->parent(), list->transform());
    EXPECT_EQ(item->transform()->localPosition(), (Vec3{-300, 0, 0}));
    // And dropped on the slot, it moves there.
    EXPECT_TRUE(UITestDriver::Drag("UIRoot/Camera/List/Skill", "UIRoot/Camera/Slot"));
    EXPECT_EQ(item->transform()->parent(), holder->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot:drop Skill"}));
}

TEST_F(UITest, ScrollViewKeepsItsContentInsideTheClip) {
    GameObject* view = GameObject::Create("View", cameraObject->transform());
    auto* panel = view->AddComponent<UIPanel>();
    panel->clipping = true;
    panel->clipSize = {100, 100};
    auto* scroll = view->AddComponent<UIScrollView>();
    GameObject* content = GameObject::Create("Content", view->transform());
    for (int i = 0; i < 4; ++i) {
        // Rows are centred at 0, -50, -100 and -150 and are 50 high, so together they run from 25
        // down to -175.
        GameObject* row = Widget("Row" + std::to_string(i), 0, -50.0f * static_cast<float>(i), 100, 50, 0,
                                 content->transform());
        row->AddComponent<UIDragScrollView>();
    }
    loop.Frame(1.0f / 60);
    // The clip spans -50 to 50, so the content moves up by 25 and then runs from 50 to -150.
    scroll->ResetPosition();
    // 200 units of rows in a 100 unit clip: the top row's top at the clip's top.
    EXPECT_NEAR(scroll->contentBounds().yMax(), 50, 1e-3f);
    scroll->Drag({0, 60});
    EXPECT_NEAR(scroll->contentBounds().yMax(), 110, 1e-3f);
    // After the first drag the bottom is at -90, so only 40 of the 1000 units are used before it
    // meets the clip's lower edge at -50.
    scroll->Drag({30, 1000});  // no sideways movement, and not past the bottom
    EXPECT_NEAR(scroll->contentBounds().yMin(), -50, 1e-3f);
    EXPECT_NEAR(content->transform()->localPosition().x, 0, 1e-3f);
    // The amount is a share of the hidden length: 200 - 100 leaves 100, half of it is 50, and the
    // top goes from 50 to 100.
    scroll->SetDragAmount(0, 0.5f);
    EXPECT_NEAR(scroll->contentBounds().yMax(), 100, 1e-3f);

    // A drag on a row scrolls the view; the rows outside the clip cannot be touched.
    scroll->ResetPosition();
    // This point is 100 units below the clip's lower edge, where the rows' sprites alone would
    // still reach.
    EXPECT_EQ(UICamera::Raycast(Pixel(0, -150)), nullptr);
    Input::InjectTouchDown(1, Pixel(0, 0));
    loop.Frame(1.0f / 60);
    Input::InjectTouchMove(1, Pixel(0, 40));
    loop.Frame(1.0f / 60);
    Input::InjectTouchUp(1, Pixel(0, 40));
    loop.Frame(1.0f / 60);
    // The full 40 units count, with nothing lost to the drag threshold: 50 + 40 = 90. The release
    // adds no further movement.
    EXPECT_NEAR(scroll->contentBounds().yMax(), 90, 1e-3f);
}

// A headless frame builds no draw list unless a reader asked for one, and stops when it no longer asks.
TEST_F(UITest, NullBackendListsTheUIOnlyWhenAsked) {
    Widget("Badge", 0, 0);
    // The cast is unchecked, so it depends on the fixture's loop running with the null backend.
    auto& backend = static_cast<NullRenderBackend&>(loop.renderer());
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(backend.lastUI().empty());

    backend.KeepUI();
    // KeepUI takes effect with the next frame built, so a frame has to run before the list is
    // read.
    loop.Frame(1.0f / 60);
    ASSERT_EQ(backend.lastUI().size(), 1u);
    EXPECT_EQ(backend.lastUI()[0].spriteName, "Badge");

    backend.KeepUI(false);
    EXPECT_TRUE(backend.lastUI().empty());  // no stale frame left to read
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(backend.lastUI().empty());
}

TEST(UILabelMarkup, ColourMarksBecomeRuns) {
    // A colour mark gives only red, green and blue. The alpha comes from the base colour, which is
    // why the expected red and green carry 0.5 as well.
    const Color base{1, 1, 1, 0.5f};
    const Color red = Color::FromHex(0xff0000, 0.5f), green = Color::FromHex(0x00ff00, 0.5f);
    struct Case {
        std::string text;
        std::vector<UILabel::Run> runs;
    };
    // Marks nest: in the third case the first [-] returns from green to red and the second to the
    // base. A [-] with nothing open is dropped, and a mark left open runs to the end. Brackets
    // without exactly six hex digits stay as text, and a run without text is left out.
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
    for (const Case& c : cases) EXPECT_EQ(UILabel::ParseMarkup(c.text, base), c.runs) << c.text;
    EXPECT_EQ(UILabel::StripMarkup("[ff0000]1,000[-] won"), "1,000 won");

    UILabel label;
    label.text = "[00ff00]ok[-]";
    EXPECT_EQ(label.processedText(), "ok");
    // The same text is now kept literally, so processedText must follow the flag at each call.
    label.supportEncoding = false;
    EXPECT_EQ(label.processedText(), "[00ff00]ok[-]");
}

TEST_F(UITest, LayoutFromContentLoadsAndWorks) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("uitest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI");
    // The stream closes with this statement, so the file is complete before it is loaded as
    // "UI/TestWindow", without root or extension. The "@" target reaches the Pager on the layout's
    // topmost object, not on the button, with or without a component named.
    std::ofstream(dir / "UI" / "TestWindow.json") << R"({
      "name": "TestWindow",
      "components": [{"type": "UIPanel", "depth": 2}, {"type": "Pager"}],
      "children": [
        {"name": "Title", "transform": {"position": [0, 200, 0]},
         "components": [{"type": "UILabel", "text": "[ffcc00]Hello[-] there", "fontSize": 30,
                         "pivot": "Top", "alignment": "Left"}]},
        {"name": "Next", "transform": {"position": [0, -100, 0]},
         "components": [{"type": "UISprite", "atlas": "Common", "spriteName": "btn_next", "width": 160,
                         "height": 60, "spriteType": "Filled", "fillAmount": 0.5, "isGray": true},
                        {"type": "UIButton",
                         "onClick": [{"target": "@", "method": "ShowIntro", "parameter": 1},
                                     {"target": "@", "component": "Pager", "method": "CloseIntro"}]}]},
        {"name": "Fade", "components": [{"type": "UISprite", "spriteName": "dim"},
                                        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.5,
                                         "style": "Once", "ignoreTimeScale": true}]},
        {"name": "Grid", "components": [{"type": "UIGrid", "cellWidth": 40, "arrangement": "Horizontal"}],
         "children": [{"name": "A"}, {"name": "B"}]},
        {"name": "Check", "components": [{"type": "UISprite", "spriteName": "check"},
                                         {"type": "UIToggle", "group": 3, "value": true}]}
      ]
    })";
    Resources::SetRoots({dir});
    // Capture begins before loading, so complaints about unknown types or fields are caught. The
    // loop below fails on a line of any level and prints its text, not just on errors.
    LogCapture log;
    const Prefab* layout = Resources::Load("UI/TestWindow");
    ASSERT_NE(layout, nullptr);
    GameObject* window = Instantiate(*layout, cameraObject->transform());
    loop.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (auto& l : log.lines()) ADD_FAILURE() << l.text;

    EXPECT_EQ(UITestDriver::LabelText("UIRoot/Camera/TestWindow/Title"), "Hello there");
    // B is the second child in a row of 40 unit cells.
    EXPECT_EQ(window->transform()->Find("Grid/B")->localPosition(), (Vec3{40, 0, 0}));
    EXPECT_TRUE(window->transform()->Find("Check")->gameObject()->GetComponent<UIToggle>()->value);
    EXPECT_TRUE(UITestDriver::Click("UIRoot/Camera/TestWindow/Next"));
    EXPECT_EQ(journal, (std::vector<std::string>{"ShowIntro 1", "CloseIntro"}));

    // What the frame drew, in order, as the null backend kept it.
    auto& backend = static_cast<NullRenderBackend&>(loop.renderer());
    backend.KeepUI();
    // Thirty frames are the half second that the fade lasts. The backend keeps only the latest
    // frame, so the list shows the finished state.
    loop.RunFrames(30);
    const auto& drawn = backend.lastUI();
    std::vector<std::string> seen;
    for (const UIDrawCommand& d : drawn)
        seen.push_back(d.kind == UIDrawCommand::Kind::Label ? "label " + d.text : "sprite " + d.spriteName);
    // Objects at the same depth are drawn in hierarchy order, and the grid with its children adds
    // nothing, having no sprite or label.
    EXPECT_EQ(seen, (std::vector<std::string>{"label Hello there", "sprite btn_next", "sprite dim",
                                              "sprite check"}));
    ASSERT_EQ(drawn.size(), 4u);
    // The markup is gone from the text but lives on as two runs, the coloured "Hello" and the
    // plain " there".
    EXPECT_EQ(drawn[0].runs.size(), 2u);
    EXPECT_EQ(drawn[0].objectPath, "UIRoot/Camera/TestWindow/Title");
    EXPECT_EQ(drawn[0].fontSize, 30);
    EXPECT_EQ(drawn[1].fillAmount, 0.5f);
    EXPECT_TRUE(drawn[1].gray);
    // The centre (0, -100) is pixel (640, 260). Taking off half of 160 by 60 gives the lower
    // corner (560, 230), so the rectangle is measured from its minimum and not from its centre.
    EXPECT_EQ(drawn[1].rect, (Rect{640 - 80, 360 - 100 - 30, 160, 60}));
    EXPECT_EQ(drawn[2].color.a, 1);  // the fade ran to its end
    std::filesystem::remove_all(dir);
}

}  // namespace uitest
