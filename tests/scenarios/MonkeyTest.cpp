// A monkey at the keyboard and the screen: random taps anywhere and on the buttons in view, random
// walking keys, the attack key and the back key, for a long run from the title through the lobby and
// the stages. After every frame the game's own bookkeeping must hold together. The seed is fixed so a
// failure repeats; MONKEY_SEED and MONKEY_FRAMES choose another or a longer run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/ScreenInput.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

using engine::KeyCode;
using game::NpcFSM;

uint64_t FromEnv(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// The first broken rule of the game's bookkeeping, or "" when all hold.
std::string BrokenInvariant(const game::UserInfo& profile) {
    std::ostringstream why;
    if (profile.GameMoney < 0) why << "the profile's money is " << profile.GameMoney << "; ";
    if (profile.Cash < 0) why << "the profile's gems are " << profile.Cash << "; ";
    if (profile.TotalSalary < 0 || profile.MaxSalary < 0)
        why << "a salary total is negative (" << profile.TotalSalary << ", " << profile.MaxSalary << "); ";

    if (auto* gm = engine::FindFirst<game::GameManager>()) {
        if (const game::PlayerFSM* p = gm->player.Get(); p && p->GetSalary() < 0)
            why << "the stage salary is " << p->GetSalary() << "; ";

        std::set<const engine::Transform*> slots;
        for (const auto& slot : gm->emptySlotList)
            if (const engine::Transform* t = slot.Get(); t && !slots.insert(t).second)
                why << "the desk '" << t->entity()->name << "' is twice on the free-desk list; ";

        std::set<const engine::Entity*> stunned;
        for (const auto& entry : gm->stunNpcList) {
            const engine::Entity* g = entry.Get();
            if (!g) continue;
            if (!stunned.insert(g).second) why << "'" << g->name << "' is twice on the stunned list; ";
            const NpcFSM* npc = g->GetComponent<NpcFSM>();
            if (!npc)
                why << "'" << g->name << "' on the stunned list is no coworker; ";
            else if (npc->state == NpcFSM::State::Sitdown || npc->state == NpcFSM::State::Action)
                why << "'" << g->name << "' is on the stunned list but back at work; ";
        }
        for (NpcFSM* npc : engine::FindAll<NpcFSM>())
            if (npc->state == NpcFSM::State::Stun && !stunned.count(npc->entity()))
                why << "'" << npc->entity()->name << "' is stunned but not on the stunned list; ";
    }

    // One window on top, and shown: the back key closes what is seen. (Closing a popup that is not on
    // top hands the top to that popup's previous one, and showing a shown popup again may make the chain
    // loop; both are how the chain is meant to work, and closing walks past hidden windows.)
    if (const game::UIWindow* top = game::UIWindow::TopWindow()) {
        if (!top->IsShow()) why << "the top window '" << top->entity()->name << "' is hidden; ";
        if (!top->IsPopup) why << "the top window '" << top->entity()->name << "' is no popup; ";
    }
    return why.str();
}

// The window (or platform screen) a button belongs to: the nearest object above it without a parent or
// with a window on it.
const engine::Entity* OwnerOf(const engine::Entity* g) {
    for (; g; g = g->transform()->parent() ? g->transform()->parent()->entity() : nullptr)
        if (g->GetComponent<game::UIWindow>() || !g->transform()->parent()) return g;
    return nullptr;
}

// Rules of the window stack, checked now and then (they ray-cast every button): at most one window
// answers touches, and the clock never runs under a menu.
std::string BrokenStackRule() {
    std::ostringstream why;
    std::set<const engine::Entity*> answering;
    for (engine::Button* b : engine::FindAll<engine::Button>())
        if (b->clickable && game::ScreenInput::IsHittable(b->entity()))
            answering.insert(OwnerOf(b->entity()));
    if (answering.size() > 1) {
        why << "buttons of " << answering.size() << " windows answer touches:";
        for (const engine::Entity* w : answering) why << " '" << (w ? w->name : "?") << "'";
        why << "; ";
    }
    auto* gm = engine::FindFirst<game::GameManager>();
    game::UIWindowManager* manager = game::UIWindowManager::Get();
    if (gm && gm->IsTimer && manager && manager->IsMenuUp()) {
        const game::UIWindow* top = manager->TopOfStack();
        why << "the stage clock runs under the menu '" << (top ? top->entity()->name : "?") << "'; ";
    }
    return why.str();
}

// The stage count rises only after a stage was judged, and while a result window is up the stored
// profile is not behind the one in play.
class StageBookkeeping {
public:
    std::string Check(const game::UserInfo& profile, bool deep) {
        std::ostringstream why;
        auto* gm = engine::FindFirst<game::GameManager>();
        if (engine::SceneManager::ActiveScene().name != game::SceneNames::Game) {
            // A cloud load or a language change starts over at the title with whatever profile it has.
            lastStage_ = profile.StageID;
            return "";
        }
        if (gm && gm->IsJudged && gm != judged_.Get()) {
            judged_ = gm;
            ++judgements_;
        }
        if (profile.StageID > lastStage_) {
            if (judgements_ == 0)
                why << "the stage rose from " << lastStage_ << " to " << profile.StageID
                    << " without a stage played to its end; ";
            judgements_ = 0;
        }
        lastStage_ = profile.StageID;
        if (deep && gm && gm->IsJudged) {
            game::UserInfo stored;
            std::string error;
            if (game::User::ReadProfileText(
                    engine::Preferences::GetString(std::string(game::PrefKeys::UserData)), stored, error,
                    nullptr) &&
                stored.StageID != profile.StageID)
                why << "a result is shown for stage " << profile.StageID
                    << " but the saved profile is at stage " << stored.StageID << "; ";
        }
        return why.str();
    }

private:
    int32_t lastStage_ = 0;
    int judgements_ = 0;
    engine::Ref<game::GameManager> judged_;
};

class Monkey {
public:
    // A calmer monkey (calm > 1) acts that many times less often.
    explicit Monkey(uint64_t seed, int calm = 1) : rng_(seed), calm_(calm) {}

    // This frame's mischief.
    void Act() {
        const int roll = Pick(1000 * calm_);
        if (roll < 40) {
            game::ScreenInput::Tap(engine::Vec2{static_cast<float>(Pick(engine::Screen::width())),
                                                static_cast<float>(Pick(engine::Screen::height()))});
        } else if (roll < 70) {
            TapAButton();
        } else if (roll < 80) {
            engine::Input::InjectKeyDown(KeyCode::Escape);
            engine::Input::InjectKeyUp(KeyCode::Escape);
        } else if (roll < 110) {
            engine::Input::InjectKeyDown(KeyCode::Space);
            engine::Input::InjectKeyUp(KeyCode::Space);
        } else if (roll < 140) {
            static constexpr KeyCode walk[] = {KeyCode::None,      KeyCode::W,         KeyCode::A,
                                               KeyCode::S,         KeyCode::D,         KeyCode::UpArrow,
                                               KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow};
            if (held_ != KeyCode::None) engine::Input::InjectKeyUp(held_);
            held_ = walk[Pick(static_cast<int>(std::size(walk)))];
            if (held_ != KeyCode::None) engine::Input::InjectKeyDown(held_);
        }
    }
    void ReleaseKeys() {
        if (held_ != KeyCode::None) engine::Input::InjectKeyUp(held_);
        held_ = KeyCode::None;
    }

private:
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    void TapAButton() {
        std::vector<engine::Entity*> buttons;
        for (engine::Button* b : engine::FindAll<engine::Button>())
            if (game::ScreenInput::ScreenPointOf(b->entity())) buttons.push_back(b->entity());
        if (!buttons.empty())
            game::ScreenInput::Tap(buttons[static_cast<size_t>(Pick(static_cast<int>(buttons.size())))]);
    }

    std::mt19937_64 rng_;
    int calm_;
    KeyCode held_ = KeyCode::None;
};

struct MonkeyRun {
    int stagesStarted = 0, quits = 0, maxStage = 0, rises = 0;
};

// Steps `frames` frames with the monkey's mischief; fails at the first broken rule.
MonkeyRun RunMonkey(ScenarioHarness& h, Monkey& monkey, uint64_t seed, uint64_t frames) {
    MonkeyRun run;
    bool timerWas = false;
    int32_t stageWas = h.Profile().StageID;
    StageBookkeeping stages;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        monkey.Act();
        h.Step();
        const bool deep = frame % 20 == 0;
        std::string broken = BrokenInvariant(h.Profile()) + stages.Check(h.Profile(), deep);
        if (deep) broken += BrokenStackRule();
        if (!broken.empty()) {
            monkey.ReleaseKeys();
            ADD_FAILURE() << "monkey seed " << seed << ", frame " << frame << ": " << broken
                          << "(repeat with MONKEY_SEED=" << seed << " MONKEY_FRAMES=" << frame + 1 << ")";
            return run;
        }
        auto* gm = engine::FindFirst<game::GameManager>();
        const bool timer = gm && gm->IsTimer;
        if (timer && !timerWas) ++run.stagesStarted;
        timerWas = timer;
        if (h.Profile().StageID > stageWas) ++run.rises;
        stageWas = h.Profile().StageID;
        run.maxStage = std::max(run.maxStage, h.Profile().StageID);
        if (engine::Application::quitRequested()) {
            // The quit question was answered yes: the monkey starts the game again.
            ++run.quits;
            engine::Application::ResetQuit();
        }
    }
    monkey.ReleaseKeys();
    return run;
}

TEST(MonkeyTest, RandomInputNeverBreaksTheGamesBookkeeping) {
    const uint64_t seed = FromEnv("MONKEY_SEED", 14);
    const uint64_t frames = FromEnv("MONKEY_FRAMES", 30000);
    ScenarioHarness h(seed);
    Monkey monkey(seed);
    const MonkeyRun run = RunMonkey(h, monkey, seed, frames);
    std::printf("monkey seed %llu: %llu frames, %d stage clocks started, stage %d reached, %d quits\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames),
                run.stagesStarted, run.maxStage, run.quits);
    // A monkey stuck on the title proves nothing.
    EXPECT_GT(run.stagesStarted, 0);
}

// The careful autoplay player plays on while a calmer monkey taps, walks and presses the back key and
// the HUD's buttons now and then: stages are won and lost, result windows come and go under the
// mischief, and the same rules hold, the stage count rising only with a stage played to its end.
TEST(MonkeyTest, MischiefDuringRealPlayNeverBreaksTheStageBookkeeping) {
    const uint64_t seed = FromEnv("MONKEY_SEED", 14);
    const uint64_t frames = FromEnv("MONKEY_FRAMES", 30000);
    ScenarioHarness h(seed);
    game::AutoPlayer::Begin(game::StagePlayer::Style::Careful);
    Monkey monkey(seed, 8);
    const MonkeyRun run = RunMonkey(h, monkey, seed, frames);
    std::printf(
        "monkey seed %llu over the careful player: %llu frames, %d stage clocks started, %d stage rises, "
        "stage %d reached\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames), run.stagesStarted,
        run.rises, run.maxStage);
    std::string lines;
    for (const auto& line : h.log().lines())
        if (line.text.rfind("autoplay: ", 0) == 0) lines += "\n  " + line.text;
    EXPECT_GT(run.rises, 0) << "no stage was won under the mischief; the player's log:" << lines;
}

}  // namespace
}  // namespace scenario
