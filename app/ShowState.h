#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/foundation/UiEnums.h"

namespace app {

// `--show NAME`, a developer's option: brings the real game to a named window or to the stage in play
// the way a player gets there (the title's Start, the lobby's Play, the back key, a result window's
// buttons), holds it until its entrance has settled, and says when that is, so that `--screenshot`
// draws it and the run ends. What the window shows (the stage, the grade, the money, whether the intro
// and the day's attendance are still to come) is the profile's, which the caller prepares in the data
// folder; the windows the profile brings up at the start come first and NAME is shown over them.
//
// A few steps are the developer's own: a result is judged at once with the stage's qualifying salary
// (or none), a catch happens where the boss stands, the notices and the help pages are shown directly.
class ShowState : public engine::Component {
public:
    // The names --show takes, in the order --help lists them.
    static std::vector<std::string> Names();
    static bool Known(std::string_view name);

    // Starts driving the game towards `name` (one of Names()) on an object that survives scene loads.
    static ShowState* Begin(const std::string& name);
    // The driver of this run, or null without --show.
    static ShowState* Current();

    // The state is reached, has settled and is still on the screen.
    bool Ready() const;
    // What was missing when the run ended before Ready: for the player's message.
    std::string Missing() const;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    engine::Routine EnterOffice();
    engine::Routine StartStage();
    engine::Routine Tap(engine::Entity* g);
    engine::Routine WaitSeconds(float seconds);
    bool Shown(game::eUIWindowType type) const;

    std::string name_;
    // The window that must be on the screen (none for the stage in play).
    std::optional<game::eUIWindowType> target_;
    bool reached_ = false;
    std::string step_ = "the title";  // where the driver is, for Missing()
};

}  // namespace app
