/*
 * Draws the leaderboard and achievements on one reusable panel whose rows are rebuilt when their
 * content changes. Tick drives it: it takes a pending screen request, carries out a sign-in asked
 * for by button, handles the back key, then compares a text signature of the services' data with
 * the one last drawn. Open and Tick both go through Redraw, which stores the signature, clears the
 * rows and picks the drawing method. Button callbacks get no access to the services, so they close
 * the panel or leave a flag for Tick.
 */
#include "platform/gameservices/GameServicesScreens.h"

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/NavKeys.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "platform/gameservices/LocalGameServices.h"
#include "platform/ui/PlatformOverlay.h"

namespace platform {

namespace {

// Holds the one shared component; empty until Ensure creates it.
engine::Ref<GameServicesScreens>& Instance() {
    static engine::Ref<GameServicesScreens> instance;
    return instance;
}

constexpr int kLeaderboardRows = 10;
// Opens a colour span in label text; the text that uses it has to end with "[-]".
constexpr const char* kMarked = "[FFD040]";

std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 has 6 left at
        // index 1 and 3 left at index 4, giving 1,234,567. The check on i keeps 123456 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string LocalTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

GameServicesScreens* GameServicesScreens::Ensure() {
    engine::Ref<GameServicesScreens>& instance = Instance();
    if (!instance) {
        engine::Entity* go = engine::Entity::Create("GameServicesScreens");
        // Keeps the component, with its declared titles and achievements, through scene changes.
        engine::SceneManager::KeepAcrossScenes(go);
        instance = go->AddComponent<GameServicesScreens>();
    }
    return instance.Get();
}

void GameServicesScreens::SetLeaderboardTitle(const std::string& leaderboardId, std::string title) {
    leaderboardTitles_[leaderboardId] = std::move(title);
}

void GameServicesScreens::SetAchievements(std::vector<AchievementText> achievements) {
    achievements_ = std::move(achievements);
    // A real signature starts with "in|" or "out|" and is never empty, so clearing it makes the
    // next Tick redraw an open screen with the new texts.
    shownSignature_.clear();
}

void GameServicesScreens::Tick(LocalGameServices& services) {
    // Comes before the check for an open screen, because a request is what opens one.
    if (std::optional<LocalGameServices::ScreenRequest> request = services.TakeScreenRequest()) {
        Open(request->kind == LocalGameServices::ScreenRequest::Kind::Leaderboard ? Screen::Leaderboard
                                                                                  : Screen::Achievements,
             request->leaderboardId, services);
    }
    if (current_ == Screen::None) return;
    if (signInRequested_) {
        signInRequested_ = false;
        // The result is ignored here: a successful sign-in changes the signature, and that brings
        // the redraw.
        if (!services.IsSignedIn()) services.SignIn([](bool) {});
    }
    if (engine::NavKeys::BackReleased()) {
        Close();
        return;
    }
    if (Signature(services) != shownSignature_) Redraw(services);
}

void GameServicesScreens::Open(Screen screen, const std::string& leaderboardId, LocalGameServices& services) {
    // The panel is built on the first open; Close only hides it, and later opens fill it again.
    if (!panel_) {
        engine::Entity* panel = PlatformOverlay::Create("GameServicesLayer", {0.08f, 0.09f, 0.12f, 0.97f});
        panel_ = panel;
        title_ = PlatformOverlay::AddLabel(panel, "Label_Title", "", {0, 310}, 40);
        // Rows have a parent of their own so that Redraw can clear them without removing the title
        // and the close button.
        rows_ = engine::Entity::Create("Rows", panel->transform());
        // The button may outlive this component, so its callback holds a Ref and checks it before
        // use.
        engine::Ref<GameServicesScreens> self(this);
        PlatformOverlay::AddButton(
            panel, "Button_Close", "Close", {520, 310},
            [self] {
                if (self) self->Close();
            },
            180, 56);
    }
    current_ = screen;
    leaderboardId_ = leaderboardId;
    shownSignature_.clear();
    // Filled before it is shown, so rows of the screen opened before do not appear.
    Redraw(services);
    PlatformOverlay::SetShown(panel_.Get(), true);
}

void GameServicesScreens::Close() {
    current_ = Screen::None;
    PlatformOverlay::SetShown(panel_.Get(), false);
}

// Joins the data that decides whether to redraw. A signed-in board with player p1 at 1200 gives
// "in|p1:1200|"; an achievement a1 still locked with time 0 gives "a1-0|". A change in a field
// that is not part of the text, such as a player's name, causes no redraw by itself, so a newly
// drawn field may need adding here.
std::string GameServicesScreens::Signature(LocalGameServices& services) const {
    std::string s = services.IsSignedIn() ? "in|" : "out|";
    if (current_ == Screen::Leaderboard) {
        for (const auto& e : services.Leaderboard(leaderboardId_))
            s += e.playerId + ":" + std::to_string(e.score) + "|";
    } else {
        for (const auto& a : services.Achievements())
            s += a.achievementId + (a.unlocked ? "+" : "-") + std::to_string(a.unlockTimeUnix) + "|";
    }
    return s;
}

void GameServicesScreens::Redraw(LocalGameServices& services) {
    shownSignature_ = Signature(services);
    PlatformOverlay::Clear(rows_.Get());
    if (current_ == Screen::Leaderboard)
        DrawLeaderboard(services);
    else if (current_ == Screen::Achievements)
        DrawAchievements(services);
}

void GameServicesScreens::DrawLeaderboard(LocalGameServices& services) {
    const auto title = leaderboardTitles_.find(leaderboardId_);
    // A leaderboard without a declared title shows its id.
    if (title_) title_->text = title != leaderboardTitles_.end() ? title->second : leaderboardId_;
    engine::Entity* rows = rows_.Get();
    if (!services.IsSignedIn()) {
        PlatformOverlay::AddLabel(rows, "Label_SignIn",
                                  "Sign in to see the leaderboard and post your scores.", {0, 60}, 30);
        engine::Ref<GameServicesScreens> self(this);
        PlatformOverlay::AddButton(rows, "Button_SignIn", "Sign in", {0, -40}, [self] {
            // Only sets the flag; the rows, this button among them, are cleared later from Tick
            // and not inside the button's own callback.
            if (self) self->signInRequested_ = true;
        });
        return;
    }
    const std::vector<LocalGameServices::LeaderboardEntry> entries = services.Leaderboard(leaderboardId_);
    if (entries.empty()) {
        PlatformOverlay::AddLabel(rows, "Label_Empty", "No scores yet.", {0, 60}, 30);
        return;
    }
    int shown = 0;
    for (const LocalGameServices::LeaderboardEntry& e : entries) {
        if (shown == kLeaderboardRows) break;
        // Rows step down by 48 from 220, so the tenth and last sits at -212. Changing the row
        // limit or the step moves that lower end.
        const float y = 220.0f - 48.0f * static_cast<float>(shown);
        std::string line = "#" + std::to_string(e.rank) + "   " + e.playerName + "   " + Grouped(e.score);
        if (e.isLocalPlayer) line = std::string(kMarked) + "> " + line + "  (you)[-]";
        PlatformOverlay::AddLabel(rows, "Row" + std::to_string(shown), line, {0, y}, 28);
        ++shown;
    }
}

void GameServicesScreens::DrawAchievements(LocalGameServices& services) {
    if (title_) title_->text = "Achievements";
    std::vector<LocalGameServices::AchievementEntry> states = services.Achievements();
    // Returns a pointer into states, which must stay unchanged while the result is in use; null
    // means the services have no entry for that id.
    auto stateOf = [&states](const std::string& id) -> const LocalGameServices::AchievementEntry* {
        for (const auto& s : states)
            if (s.achievementId == id) return &s;
        return nullptr;
    };
    // A copy, so the undeclared achievements added below do not pile up in achievements_ with each
    // redraw.
    std::vector<AchievementText> listed = achievements_;
    for (const auto& s : states) {
        bool declared = false;
        for (const AchievementText& a : listed) declared = declared || a.id == s.achievementId;
        if (!declared) listed.push_back({s.achievementId, s.achievementId, ""});
    }
    // Two columns, filled top to bottom.
    const int perColumn = static_cast<int>((listed.size() + 1) / 2);
    for (size_t i = 0; i < listed.size(); ++i) {
        const AchievementText& a = listed[i];
        // Five entries make three per column: index 2 is the last on the left, and index 3 starts
        // the right column at row 0, with x 300 and y 230.
        const int column = perColumn > 0 ? static_cast<int>(i) / perColumn : 0;
        const int row = perColumn > 0 ? static_cast<int>(i) % perColumn : 0;
        const float x = column == 0 ? -300.0f : 300.0f;
        const float y = 230.0f - 66.0f * static_cast<float>(row);
        const LocalGameServices::AchievementEntry* state = stateOf(a.id);
        // An achievement without an entry counts as locked. The null check here also guards the
        // read of unlockTimeUnix below.
        const bool unlocked = state && state->unlocked;
        const std::string status = unlocked ? "Unlocked " + LocalTime(state->unlockTimeUnix) : "Locked";
        const std::string name = "Row" + std::to_string(i);
        // Title and description sit 14 above and below the row's centre, which leaves space
        // between rows 66 apart.
        PlatformOverlay::AddLabel(rows_.Get(), name,
                                  (unlocked ? "[FFD040]" : "[9A9AA8]") + a.title + "  -  " + status + "[-]",
                                  {x, y + 14}, 24, 580, 30);
        PlatformOverlay::AddLabel(rows_.Get(), name + "_Desc", "[C8C8D0]" + a.description + "[-]",
                                  {x, y - 14}, 20, 580, 26);
    }
}

}  // namespace platform
