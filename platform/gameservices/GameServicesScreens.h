#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Entity;
class Label;
}  // namespace engine

namespace platform {

class LocalGameServices;

// The local game services' own screens, drawn over the game as platform layers (see PlatformOverlay):
// the leaderboard (scores best first, the local player's row marked, a sign-in prompt while signed out)
// and the achievements (every achievement the game declared, locked, or unlocked with its time).
//
// Rules worth knowing:
// - The owner of the services calls Tick once a frame; it opens the newest screen request, redraws when
//   what the screen shows changed (a sign-in, a score that arrived) and closes on the back key or the
//   close button. Nothing here holds on to the services between frames.
// - The names and texts are the game's: it declares them like a game's entry on a real platform, with
//   SetLeaderboardTitle and SetAchievements. An achievement the game did not declare is still listed,
//   under its id.
class GameServicesScreens : public engine::Component {
public:
    enum class Screen { None, Leaderboard, Achievements };

    struct AchievementText {
        std::string id;
        std::string title;
        std::string description;
    };

    static GameServicesScreens* Ensure();

    void SetLeaderboardTitle(const std::string& leaderboardId, std::string title);
    void SetAchievements(std::vector<AchievementText> achievements);

    void Tick(LocalGameServices& services);
    Screen current() const { return current_; }
    void Close();

private:
    void Open(Screen screen, const std::string& leaderboardId, LocalGameServices& services);
    void Redraw(LocalGameServices& services);
    std::string Signature(LocalGameServices& services) const;
    void DrawLeaderboard(LocalGameServices& services);
    void DrawAchievements(LocalGameServices& services);

    Screen current_ = Screen::None;
    std::string leaderboardId_;
    std::string shownSignature_;
    std::map<std::string, std::string> leaderboardTitles_;
    std::vector<AchievementText> achievements_;
    bool signInRequested_ = false;
    engine::Ref<engine::Entity> panel_;
    engine::Ref<engine::Entity> rows_;
    engine::Ref<engine::Label> title_;
};

}  // namespace platform
