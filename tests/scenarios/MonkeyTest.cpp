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
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/autoplay/ScreenInput.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/UIWindow.h"
#include "tests/scenarios/ScenarioHarness.h"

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

class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}

    // This frame's mischief.
    void Act() {
        const int roll = Pick(1000);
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
            static constexpr KeyCode walk[] = {KeyCode::None, KeyCode::W,         KeyCode::A,
                                               KeyCode::S,    KeyCode::D,         KeyCode::UpArrow,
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
        if (!buttons.empty()) game::ScreenInput::Tap(buttons[static_cast<size_t>(Pick(static_cast<int>(buttons.size())))]);
    }

    std::mt19937_64 rng_;
    KeyCode held_ = KeyCode::None;
};

TEST(MonkeyTest, RandomInputNeverBreaksTheGamesBookkeeping) {
    const uint64_t seed = FromEnv("MONKEY_SEED", 14);
    const uint64_t frames = FromEnv("MONKEY_FRAMES", 30000);
    ScenarioHarness h(seed);
    Monkey monkey(seed);
    int stagesStarted = 0, quits = 0, maxStage = 0;
    bool timerWas = false;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        monkey.Act();
        h.Step();
        const std::string broken = BrokenInvariant(h.Profile());
        if (!broken.empty()) {
            monkey.ReleaseKeys();
            FAIL() << "monkey seed " << seed << ", frame " << frame << ": " << broken
                   << "(repeat with MONKEY_SEED=" << seed << " MONKEY_FRAMES=" << frame + 1 << ")";
        }
        auto* gm = engine::FindFirst<game::GameManager>();
        const bool timer = gm && gm->IsTimer;
        if (timer && !timerWas) ++stagesStarted;
        timerWas = timer;
        maxStage = std::max(maxStage, h.Profile().StageID);
        if (engine::Application::quitRequested()) {
            // The quit question was answered yes: the monkey starts the game again.
            ++quits;
            engine::Application::ResetQuit();
        }
    }
    monkey.ReleaseKeys();
    std::printf("monkey seed %llu: %llu frames, %d stage clocks started, stage %d reached, %d quits\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames), stagesStarted,
                maxStage, quits);
    // A monkey stuck on the title proves nothing.
    EXPECT_GT(stagesStarted, 0);
}

}  // namespace
}  // namespace scenario
