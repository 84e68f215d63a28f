/*
 * Starts the game's services when the title is created, then opens the title window and its music
 * in Start. The services come up in a fixed order, and a logged-in user skips them all. Analytics
 * answers later through a callback, which a dispatcher on an entity kept across scenes pumps each
 * frame.
 */
#include "game/ui/Title.h"

#include <optional>
#include <utility>

#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataManager.h"
#include "game/profile/User.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "game/services/PlacementAdManager.h"
#include "game/services/UnitAdManager.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(Title, engine::Component)
DESKRAID_COMPONENT(AnalyticsDispatcher, engine::Component)

void Title::OnCreate() {
    StartUp();
}

void Title::StartUp() {
    engine::Time::SetTargetFrameRate(60);
    // Comes before the login check, so a return from a paused game also gets its time running
    // again.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);

    User* user = User::INSTANCE();
    if (user && user->IsLogin) return;

    if (auto* services = GameServicesManager::INSTANCE()) services->Init();
    DataManager::Create();
    if (user) user->Login();
    if (auto* sound = SoundManager::INSTANCE()) sound->Init();
    PlacementAdManager::Create();
    if (auto* unitAds = UnitAdManager::INSTANCE()) unitAds->Init();

    if (IAnalytics* analytics = Analytics()) {
        AnalyticsDispatcher::Ensure();
        // The answer may come after this title is destroyed; the reference is then empty and the
        // status is dropped.
        engine::Ref<Title> self(this);
        StartAnalytics(*analytics, [self](IAnalytics::DependencyStatus status) {
            if (self) self->dependencyStatus = status;
        });
    }
}

void Title::Start() {
    // The exchange empties CloudLoadResult while reading it, so one cloud load is reported once
    // and not on the next visit to the title.
    if (auto* windows = UIWindowManager::Get()) {
        windows->ShowWindow(eUIWindowType::UITitle);
        // A cloud load ends here: say whether its profile is the one now played.
        if (User* user = User::INSTANCE(); user && user->CloudLoadResult)
            windows->ShowWindow(eUIWindowType::UIInform, *std::exchange(user->CloudLoadResult, std::nullopt)
                                                             ? eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_OK
                                                             : eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_ERR);
    }
    if (auto* sound = SoundManager::INSTANCE()) sound->PlayBGM(eBGMType::TitleBGM, 0.5f);
}

void AnalyticsDispatcher::Ensure() {
    // Shared by all calls. If the entity is ever destroyed the reference turns empty, and the next
    // call builds a new dispatcher.
    static engine::Ref<AnalyticsDispatcher> dispatcher;
    if (dispatcher) return;
    engine::Entity* go = engine::Entity::Create("AnalyticsDispatcher");
    engine::SceneManager::KeepAcrossScenes(go);
    dispatcher = engine::Ref<AnalyticsDispatcher>(go->AddComponent<AnalyticsDispatcher>());
}

void AnalyticsDispatcher::Update() {
    if (IAnalytics* analytics = Analytics()) analytics->DispatchCallbacks();
}

}  // namespace game
