/*
 * Forwards game calls to one process-wide platform object and drives it from Update. The static
 * calls need no component instance, while the cloud calls go through a sibling component and
 * require a signed-in player. Update first pumps the platform, then compares the sign-in state
 * with two flags to decide whether earned achievements and screen texts still have to be sent.
 * Init clears the text flag, and being signed out clears the achievement flag, so both kinds of
 * data can be sent again.
 */
#include "game/services/GameServicesManager.h"

#include <string>
#include <vector>

#include "engine/resources/Reflect.h"
#include "game/data/AchievementDataAccess.h"
#include "game/data/DataManager.h"
#include "game/data/STRING.h"
#include "game/profile/CloudDataManager.h"
#include "game/profile/User.h"
#include "game/services/GameServiceIds.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/gameservices/IGameServices.h"
#include "platform/gameservices/LocalGameServices.h"

namespace game {

namespace {

// Returned by reference so that SetPlatform can swap the pointer and Platform can fill it in on
// demand.
std::unique_ptr<platform::IGameServices>& InstalledPlatform() {
    static std::unique_ptr<platform::IGameServices> services;
    return services;
}

}  // namespace

void GameServicesManager::SetPlatform(std::unique_ptr<platform::IGameServices> services) {
    InstalledPlatform() = std::move(services);
}

// The reference is good only until the next SetPlatform, so fetch it again rather than storing it.
platform::IGameServices& GameServicesManager::Platform() {
    auto& services = InstalledPlatform();
    if (!services) services = platform::LocalGameServices::InMemory();
    return *services;
}

void GameServicesManager::Init() {
    Platform().Activate(platform::ClientConfig{.enableSavedGames = true}, /*debugLogging=*/true);
    // Overwrites a callback assigned before Init, so one that should hear about later sign-ins
    // must be set afterwards.
    signInCallback = [](bool) {};
    // The screens are told their texts again, in the language of this start-up.
    screenTextsDeclared_ = false;
    SignIn();
}

void GameServicesManager::SignIn() {
    if (IsLogin()) return;
    // An empty signInCallback is replaced by a no-op, which keeps sign-in usable before Init has
    // run.
    Platform().SignIn(signInCallback ? signInCallback : [](bool) {});
}

void GameServicesManager::SignOut() {
    if (IsLogin()) Platform().SignOut();
}

bool GameServicesManager::IsLogin() {
    return Platform().IsSignedIn();
}

bool GameServicesManager::SaveToCloud(const std::string& dataToSave, std::function<void()> onDone) {
    if (!IsLogin()) return false;
    CloudDataManager* cloud = CDManager();
    // With no CloudDataManager on the object this is false and onDone is dropped uncalled.
    return cloud && cloud->SaveToCloud(dataToSave, std::move(onDone));
}

bool GameServicesManager::LoadFromCloud(std::function<void(const std::string&)> onDone) {
    if (!IsLogin()) return false;
    CloudDataManager* cloud = CDManager();
    return cloud && cloud->LoadFromCloud(std::move(onDone));
}

bool GameServicesManager::IsProcessing_CD() {
    CloudDataManager* cloud = CDManager();
    return cloud && cloud->isProcessing();
}

bool GameServicesManager::IsSuccess_CD() {
    CloudDataManager* cloud = CDManager();
    return cloud && cloud->isSuccess();
}

// An empty string can mean no component, nothing to take, or a load whose text was empty; the
// caller cannot tell these apart.
std::string GameServicesManager::LoadedData_CD() {
    CloudDataManager* cloud = CDManager();
    return cloud ? cloud->TakeLoadedData().value_or(std::string()) : std::string();
}

CloudDataManager* GameServicesManager::CDManager() {
    // Only a successful lookup is kept; while the component is absent, the next call searches
    // again.
    if (!mCDManager) mCDManager = GetComponent<CloudDataManager>();
    return mCDManager.Get();
}

void GameServicesManager::ShowLeaderboardUI(std::string_view leaderboardId) {
    Platform().ShowLeaderboard(std::string(leaderboardId));
}

void GameServicesManager::ShowAchievementsUI() {
    Platform().ShowAchievements();
}

void GameServicesManager::ReportProgress(std::string_view achievementId, double progress) {
    Platform().ReportProgress(std::string(achievementId), progress, nullptr);
}

void GameServicesManager::ReportScore(int64_t score, std::string_view leaderboardId) {
    Platform().ReportScore(score, std::string(leaderboardId), [](bool) {});
}

void GameServicesManager::OpenLeaderboard() {
    if (!IsLogin()) SignIn();
    ShowLeaderboardUI(GameServiceIds::leaderboard_total_salary);
}

void GameServicesManager::OpenAchievements() {
    if (!IsLogin()) SignIn();
    ShowAchievementsUI();
}

void GameServicesManager::Update() {
    // A duplicate waiting for its end-of-frame destruction must not pump a second time.
    if (instance.Get() != this) return;
    platform::IGameServices& services = Platform();
    // Pumped before the sign-in test, so a sign-in completed here counts in this same frame. The
    // reference is used again below, which is why a callback must not replace the platform.
    services.Pump();

    // Achievements earned while signed out reached the profile but not the platform; they go out once
    // the player is signed in (and the profile is there to say which).
    if (!IsLogin()) {
        // Signing out re-arms the report, so the next sign-in sends the whole list again.
        earnedReported_ = false;
    } else if (!earnedReported_ && User::IsValid() && User::INSTANCE()->IsLogin) {
        // Set only once both logins hold: with the platform signed in at frame 10 and the profile
        // at frame 25, the single report goes out at frame 25.
        earnedReported_ = true;
        ReportEarnedAchievements();
    }

    // Any other platform makes the cast null, and the game's own screens are then neither created
    // nor ticked.
    if (auto* local = dynamic_cast<platform::LocalGameServices*>(&services)) {
        platform::GameServicesScreens* screens = platform::GameServicesScreens::Ensure();
        // Until the data is loaded the flag stays false, so the declaration is retried next frame
        // while the screens already tick.
        if (!screenTextsDeclared_ && DataManager::IsValid()) {
            screenTextsDeclared_ = true;
            DeclareScreenTexts(*screens);
        }
        screens->Tick(*local);
    }
}

// Reads the profile unchecked; Update has made sure that it exists. Indices without a table row,
// or whose row has no ServiceID, are skipped.
void GameServicesManager::ReportEarnedAchievements() {
    for (int32_t index : User::INSTANCE()->Info.AchievementList)
        if (const AchievementData* row = ACHIEVEMENTDATA::GetData(index); row && !row->ServiceID.empty())
            ReportProgress(row->ServiceID, 100.0);
}

void GameServicesManager::DeclareScreenTexts(platform::GameServicesScreens& screens) {
    screens.SetLeaderboardTitle(std::string(GameServiceIds::leaderboard_total_salary),
                                STRING::GET("text_gs_leaderboard_total_salary", "{0}"));
    std::vector<platform::GameServicesScreens::AchievementText> texts;
    // A row's StringIndex gives two texts: "abc" looks up "abc" for the title and "abc_DESC" for
    // the description. Rows without a ServiceID are listed too, unlike in the report above.
    if (const auto* table = ACHIEVEMENTDATA::GetTable())
        for (const AchievementData* row : table->DataList())
            texts.push_back({row->ServiceID, STRING::GET(row->StringIndex, "{0}"),
                             STRING::GET(row->StringIndex + "_DESC", "{0}")});
    // Called even when the table is missing, in which case the list passed is empty.
    screens.SetAchievements(std::move(texts));
}

DESKRAID_COMPONENT(GameServicesManager, engine::Component)

}  // namespace game
