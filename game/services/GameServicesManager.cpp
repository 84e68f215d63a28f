#include "game/services/GameServicesManager.h"

#include "engine/resources/Reflect.h"
#include "game/profile/CloudDataManager.h"
#include "game/services/GameServiceIds.h"
#include "platform/gameservices/IGameServices.h"
#include "platform/gameservices/LocalGameServices.h"

namespace game {

namespace {

std::unique_ptr<platform::IGameServices>& InstalledPlatform() {
    static std::unique_ptr<platform::IGameServices> services;
    return services;
}

}  // namespace

void GameServicesManager::SetPlatform(std::unique_ptr<platform::IGameServices> services) {
    InstalledPlatform() = std::move(services);
}

platform::IGameServices& GameServicesManager::Platform() {
    auto& services = InstalledPlatform();
    if (!services) services = platform::LocalGameServices::InMemory();
    return *services;
}

void GameServicesManager::Init() {
    Platform().Activate(platform::ClientConfig{.enableSavedGames = true}, /*debugLogging=*/true);
    signInCallback = [](bool) {};
    SignIn();
}

void GameServicesManager::SignIn() {
    if (IsLogin()) return;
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

std::string GameServicesManager::LoadedData_CD() {
    CloudDataManager* cloud = CDManager();
    return cloud ? cloud->TakeLoadedData().value_or(std::string()) : std::string();
}

CloudDataManager* GameServicesManager::CDManager() {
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
    if (instance.Get() == this) Platform().Pump();
}

DESKRAID_COMPONENT(GameServicesManager, engine::Component)

}  // namespace game
