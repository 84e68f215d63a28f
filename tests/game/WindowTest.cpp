/*
 * Drives the game's windows through a small hand-built scene and checks what the player would see,
 * hear and be asked. Windows are created on demand by the manager from their layouts, shown or
 * hidden, and popups are linked into a chain whose top is what the back key closes. The tests then
 * cover the message box with its callbacks, the HUD, the pause and count-down cycle, and the
 * tooltip. The top window, time scale, preferences and singletons are shared by the whole process,
 * so tests reset them, and destroyed entities need one frame to go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/ScreenRoot.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/UICount.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRankDown.h"
#include "game/ui/UISLTooltip.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/UIWindowMessage.h"

namespace game {
namespace {

using engine::Entity;
using Result = eMessageResultType;
// One step at 60 frames a second, so 12 frames make 0.2 seconds.
constexpr float kFrame = 1.0f / 60;

// A scene as the game's scenes carry it: a UI root with its camera and the window manager, and the gray
// background, hidden.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Forget();
        // An in-memory store lets tests save the profile and delete all keys without touching
        // preferences on disk.
        engine::Preferences::SetStore(std::make_unique<engine::MemoryPrefsStore>());
        // Types are registered before any entity is built; a later test also looks up window class
        // names in that registry.
        engine::RegisterEngineComponents();
        RegisterGameComponents();

        Entity* root = Entity::Create("ScreenRoot");
        root->AddComponent<engine::ScreenRoot>();
        Entity::Create("Camera", root->transform())->AddComponent<engine::PointerRouter>();
        gray = Entity::Create("GrayBG", root->transform());
        gray->SetActive(false);
        manager = root->AddComponent<UIWindowManager>();
        // Linked by hand here. One test clears the link to make the manager look for the entity by
        // its name, GrayBG.
        manager->bg = gray;

        if (SoundManager* sound = SoundManager::INSTANCE()) {
            // Sound has to be on, or the tests that count clips with Played would find nothing.
            USER::INFO().SoundState = eSoundStateType::ON;
            sound->Init();
        }
    }
    void TearDown() override { Forget(); }
    static void Forget() {
        engine::FrameLoop::ResetWorld();
        // The pause tests leave the time scale at 0, which would freeze scaled time in whatever
        // test runs next.
        engine::Time::SetTimeScale(1);
        SoundManager::ForgetInstanceForTesting();
        User::ForgetInstanceForTesting();
        GameManager::ForgetInstanceForTesting();
    }

    // The count runs from the start of the test, so a test with several steps has to compare it
    // with an earlier reading.
    static int Played(std::string_view clip) { return engine::Audio::nullBackend()->Count(clip); }

    // A bare window built in code, stored hidden like a layout.
    static UIWindow* Popup(const std::string& name, bool popup = true) {
        Entity* go = Entity::Create(name);
        // Hidden before the component is added, so the window is never active until a test shows
        // it.
        go->SetActive(false);
        auto* w = go->AddComponent<UIWindow>();
        w->IsPopup = popup;
        return w;
    }

    // The stage controller, held still: the tests drive the clock flag by hand.
    static GameManager* StillGameManager() {
        // The capture ends with this function, so it covers only the messages logged while the
        // controller is created.
        engine::LogCapture quiet;  // no stage table here: it builds an empty stage and says so
        GameManager* game = GameManager::INSTANCE();
        if (game) game->SetEnabled(false);
        return game;
    }

    engine::FrameLoop loop;
    // Borrowed pointers: the world owns both entities, so these dangle once it is reset or the
    // entity is destroyed.
    UIWindowManager* manager = nullptr;
    Entity* gray = nullptr;
};

// ---- the popup chain

TEST_F(WindowTest, PopupChainUnwindsInOrder) {
    UIWindow* a = Popup("A");
    UIWindow* b = Popup("B");
    // The top is static and shared by all windows, so it is cleared to make the next popup shown
    // the bottom of the chain.
    UIWindow::SetTopWindow(nullptr);

    a->Show();
    b->Show();
    // Show links the new popup to the old top through PreWindow. Close hands the top back along
    // that link and clears it.
    EXPECT_EQ(UIWindow::TopWindow(), b);
    EXPECT_EQ(b->PreWindow(), a);
    EXPECT_EQ(a->PreWindow(), nullptr);

    b->Close();
    EXPECT_EQ(UIWindow::TopWindow(), a);
    EXPECT_EQ(b->PreWindow(), nullptr);
    a->Close();
    EXPECT_EQ(UIWindow::TopWindow(), nullptr);
    EXPECT_FALSE(a->IsShow());

    // A hidden window is not closed again: the chain stays as it is.
    UIWindow* c = Popup("C");
    c->Show();
    a->Close();
    EXPECT_EQ(UIWindow::TopWindow(), c);
}

TEST_F(WindowTest, ShowingAShownPopupMakesItTopWithoutReplayingItsTweens) {
    UIWindow* a = Popup("A");
    UIWindow* b = Popup("B");
    auto* tween = a->entity()->AddComponent<engine::ScaleTween>();
    tween->from = engine::Vec3(0.5f, 0.5f, 1);
    tween->to = engine::Vec3::one();
    tween->duration = 0.1f;
    UIWindow::SetTopWindow(nullptr);

    a->Show();
    // 0.2 seconds is twice the tween's duration, so it has surely ended at full scale.
    loop.RunFrames(12, kFrame);
    EXPECT_EQ(a->transform()->localScale(), engine::Vec3::one());
    b->Show();
    a->Show();
    EXPECT_EQ(UIWindow::TopWindow(), a);
    EXPECT_EQ(a->PreWindow(), b);
    // One frame is enough to expose a replay, since the scale would drop back towards 0.5.
    loop.Frame(kFrame);
    EXPECT_EQ(a->transform()->localScale(), engine::Vec3::one()) << "the entrance tween ran again";

    // Shown again after a close, the tween starts from its beginning.
    a->Close();
    a->Show();
    // No frame has run since Show, so the starting scale must be set by Show itself and not by the
    // first update.
    EXPECT_FLOAT_EQ(a->transform()->localScale().x, 0.5f);
}

TEST_F(WindowTest, ClosingAPopupThatIsNotTopHandsTopToItsPreWindow) {
    UIWindow* a = Popup("A");
    UIWindow* b = Popup("B");
    UIWindow* c = Popup("C");
    UIWindow::SetTopWindow(nullptr);
    a->Show();
    b->Show();
    c->Show();

    b->Close();
    // The top goes to the closed window's own PreWindow, even though C was on top and has not been
    // closed.
    EXPECT_EQ(UIWindow::TopWindow(), a);

    // C's previous top is hidden now; the back key must not get stuck closing it.
    c->Close();
    // C still links to B, but B is hidden, so the top becomes null rather than a window nobody can
    // see.
    EXPECT_EQ(UIWindow::TopWindow(), nullptr);
}

TEST_F(WindowTest, WindowsOutsideTheChainAndDestroyedWindowsLeaveItAlone) {
    UIWindow* a = Popup("A");
    UIWindow* plain = Popup("Plain", false);
    UIWindow::SetTopWindow(nullptr);
    a->Show();
    plain->Show();
    // IsPopup is false here, so neither Show nor Close may touch the chain.
    plain->Close();
    EXPECT_EQ(UIWindow::TopWindow(), a);

    // The Active setter switches the object only.
    plain->SetActive(true);
    EXPECT_TRUE(plain->IsShow());
    EXPECT_EQ(UIWindow::TopWindow(), a);

    engine::Destroy(a->entity());
    // The entity goes during the frame, and the top must not be left pointing at it.
    loop.Frame(kFrame);
    EXPECT_EQ(UIWindow::TopWindow(), nullptr);
}

// ---- the manager

struct WindowCase {
    eUIWindowType type;
    const char* windowClass;
    bool grayBackground;
};

// Built from the enum, so a newly added window type joins the test by itself and is expected to
// raise the gray background unless it is listed as exempt.
std::vector<WindowCase> AllWindows() {
    std::vector<WindowCase> out;
    for (eUIWindowType t : EnumValues<eUIWindowType>()) {
        // Count only marks the end of the enum and has no window.
        if (t == eUIWindowType::Count) continue;
        const bool exempt = t == eUIWindowType::UICoin || t == eUIWindowType::UITooltip ||
                            t == eUIWindowType::UIRankUp || t == eUIWindowType::UIRankDown ||
                            t == eUIWindowType::UIEventRevenge;
        // Class and enum value share a name except for the tooltip. Only the pointer is kept, so
        // the name must be null-terminated and outlive the list.
        const char* cls = t == eUIWindowType::UITooltip ? "UISLTooltip" : EnumName(t).data();
        out.push_back({t, cls, !exempt});
    }
    return out;
}

TEST_F(WindowTest, EveryWindowTypeShowsFromItsLayoutWithItsClassAndGrayRule) {
    StillGameManager();
    const std::vector<WindowCase> cases = AllWindows();
    // DataList is indexed by the enum value, so it needs one entry for each type. Adding a window
    // means changing both numbers.
    ASSERT_EQ(cases.size(), 30u);
    ASSERT_EQ(manager->DataList.size(), 30u);
    engine::LogCapture log;
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        // Lowered by hand each round, because nothing else does it and an exempt type would
        // otherwise inherit the gray of the window before it.
        gray->SetActive(false);
        manager->ShowWindow(c.type);
        UIWindow* w = manager->FindWindow(c.type);
        ASSERT_NE(w, nullptr);
        // FindWindow returns the base class; typeid on the dereferenced pointer gives the actual
        // one, which is what the registry is asked for.
        const engine::ComponentType* type = engine::ComponentRegistry::Find(std::type_index(typeid(*w)));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name, c.windowClass);
        EXPECT_EQ(w->WindowType, c.type);
        EXPECT_EQ(w->transform()->parent(), manager->UICam()->transform());
        if (c.type == eUIWindowType::UIShopBuy) {
            // No item was chosen: the confirmation closes at once and says the purchase failed.
            EXPECT_FALSE(w->IsShow());
            EXPECT_TRUE(manager->FindWindow(eUIWindowType::UIInform)->IsShow());
        } else {
            EXPECT_TRUE(w->IsShow());
        }
        EXPECT_EQ(gray->IsActiveSelf(), c.grayBackground);
        EXPECT_EQ(manager->FindWindow(c.type), w) << "a window is created once";
    }
    // An error logged by any of the windows fails the test, even if that window passed its own
    // checks.
    for (const std::string& line : log.Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(WindowTest, ClosingNeverLowersTheGrayBackground) {
    manager->ShowWindow(eUIWindowType::UILobby);
    ASSERT_TRUE(gray->IsActiveSelf());
    manager->CloseWindow(eUIWindowType::UILobby);
    // Closing through the manager hides the window alone. The count-down is a case where the
    // background does go down, at its end.
    EXPECT_TRUE(gray->IsActiveSelf());
    EXPECT_FALSE(manager->FindWindow(eUIWindowType::UILobby)->IsShow());
}

TEST_F(WindowTest, CloseWindowOnANeverShownTypeCreatesItHidden) {
    // An entry has no instance until its type is first asked for.
    EXPECT_FALSE(manager->DataList[static_cast<int>(eUIWindowType::UIShop)].Instance);
    // Closing builds the window from its layout and leaves it hidden, without the gray background
    // that showing it would raise.
    manager->CloseWindow(eUIWindowType::UIShop);
    const auto& instance = manager->DataList[static_cast<int>(eUIWindowType::UIShop)].Instance;
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->IsActiveSelf());
    EXPECT_FALSE(gray->IsActiveSelf());
}

TEST_F(WindowTest, UnknownTypesAndMissingLayoutsShowNothing) {
    EXPECT_EQ(manager->FindWindow(eUIWindowType::Count), nullptr);
    // Count has no entry in DataList, so it must be turned away before it is used as an index.
    manager->ShowWindow(eUIWindowType::Count);
    EXPECT_FALSE(gray->IsActiveSelf());

    engine::LogCapture log;
    EXPECT_EQ(manager->CreateWindow("UI/NoSuchWindow"), nullptr);
}

TEST_F(WindowTest, GetFindsTheNewManagerAfterTheOldOneIsGone) {
    EXPECT_EQ(UIWindowManager::Get(), manager);
    // Get has to notice that the manager it returned before is gone, rather than hand out a stale
    // pointer.
    engine::Destroy(manager->entity());
    loop.Frame(kFrame);
    Entity* root = Entity::Create("ScreenRoot2");
    auto* second = root->AddComponent<UIWindowManager>();
    EXPECT_EQ(UIWindowManager::Get(), second);
}

// A window can be shown by type, by type with a message, or by class. The last two run different
// code in the window, which the rank-down sound and labels make visible.
TEST_F(WindowTest, TheThreeShowFormsAreSeparate) {
    // The window shows the step that led to the current review, so C now means B before and C
    // after.
    USER::INFO().Review = eReview::C;
    auto* down = manager->FindWindow<UIRankDown>();
    ASSERT_NE(down, nullptr);

    // This form makes the window visible but skips its own show code, so no clip plays and the
    // label stays empty.
    manager->ShowWindow(eUIWindowType::UIRankDown, eUIWindowMsg::MSG_SYSTEM_REWARD_OK);
    EXPECT_TRUE(down->IsShow());
    EXPECT_EQ(Played("RankDown"), 0) << "the message form runs the base body only";
    EXPECT_EQ(down->labelAfter->text, "");

    down->Close();
    manager->ShowWindow<UIRankDown>();
    EXPECT_EQ(Played("RankDown"), 1);
    EXPECT_EQ(down->labelBefore->text, Util::GetReviewText(eReview::B));
    EXPECT_EQ(down->labelAfter->text, Util::GetReviewText(eReview::C));
}

// ---- the message box

struct Answers {
    std::vector<Result> got;
    UIWindowMessage::MsgCallBackDelegate Record() {
        return [this](Result r) { got.push_back(r); };
    }
};

TEST_F(WindowTest, MessageOkReportsOnceAndClicksTwice) {
    Answers answers;
    MESSAGE::Show(eMessageType::OKCancel, "Quit?", answers.Record());
    auto* box = manager->FindWindow<UIWindowMessage>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(MESSAGE::IsShow());
    EXPECT_EQ(box->labelMsg->text, "Quit?");
    EXPECT_FALSE(gray->IsActiveSelf()) << "the message box is not opened through ShowWindow";
    EXPECT_EQ(UIWindow::TopWindow(), box);

    ASSERT_TRUE(engine::PointerRouter::SimulateClick(box->buttonOK->entity()));
    EXPECT_EQ(answers.got, std::vector<Result>{Result::OK});
    // Confirming plays the click clip twice, while cancelling, as the next test shows, plays it
    // once.
    EXPECT_EQ(Played("Click"), 2);
    EXPECT_FALSE(MESSAGE::IsShow());
    EXPECT_EQ(UIWindow::TopWindow(), nullptr);
}

TEST_F(WindowTest, MessageCancelAndTheBackKeyReportCancelOnce) {
    Answers answers;
    MESSAGE::Show(eMessageType::OKCancel, "Quit?", answers.Record());
    auto* box = manager->FindWindow<UIWindowMessage>();
    ASSERT_TRUE(engine::PointerRouter::SimulateClick(box->buttonCancel->entity()));
    EXPECT_EQ(answers.got, std::vector<Result>{Result::Cancel});
    EXPECT_EQ(Played("Click"), 1);

    // The back key closes the top popup, which is the box.
    MESSAGE::Show(eMessageType::OK, "Again", answers.Record());
    ASSERT_EQ(UIWindow::TopWindow(), box);
    // No button is pressed here: Close itself must give the Cancel answer. The list then holds
    // two, one for each time the box was shown.
    UIWindow::TopWindow()->Close();
    EXPECT_EQ(answers.got, (std::vector<Result>{Result::Cancel, Result::Cancel}));
    EXPECT_FALSE(box->IsShow());
}

TEST_F(WindowTest, MessageTypesChooseTheButtonsAndTheirCaptions) {
    struct Case {
        eMessageType type;
        bool ok, cancel;
    };
    // Count stands for a type the box does not know, which leaves both buttons hidden.
    const Case cases[] = {{eMessageType::OKCancel, true, true},
                          {eMessageType::OK, true, false},
                          {eMessageType::Cancel, false, true},
                          {eMessageType::Count, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        // No callback is given, so a box must be able to open without one.
        MESSAGE::Show(c.type, "text", nullptr);
        auto* box = manager->FindWindow<UIWindowMessage>();
        EXPECT_EQ(box->buttonOK->entity()->IsActiveSelf(), c.ok);
        EXPECT_EQ(box->buttonCancel->entity()->IsActiveSelf(), c.cancel);
        if (c.ok) {
            EXPECT_EQ(box->buttonOK->GetComponentInChildren<engine::Label>(true)->text,
                      STRING::GET("text_ui_btn_ok", "{0}"));
        }
        if (c.cancel) {
            EXPECT_EQ(box->buttonCancel->GetComponentInChildren<engine::Label>(true)->text,
                      STRING::GET("text_ui_btn_cancel", "{0}"));
        }
    }
}

TEST_F(WindowTest, ASecondMessageReplacesTheFirstWithoutAnAnswer) {
    Answers first, second;
    MESSAGE::Show(eMessageType::OKCancel, "one", first.Record());
    // There is one box, so the second call takes over its text, buttons and callback. The first
    // callback is dropped without being called.
    MESSAGE::Show(eMessageType::OK, "two", second.Record());
    auto* box = manager->FindWindow<UIWindowMessage>();
    EXPECT_EQ(box->labelMsg->text, "two");
    EXPECT_FALSE(box->buttonCancel->entity()->IsActiveSelf());
    box->OnOKButtonClicked();
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, std::vector<Result>{Result::OK});
}

TEST_F(WindowTest, AnAnswerThatAsksTheNextQuestionLeavesItUp) {
    Answers next;
    // This callback runs inside the OK handler and opens the same box again. If the handler hid
    // the box after calling it, the second question would vanish at once.
    MESSAGE::Show(eMessageType::OKCancel, "one", [&](Result r) {
        if (r == Result::OK) MESSAGE::Show(eMessageType::OKCancel, "two", next.Record());
    });
    auto* box = manager->FindWindow<UIWindowMessage>();
    box->OnOKButtonClicked();
    EXPECT_TRUE(box->IsShow());
    EXPECT_EQ(box->labelMsg->text, "two");
    EXPECT_TRUE(next.got.empty());
    box->OnCancelButtonClicked();
    EXPECT_EQ(next.got, std::vector<Result>{Result::Cancel});
    EXPECT_FALSE(box->IsShow());
}

TEST_F(WindowTest, MessageWithoutAManagerShowsNothing) {
    engine::Destroy(manager->entity());
    loop.Frame(kFrame);
    Answers answers;
    // With no manager there is no box to show, and the callback is not called either, so a caller
    // cannot count on getting an answer.
    MESSAGE::Show(eMessageType::OK, "nobody", answers.Record());
    EXPECT_FALSE(MESSAGE::IsShow());
    EXPECT_TRUE(answers.got.empty());
}

// ---- the HUD and the count-down

TEST_F(WindowTest, RemainTimeWritesTheClockText) {
    auto* bar = manager->FindWindow<UITopBar>();
    ASSERT_NE(bar, nullptr);
    for (float t : {90.0f, 59.9f, 0.0f, 185.0f}) {
        bar->RemainTime(t);
        EXPECT_EQ(bar->labelTime->text, Util::GetTimeText(t)) << t;
    }
    // The last value in the loop is 185 seconds, which is 3 minutes and 5 seconds, written between
    // colour tags.
    EXPECT_EQ(bar->labelTime->text, "[B4FF00]03:05[-]");
    bar->labelTime = nullptr;
    bar->RemainTime(10);  // an absent label is skipped
}

TEST_F(WindowTest, HudFollowsTheProfileAndRebuildsSkillButtonsBeforePlay) {
    GameManager* game = StillGameManager();
    UserInfo& info = USER::INFO();
    // The English text shows thousands and drops the rest: 1234567 becomes $1,234. Cash is shown
    // unscaled, so 1500 becomes 1,500.
    info.TotalSalary = 1234567;
    info.Cash = 1500;
    info.Review = eReview::B;
    // Three slots give three buttons, and a slot holding 0 hides its button.
    info.SlotList = {1, 0, 0};
    manager->ShowWindow(eUIWindowType::UITopBar);
    auto* bar = manager->FindWindow<UITopBar>();
    loop.Frame(kFrame);
    EXPECT_EQ(bar->labelTotalSalary->text, "$1,234");  // money in the display language: English
    EXPECT_EQ(bar->labelGem->text, "1,500");
    EXPECT_EQ(bar->labelSalary->text, "$0");
    EXPECT_EQ(bar->labelReview->text, Util::GetReviewText(eReview::B));
    ASSERT_EQ(bar->skillButtonList.size(), 3u);
    EXPECT_TRUE(bar->skillButtonList[0]->IsActiveSelf());
    EXPECT_FALSE(bar->skillButtonList[1]->IsActiveSelf());

    // An item bought before the clock starts rebuilds the buttons; once it runs they stay.
    info.SlotList = {1, 2, 0};
    info.ItemList.push_back(7);
    loop.Frame(kFrame);
    EXPECT_TRUE(bar->skillButtonList[1]->IsActiveSelf());
    // Moving TimeLimit is how the test makes the clock look started. With all slots then at 0, a
    // rebuild would hide the first button, so its staying visible proves there was none.
    game->TimeLimit -= 1;
    info.SlotList = {0, 0, 0};
    info.ItemList.push_back(8);
    loop.Frame(kFrame);
    EXPECT_TRUE(bar->skillButtonList[0]->IsActiveSelf());

    // The buttons were bound when the HUD was created.
    game->IsTimer = true;
    ASSERT_TRUE(engine::PointerRouter::SimulateClick(bar->buttonPause->entity()));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(game->IsTimer);
    EXPECT_TRUE(manager->FindWindow<UIPause>()->IsShow());
    EXPECT_EQ(Played("Click"), 1);
}

TEST_F(WindowTest, FingerHintGoesWithTheFirstAttackPress) {
    StillGameManager();
    auto* bar = manager->FindWindow<UITopBar>();
    bar->ShowFingerPoint();
    EXPECT_TRUE(bar->goFingerPoint->IsActiveSelf());
    bar->OnAttackButtonClicked();
    EXPECT_FALSE(bar->goFingerPoint->IsActiveSelf());
}

TEST_F(WindowTest, AttackButtonActsByThePlayersState) {
    StillGameManager();
    auto* player = Entity::Create("Player")->AddComponent<PlayerFSM>();
    auto* bar = manager->FindWindow<UITopBar>();
    bar->player = player;
    using S = PlayerFSM::State;
    struct Case {
        S before;
        S after;
        int sitdownSounds;
    };
    // A press is ignored while attacking, hurt or dying, starts an attack from Idle or Run, and
    // makes a sitting player stand up with a sound.
    const Case cases[] = {{S::Attack, S::Attack, 0}, {S::Damage, S::Damage, 0}, {S::Die, S::Die, 0},
                          {S::Idle, S::Attack, 0},   {S::Run, S::Attack, 0},    {S::Sitdown, S::Idle, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.before));
        player->state = c.before;
        // Cleared in each round, so the result depends on the state alone.
        player->IsCanSit = false;
        // Plays add up over the rows, so only the difference belongs to this press.
        const int before = Played("Sitdown");
        bar->OnAttackButtonClicked();
        EXPECT_EQ(player->state, c.after);
        EXPECT_EQ(Played("Sitdown") - before, c.sitdownSounds);
    }
}

TEST_F(WindowTest, AnUnlinkedGrayBackgroundIsFoundByNameAndReported) {
    manager->bg = nullptr;
    engine::LogCapture log;
    manager->ShowWindow(eUIWindowType::UILobby);
    EXPECT_TRUE(gray->IsActiveSelf());
    // The second window must not report the missing link again: two windows shown, one error
    // logged.
    manager->ShowWindow(eUIWindowType::UIShop);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("bg"));
}

TEST_F(WindowTest, CountDownEndsByItselfAndStartsTheClock) {
    GameManager* game = StillGameManager();
    ASSERT_NE(game, nullptr);
    game->IsTimer = false;
    // With scaled time stopped, the count-down has to run on real time, or it would never end.
    engine::Time::SetTimeScale(0);  // resumed from the pause window
    manager->ShowWindow(eUIWindowType::UICount);
    auto* count = manager->FindWindow<UICount>();
    EXPECT_TRUE(gray->IsActiveSelf());
    EXPECT_EQ(Played("Count123"), 1);

    // After one second it is still counting; after four in total it must have closed itself,
    // restored the time scale, started the clock and lowered the gray background.
    loop.RunSeconds(1, kFrame);
    EXPECT_TRUE(count->IsShow());
    EXPECT_FALSE(game->IsTimer);
    loop.RunSeconds(3, kFrame);
    EXPECT_FALSE(count->IsShow());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(game->IsTimer);
    EXPECT_FALSE(gray->IsActiveSelf());
}

TEST_F(WindowTest, BackKeyPausesThenResumesThroughTheCountDown) {
    GameManager* game = StillGameManager();
    game->IsTimer = true;
    auto* bar = manager->FindWindow<UITopBar>();
    // A leftover top popup would take the first key press, and the game would not pause.
    UIWindow::SetTopWindow(nullptr);

    bar->OnESC();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(game->IsTimer);
    auto* pause = manager->FindWindow<UIPause>();
    EXPECT_TRUE(pause->IsShow());

    // The pause window is now the top popup, so this press closes it. Play resumes through the
    // count-down, not at once.
    bar->OnESC();
    EXPECT_FALSE(pause->IsShow());
    EXPECT_TRUE(manager->FindWindow<UICount>()->IsShow());
}

TEST_F(WindowTest, BackKeyInTheLobbyAsksToQuitAndClosesTheQuestionFirst) {
    // With the clock stopped, the back key asks whether to quit instead of pausing.
    StillGameManager()->IsTimer = false;
    auto* bar = manager->FindWindow<UITopBar>();
    UIWindow::SetTopWindow(nullptr);
    manager->ShowWindow(eUIWindowType::UILobby);

    bar->OnESC();
    auto* box = manager->FindWindow<UIWindowMessage>();
    ASSERT_TRUE(box->IsShow());
    EXPECT_EQ(box->labelMsg->text, STRING::GET("text_ui_msg_game_quit", "{0}"));

    bar->OnESC();  // the question is the top popup
    EXPECT_FALSE(box->IsShow());
    EXPECT_FALSE(engine::Application::quitRequested());

    // Nothing is on top any more, so the question comes up a third time round and can now be
    // confirmed.
    bar->OnESC();
    // Emptied just before confirming, so the key found afterwards can only have been written by
    // the OK handler.
    engine::Preferences::DeleteAll();
    box->OnOKButtonClicked();
    EXPECT_TRUE(engine::Preferences::HasKey("UserData")) << "the profile is saved before quitting";
    EXPECT_TRUE(engine::Application::quitRequested());
    // The quit flag is global and the fixture does not reset it, so it is cleared here for the
    // tests that follow.
    engine::Application::ResetQuit();
}

// ---- the tooltip

TEST_F(WindowTest, TooltipInstanceIsFoundWhileHidden) {
    // Closing a window that was never shown creates it hidden, which is the state Instance has to
    // cope with.
    manager->CloseWindow(eUIWindowType::UITooltip);
    UISLTooltip* tip = UISLTooltip::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->Active());
    // This switches the object without going through the manager, so the gray background stays
    // down.
    tip->SetActive(true);
    EXPECT_TRUE(tip->IsShow());
    EXPECT_FALSE(gray->IsActiveSelf());
}

}  // namespace
}  // namespace game
