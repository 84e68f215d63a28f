// What the stage tells the player on the shipped content: the first stage's hints, the boss's warning,
// the shake of a catch, the fades and the intro's "press any key".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/PathFollower.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "game/autoplay/ScreenInput.h"
#include "game/data/STRING.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Format.h"
#include "game/profile/UserInfo.h"
#include "game/stage/CatchShake.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/FullScreenUtil.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/BossAlert.h"
#include "game/ui/Controls.h"
#include "game/ui/PlayerMarker.h"
#include "game/ui/SceneFade.h"
#include "game/ui/StageHints.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

using engine::UITestDriver;
using game::eUIWindowType;
using Step = game::StageHints::Step;
using PlayerState = game::PlayerFSM::State;

constexpr const char* kHud = "ScreenRoot/Camera/UITopBar/Panel/";

std::string Hud(const char* path) {
    return std::string(kHud) + path;
}

game::UITopBar* TopBar(ScenarioHarness& h) {
    return dynamic_cast<game::UITopBar*>(h.Window(eUIWindowType::UITopBar));
}

game::StageHints* Hints(ScenarioHarness& h) {
    game::UITopBar* bar = TopBar(h);
    return bar ? bar->hints() : nullptr;
}

std::string Text(std::string_view key) {
    return game::STRING::GET(key, "{0}");
}

// A hint naming the key of `control`, as the keyboard player reads it.
std::string Keyed(std::string_view key, game::Control control) {
    return game::Format::Apply(Text(key), {game::Controls::Caption(control, engine::InputKind::Keys)});
}

// Stage `stage` from the count-down on, the player still at his desk.
void Begin(ScenarioHarness& h, int32_t stage = 1) {
    h.StartGame([&](game::UserInfo& info) { info.StageID = stage; });
    ASSERT_TRUE(h.StartCountDown());
}

void StandUp(ScenarioHarness& h) {
    ASSERT_TRUE(UITestDriver::Click(Hud("Button_Attack")));
    h.Step();
    ASSERT_EQ(h.Player()->state, PlayerState::Idle);
}

// Each hint waits for what it asks and nothing else: time, standing up and a swing at the air do not
// count; walking, robbing a coworker and sitting down do, in that order. Finished, they never come back.
TEST(FeedbackScenarioTest, TheFirstStageHintsFollowThePlayersActionsAndNeverReturn) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h));
    game::StageHints* hints = Hints(h);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->step(), Step::Walk);
    EXPECT_TRUE(UITestDriver::IsShown(Hud("StageHints/Label_Hint")));
    EXPECT_EQ(h.Label(Hud("StageHints/Label_Hint")), Keyed(game::TextKeys::HintWalk, game::Control::Attack));

    h.StepSeconds(3);
    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    EXPECT_EQ(hints->step(), Step::Walk);

    const engine::Vec3 from = h.Player()->transform()->position();
    ASSERT_TRUE(h.WalkTo(from.x + 2.6f, from.y, 0.2f));
    EXPECT_EQ(hints->step(), Step::Strike);
    EXPECT_EQ(h.Label(Hud("StageHints/Label_Hint")), Text(game::TextKeys::HintStrike));

    h.PressAttack();  // into the air: no pay, no progress
    h.StepSeconds(1);
    EXPECT_EQ(hints->step(), Step::Strike);
    game::NpcFSM* target = h.FrontRowCoworker(11.0f);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(h.StrikeUntilStunned(target));
    h.Step();
    EXPECT_EQ(hints->step(), Step::Sit);
    EXPECT_EQ(h.Label(Hud("StageHints/Label_Hint")), Keyed(game::TextKeys::HintSit, game::Control::Sit));

    ASSERT_TRUE(h.WaitUntilPlayerFree());
    ASSERT_TRUE(h.SitAt(target->desk.Get()));
    h.Step();
    EXPECT_EQ(hints->step(), Step::Done);
    EXPECT_FALSE(UITestDriver::IsShown(Hud("StageHints/Label_Hint")));

    // The stage again, as after a restart: no hints.
    ASSERT_NO_FATAL_FAILURE(Begin(h));
    EXPECT_EQ(Hints(h), nullptr);
    EXPECT_EQ(UITestDriver::Find(Hud("StageHints")), nullptr);
}

// The player's feet in the HUD panel's units, where the hint plate is placed.
float PlayerUiY(ScenarioHarness& h) {
    const engine::Vec3 px = engine::Camera::main()->WorldToScreen(h.Player()->transform()->position());
    return engine::ScreenRoot::instance()->ScreenToUI({px.x, px.y}).y;
}

// The plate never lies on the player it talks to: seated under its low place it goes up under the top
// strip, and it comes down again when he walks up there.
TEST(FeedbackScenarioTest, TheHintPlateKeepsClearOfThePlayer) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h));
    game::StageHints* hints = Hints(h);
    ASSERT_NE(hints, nullptr);
    const auto plateY = [&] { return hints->transform()->localPosition().y; };
    h.StepSeconds(1);
    ASSERT_LT(std::abs(PlayerUiY(h) - game::StageHints::kLow.y), 110.0f)
        << "the first desk lies under the low place";
    EXPECT_TRUE(hints->high());
    EXPECT_GE(std::abs(PlayerUiY(h) - plateY()), 110.0f);

    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    for (int i = 0; i < 40 && std::abs(PlayerUiY(h) - game::StageHints::kHigh.y) > 60; ++i) {
        const engine::Vec3 at = h.Player()->transform()->position();
        const engine::Vec3 up = at + engine::Vec3{0, 0.5f, 0};
        h.WalkTo(up.x, up.y, 0.2f);
        if (h.Player()->transform()->position().y == at.y) break;  // a wall or a desk: as high as he gets
    }
    EXPECT_FALSE(hints->high());
    EXPECT_GE(std::abs(PlayerUiY(h) - plateY()), 110.0f);
}

// A restart halfway resumes at the hint reached; Skip ends them for good; later stages have none.
TEST(FeedbackScenarioTest, HintsResumeWhereTheyWereAndSkipEndsThemForGood) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h));
    ASSERT_NE(Hints(h), nullptr);
    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    const engine::Vec3 from = h.Player()->transform()->position();
    ASSERT_TRUE(h.WalkTo(from.x + 2.6f, from.y, 0.2f));
    ASSERT_EQ(Hints(h)->step(), Step::Strike);

    ASSERT_NO_FATAL_FAILURE(Begin(h));
    ASSERT_NE(Hints(h), nullptr);
    EXPECT_EQ(Hints(h)->step(), Step::Strike);
    ASSERT_TRUE(game::ScreenInput::Tap(UITestDriver::Find(Hud("StageHints/Button_Skip"))));
    h.Step(2);
    EXPECT_EQ(game::StageHints::Stored(), Step::Done);
    EXPECT_FALSE(UITestDriver::IsShown(Hud("StageHints")));
    EXPECT_TRUE(h.Manager()->IsTimer);  // the tap took nothing from play

    ASSERT_NO_FATAL_FAILURE(Begin(h));
    EXPECT_EQ(Hints(h), nullptr);

    engine::Preferences::DeleteKey(game::StageHints::kPrefsKey);
    ASSERT_NO_FATAL_FAILURE(Begin(h, 2));
    EXPECT_EQ(Hints(h), nullptr);
}

// The boss's chase puts the banner up with the red edge, in the same frame as his cue, and it fades
// by itself; the anger before his throw says so in its own words.
TEST(FeedbackScenarioTest, TheBannerAndRedEdgeShowWhenTheBossStartsToChaseAndWhenHeRages) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h, 2));
    game::BossAlert* alert = TopBar(h)->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->shown(), game::BossAlert::Kind::None);
    EXPECT_FALSE(UITestDriver::IsShown(Hud("BossAlert/Edge_Left")));

    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    ASSERT_TRUE(h.StepUntil([&] { return h.SoundCount("BossChase") > 0; }, 5));
    h.Step();
    EXPECT_EQ(alert->shown(), game::BossAlert::Kind::Chase);
    EXPECT_EQ(h.Label(Hud("BossAlert/Label_Alert")), Text(game::TextKeys::BossChase));
    for (const char* edge : {"Edge_Top", "Edge_Bottom", "Edge_Left", "Edge_Right"})
        EXPECT_TRUE(UITestDriver::IsShown(Hud("BossAlert/") + edge)) << edge;

    h.StepSeconds(game::BossAlert::kSeconds + 0.1f);
    EXPECT_EQ(alert->shown(), game::BossAlert::Kind::None);
    EXPECT_FALSE(UITestDriver::IsShown(Hud("BossAlert/Label_Alert")));

    // Kept away from the player until the anger shows.
    h.Boss()->aiPath->maxSpeed = 0.05f;
    ASSERT_TRUE(h.StepUntil([&] { return h.SoundCount("BossRage") > 0; }, 12));
    h.Step();
    EXPECT_EQ(alert->shown(), game::BossAlert::Kind::Rage);
    EXPECT_EQ(h.Label(Hud("BossAlert/Label_Alert")), Text(game::TextKeys::BossRage));
}

// The camera offsets of one catch, frame by frame from the catch until the shake is over.
std::vector<engine::Vec3> ShakeOfACatch(uint64_t seed, engine::Vec3& rest, engine::Vec3& after) {
    ScenarioHarness h(seed);
    std::vector<engine::Vec3> offsets;
    h.StartGame([](game::UserInfo& info) { info.StageID = 2; });
    if (!h.StartCountDown()) return offsets;
    UITestDriver::Click(Hud("Button_Attack"));
    engine::Entity* cam = game::FullScreenUtil::MainCamera();
    auto* shake = cam ? cam->GetComponent<game::CatchShake>() : nullptr;
    if (!shake) return offsets;
    rest = cam->transform()->localPosition();
    if (!h.StepUntil([&] { return h.Player()->state == PlayerState::Die; }, 12)) return offsets;
    for (int i = 0; i < 120 && (offsets.empty() || shake->IsShaking()); ++i) {
        offsets.push_back(cam->transform()->localPosition() - rest);
        h.Step();
    }
    after = cam->transform()->localPosition();
    return offsets;
}

// A catch shakes the picture for a few tenths of a second and leaves the camera exactly where it was;
// the same seed gives the same shake, frame for frame.
TEST(FeedbackScenarioTest, ACatchShakesTheCameraBrieflyAndTheSameSeedShakesAlike) {
    engine::Vec3 rest, after, rest2, after2;
    const std::vector<engine::Vec3> first = ShakeOfACatch(7, rest, after);
    ASSERT_FALSE(first.empty());
    float largest = 0;
    for (const engine::Vec3& o : first) largest = std::max(largest, std::abs(o.x) + std::abs(o.y));
    EXPECT_GT(largest, 0.03f);
    EXPECT_LE(first.size() * ScenarioHarness::kFrame,
              game::CatchShake::kSeconds + 2 * ScenarioHarness::kFrame);
    EXPECT_EQ(after.x, rest.x);
    EXPECT_EQ(after.y, rest.y);
    EXPECT_EQ(after.z, rest.z);

    const std::vector<engine::Vec3> second = ShakeOfACatch(7, rest2, after2);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }
}

// A scene opens from black and the black is gone within its time; meanwhile it takes no touches.
TEST(FeedbackScenarioTest, ASceneOpensFromBlackWithoutHoldingATouch) {
    ScenarioHarness h;
    h.StartGame();
    game::SceneFade* fade = game::SceneFade::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_GT(fade->darkness(), 0.3f);
    ASSERT_TRUE(h.IsShown(eUIWindowType::UILobby));
    // A tap on the lobby's Play while the scene is still dark starts the count-down at once.
    engine::Entity* play = UITestDriver::Find("ScreenRoot/Camera/UILobby/Panel/Button_Play");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(game::ScreenInput::Tap(play));
    h.Step(2);
    EXPECT_TRUE(h.IsShown(eUIWindowType::UICount));
    EXPECT_GT(fade->darkness(), 0.0f);  // the count-down opens from black too
    h.StepSeconds(game::SceneFade::kSeconds + 0.05f);
    EXPECT_EQ(fade->darkness(), 0.0f);
    EXPECT_EQ(UITestDriver::Find("ScreenRoot/Camera/SceneFade_Plate"), nullptr);
}

// The intro pages say how to go on, and any key turns them, one page per press.
TEST(FeedbackScenarioTest, TheIntroSaysHowToContinueAndAnyKeyTurnsOnePage) {
    ScenarioHarness h;
    h.StartGame([](game::UserInfo& info) { info.IsIntro = false; });
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIIntro));
    const std::string intro = "ScreenRoot/Camera/UIIntro/Panel/";
    EXPECT_EQ(h.Label(intro + "Page0/Label_Continue"), Text(game::TextKeys::LblContinue));
    h.StepSeconds(0.5f);
    h.Tap(engine::KeyCode::K);
    h.Step();
    EXPECT_TRUE(UITestDriver::IsShown(intro + "Page1"));
    EXPECT_FALSE(UITestDriver::IsShown(intro + "Page0"));
    h.Tap(engine::KeyCode::Return);  // the focus presses it; the same press is no second turn
    h.Step();
    EXPECT_TRUE(UITestDriver::IsShown(intro + "Page2"));
    h.Tap(engine::KeyCode::F11);  // fullscreen, not a page
    h.Step();
    EXPECT_TRUE(UITestDriver::IsShown(intro + "Page2"));
    h.Tap(engine::KeyCode::Digit7);
    h.Step(2);
    EXPECT_FALSE(h.IsShown(eUIWindowType::UIIntro));
}

// Near the top of the screen the player's marker points up from his feet, clear of the salary labels.
TEST(FeedbackScenarioTest, ThePlayerMarkerNeverCoversTheTopStripsLabels) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h));
    game::UITopBar* bar = TopBar(h);
    auto* marker = engine::FindFirst<game::PlayerMarker>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    ASSERT_TRUE(h.WaitUntilPlayerFree());
    EXPECT_FALSE(marker->IsBelow());
    const engine::Vec3 at = h.Player()->transform()->position();
    ASSERT_TRUE(h.WalkTo(at.x, 9.6f, 0.2f));  // the aisle above the top row of desks
    h.Step();
    EXPECT_TRUE(marker->IsBelow());
    EXPECT_EQ(marker->arrow->text, "\u25B2");
    const engine::Rect plate = marker->plate->uiRect();
    for (engine::Label* label : {bar->labelTotalSalary.Get(), bar->labelSalary.Get()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(plate.Overlaps(label->uiRect())) << label->entity()->name;
    }
}

// While the player is caught the grade's window tells what happened, and the marker is not over it;
// it is back when he plays again.
TEST(FeedbackScenarioTest, ThePlayerMarkerHidesWhileThePlayerIsCaught) {
    ScenarioHarness h;
    ASSERT_NO_FATAL_FAILURE(Begin(h, 2));
    ASSERT_NO_FATAL_FAILURE(StandUp(h));
    EXPECT_TRUE(UITestDriver::IsShown(Hud("PlayerMarker/Plate")));
    ASSERT_TRUE(h.StepUntil([&] { return h.Player()->state == PlayerState::Die; }, 12));
    h.Step();
    ASSERT_TRUE(h.IsShown(eUIWindowType::UIRankDown));
    EXPECT_FALSE(UITestDriver::IsShown(Hud("PlayerMarker/Plate")));
    EXPECT_FALSE(UITestDriver::IsShown(Hud("PlayerMarker/Arrow")));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->IsTimer; }, 5));
    h.Step();
    EXPECT_TRUE(UITestDriver::IsShown(Hud("PlayerMarker/Plate")));
    EXPECT_TRUE(UITestDriver::IsShown(Hud("PlayerMarker/Label_You")));
}

}  // namespace
}  // namespace scenario
