#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/autoplay/StagePlayer.h"
#include "game/foundation/UiEnums.h"

namespace game {

class UIWindow;

// The game playing itself, as a person at the screen would: it taps the windows' buttons at their
// screen positions and drags skills onto the lobby's slots (ScreenInput), and plays each stage with the
// walking keys and the attack button (StagePlayer, careful or careless). From a first start it goes
// through the title, the intro, the attendance window and the lobby (equipping the skills it has
// unlocked and buying the cheapest item it can afford, exchanging salary for gems when that pays for
// it), plays the stage, and goes on through the result windows to the next stage.
//
// Rules worth knowing:
// - It lives on an object that survives scene loads; one line is logged per window it passes and per
//   stage result ("autoplay: ...").
// - It acts on what is shown, a window at a time, and waits a few frames after each tap for the click
//   to land; a menu it did not open (pause, settings, help) it leaves with the back key, and any other
//   window it does not know is waited out. Every other wait is in seconds of the unscaled
//   clock, so it plays the same at any frame rate.
class AutoPlayer : public engine::Component {
public:
    StagePlayer::Style style = StagePlayer::Style::Careful;
    int32_t stagesPlayed = 0;
    int32_t stagesCleared = 0;
    int32_t gameOvers = 0;

    // Creates the player on an object of its own that survives scene loads.
    static AutoPlayer* Begin(StagePlayer::Style style);

    void Start() override;

private:
    engine::Routine Run();
    engine::Routine Tap(engine::Entity* g);
    engine::Routine Drag(engine::Entity* item, engine::Entity* onto);
    engine::Routine Wait(int frames);
    engine::Routine WaitSeconds(float seconds);
    engine::Routine Title();
    engine::Routine Intro();
    engine::Routine Attendance();
    engine::Routine Lobby();
    engine::Routine Equip();
    engine::Routine Shop();
    engine::Routine Stage();
    engine::Routine Result(eUIWindowType type);
    // A menu on top of the window stack that the loop has no routine of its own for; null otherwise.
    static UIWindow* MenuOnTop();
    engine::Routine BackKey();
    // Logs the window once each time it comes up; true when it is new.
    bool Passing(std::string_view what);
    // Passing, and the wait for a new window's entrance.
    engine::Routine Arrive(std::string what);

    engine::Ref<StagePlayer> stagePlayer_;
    std::string last_;
};

}  // namespace game
