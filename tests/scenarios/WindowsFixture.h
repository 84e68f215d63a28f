#pragma once
// A fixture for tests that drive the windows the way a player does: taps and drags at the widgets'
// screen positions through the input queue (game::ScreenInput), so the UI camera's ray-casts decide
// what is hit, and a local clock the test can move.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "game/autoplay/ScreenInput.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/STRING.h"
#include "game/data/SkillDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/LocalClock.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/ui/Skill.h"
#include "game/ui/UIAttendance.h"
#include "game/ui/UILobby.h"
#include "game/ui/UIShopItem.h"
#include "game/ui/UISkillInventory.h"
#include "game/ui/UISkillSlot.h"
#include "game/ui/UITitle.h"
#include "game/ui/UITopBar.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/ScenarioExpect.h"

namespace scenario {

using game::eUIWindowType;
using game::ScreenInput;

inline constexpr int64_t kDay = game::LocalClock::TicksPerDay;
// Some day at 10:00 in the morning, local time.
inline constexpr int64_t kMorning = 739'310 * kDay + 10 * 3600 * 10'000'000LL;

// Moves the local clock for one test.
class ClockAt {
public:
    explicit ClockAt(int64_t ticks) : now_(ticks) {
        game::LocalClock::SetForTesting([this] { return now_; });
    }
    ~ClockAt() { game::LocalClock::SetForTesting(nullptr); }
    void Set(int64_t ticks) { now_ = ticks; }

private:
    int64_t now_;
};

class WindowsFixture : public ::testing::Test {
protected:
    // Frames for a window's entrance tween (0.2 s) to end, so what is tapped stays where it was seen.
    static constexpr int kSettle = 15;

    // Taps the object at the path (from the scene roots) and lets the click land.
    bool Tap(std::string_view path) { return Tap(engine::UITestDriver::Find(path)); }
    bool Tap(engine::Entity* g) {
        if (!g || !ScreenInput::IsHittable(g)) return false;
        ScreenInput::Tap(g);
        h.Step(kSettle);
        return true;
    }
    // Presses on `item`, moves across in steps and lets go over `onto`.
    void Drag(engine::Entity* item, engine::Entity* onto) {
        const engine::Vec2 from = *ScreenInput::ScreenPointOf(item);
        const engine::Vec2 to = *ScreenInput::ScreenPointOf(onto);
        ScreenInput::Down(from);
        h.Step();
        for (int i = 1; i <= 6; ++i) {
            ScreenInput::Move(from + (to - from) * (static_cast<float>(i) / 6) +
                              engine::Vec2{i == 1 ? 12.0f : 0, 0});
            h.Step();
        }
        ScreenInput::Up(to);
        h.Step(kSettle);
    }
    // Taps Start on the title and runs until the game scene is up.
    bool StartFromTitle() {
        if (!Tap("ScreenRoot/Camera/UITitle/Panel/Button_Start")) return false;
        return h.StepUntil([] { return engine::SceneManager::ActiveScene().name == "Game"; }, 5) &&
               (h.Step(2), true);
    }
    // Loads the game scene for the profile and waits for the windows' entrance tweens to settle.
    void StartGame(const std::function<void(game::UserInfo&)>& edit) {
        h.StartGame(edit);
        h.Step(kSettle);
    }
    game::UILobby* Lobby() const { return dynamic_cast<game::UILobby*>(h.Window(eUIWindowType::UILobby)); }
    game::Skill* SkillEntry(int index) const {
        for (const auto& s : Lobby()->skillInventory->skills)
            if (s && s->index == index) return s.Get();
        return nullptr;
    }
    engine::Entity* Slot(int n) const {
        return engine::Entity::Find("SkillSlot_Sprite " + std::to_string(n));
    }
    std::string Path(eUIWindowType type, std::string_view rest) const {
        return "ScreenRoot/Camera/" + std::string(game::EnumName(type)) + "/Panel/" + std::string(rest);
    }
    // The profile as stored, read back.
    game::UserInfo Stored() const {
        game::UserInfo info;
        std::string error;
        game::User::ReadProfileText(engine::Preferences::GetString("UserData"), info, error, nullptr);
        return info;
    }

    ScenarioHarness h;
};

}  // namespace scenario
