#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/foundation/DontDestroy.h"

namespace platform {
class GameServicesScreens;
class IGameServices;
}  // namespace platform

namespace game {

class CloudDataManager;

// The game's one way to the game-services platform: sign-in, the leaderboard and achievement screens,
// score and achievement reports, and the cloud copy of the profile (done by the CloudDataManager on the
// same object). Persistent singleton, template "Prefab/GameServicesManager".
//
// The platform itself is installed with SetPlatform (the app does it at start-up); until then a
// local in-memory stand-in serves, so tests and headless runs need no setup. Platform callbacks reach
// the game in this component's Update, which pumps the platform once per frame.
//
// The report and screen calls are static so that windows and profile operations can make them without
// holding the instance; they go out whatever the sign-in state and their outcome is the platform's.
class GameServicesManager : public DontDestroy<GameServicesManager> {
public:
    // Handed to every interactive sign-in; Init sets one that ignores its result.
    std::function<void(bool)> signInCallback;

    // Configures and activates the platform (saved games on, debug logging on), then signs in.
    void Init();
    // Nothing when already signed in; otherwise an interactive sign-in with signInCallback.
    void SignIn();
    void SignOut();
    static bool IsLogin();

    // Signed out: false, and neither runs nor calls `onDone`. Otherwise what the CloudDataManager says.
    bool SaveToCloud(const std::string& dataToSave, std::function<void()> onDone);
    bool LoadFromCloud(std::function<void(const std::string&)> onDone);

    bool IsProcessing_CD();
    bool IsSuccess_CD();
    // The text of the last completed cloud load, handed over once: the next read gives "".
    std::string LoadedData_CD();

    // The CloudDataManager of this object, looked up on first use.
    CloudDataManager* CDManager();

    static void ShowLeaderboardUI(std::string_view leaderboardId);
    static void ShowAchievementsUI();
    // Progress in percent, 100.0 unlocks; no result is awaited.
    static void ReportProgress(std::string_view achievementId, double progress);
    // The result is ignored.
    static void ReportScore(int64_t score, std::string_view leaderboardId);

    // What the rank and mission buttons do before their click sound: start a sign-in when signed out,
    // without waiting for it, and request the screen at once.
    void OpenLeaderboard();
    void OpenAchievements();

    // Replaces (and destroys) the platform; nullptr goes back to a fresh local in-memory stand-in.
    // Callbacks the old platform still held are dropped with it. Never call it from a platform callback.
    static void SetPlatform(std::unique_ptr<platform::IGameServices> services);
    static platform::IGameServices& Platform();

    void Update() override;

private:
    void ReportEarnedAchievements();
    void DeclareScreenTexts(platform::GameServicesScreens& screens);

    engine::Ref<CloudDataManager> mCDManager;
    bool earnedReported_ = false;
    bool screenTextsDeclared_ = false;
};

}  // namespace game
