/*
 * Brings up the process-wide parts of the game step by step and remembers how to take each one
 * down. A step hands its hook to a static setter and passes a matching closure to AtStop, so
 * `undo_` ends up holding the teardown in installation order. StartLoop comes last of the set-up
 * steps: it applies the saved volumes and asks for the title scene, which need the preferences,
 * services and sound to be there. After play, SaveProfile and EndPlay run while those hooks are
 * still installed, and the destructor does the rest.
 */
#include "app/GameStart.h"

#include <cstdio>

#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/audio/VolumeSettings.h"
#include "game/foundation/LocalClock.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/services/AdsComponents.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/SceneFade.h"
#include "platform/ads/AdNetworkOptions.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/gameservices/LocalGameServices.h"

namespace app {

using namespace engine;

// The closures run while the loop still exists, and clearing them frees what they captured before
// the loop goes. Left to member destruction, loop_ would go before undo_, because it is declared
// after it.
GameStart::~GameStart() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
    loop_.reset();
}

// Presence is checked by name first, then both scenes are really loaded. The registrations stand
// between the two so that the component types are known when the scenes are read.
std::optional<std::string> GameStart::CheckContent() {
    if (std::string missing = Assets::MissingContent(
            {"Scenes/Title", "Scenes/Game", "Settings/cipher", "Data/TextData", "Data/StageData"});
        !missing.empty())
        return missing;
    // A scene that is there but cannot be read would leave an empty window for ever.
    RegisterEngineComponents();
    game::RegisterGameComponents();
    for (const char* scene : {"Scenes/Title", "Scenes/Game"}) {
        const Prefab* prefab = Assets::Load(scene);
        // Three failures meet here: no prefab, a prefab with errors, and one without objects. With
        // a zero error count only the last is possible, which is how the message below tells them
        // apart.
        if (!prefab || prefab->errorCount() > 0 || prefab->root().children.empty()) {
            const auto file = Assets::Locate(std::string(scene) + ".json");
            return "game content unusable: " + (file ? file->string() : std::string(scene)) + " " +
                   (prefab && prefab->errorCount() == 0 ? "holds no objects" : "cannot be read (see above)");
        }
    }
    return std::nullopt;
}

// As the first hook installed, the store is the last one taken out, so the later steps' closures
// can still reach it when they run.
void GameStart::UsePreferences(std::unique_ptr<PrefsStore> store) {
    Preferences::SetStore(std::move(store));
    // A notice of a store kept aside belongs to this start only.
    AtStop([] {
        Preferences::SetStore(nullptr);
        game::User::TellDamagedStoreKept({});
    });
}

void GameStart::UseClock(std::function<int64_t()> now) {
    game::LocalClock::SetForTesting(std::move(now));
    AtStop([] { game::LocalClock::SetForTesting(nullptr); });
}

// The returned text is a warning, not a failure: whatever happens to the services file, the ad and
// analytics steps below still run.
std::optional<std::string> GameStart::UseServices(const Services& services) {
    std::optional<std::string> warning;
    platform::LocalGameServices::Options options;
    options.signedOut = services.offline;
    std::string error;
    // Without a folder nothing is opened, so `error` is only filled when an existing folder's file
    // is refused.
    auto local = services.folder ? platform::LocalGameServices::Open(
                                       (*services.folder / platform::LocalGameServices::kFileName).string(),
                                       options, &error)
                                 : platform::LocalGameServices::InMemory(options);
    if (!local) {
        // A damaged services file is left as it is; play goes on without the saved scores.
        warning = error + "; the game services run without saving this time";
        local = platform::LocalGameServices::InMemory(options);
    }
    game::GameServicesManager::SetPlatform(std::move(local));
    AtStop([] { game::GameServicesManager::SetPlatform(nullptr); });

    if (services.noAds) {
        // The defaults are copied before the change and captured by value, because the closure
        // runs long after this function has returned.
        const platform::AdNetworkOptions before = platform::AdNetworkOptions::Defaults();
        platform::AdNetworkOptions::Defaults().fillRate = 0;
        AtStop([before] { platform::AdNetworkOptions::Defaults() = before; });
    }

    // Without a folder the events go to /dev/null: analytics runs as usual and leaves no file
    // behind.
    game::InstallAnalytics(game::CreateStandInAnalytics(std::make_unique<platform::AnalyticsPlatform>(
        services.folder ? *services.folder / "analytics.log" : std::filesystem::path("/dev/null"))));
    AtStop([] { game::InstallAnalytics(nullptr); });
    return warning;
}

void GameStart::UseSound(std::unique_ptr<AudioBackend> audio) {
    Audio::SetBackend(std::move(audio));
    AtStop([] { Audio::SetBackend(nullptr); });
}

// Register an undo right after its install. The order of these calls decides the teardown order,
// and whatever a closure refers to must live until the GameStart is destroyed.
void GameStart::AtStop(std::function<void()> undo) {
    undo_.push_back(std::move(undo));
}

// At stop this step's closures run in the order scenes, stop signals, scene loader, the reverse of
// their registration here.
FrameLoop& GameStart::StartLoop(std::unique_ptr<RenderBackend> render, bool stopSignals) {
    Assets::InstallSceneLoader();
    AtStop([] { SceneManager::SetSceneLoader(nullptr); });
    game::VolumeSettings::Apply();
    loop_ = std::make_unique<FrameLoop>(std::move(render));
    if (stopSignals) {
        StopSignals::Install();
        AtStop([] { StopSignals::Reset(); });
    }
    // The scenes go before anything they may still reach.
    AtStop([] { SceneManager::Reset(); });
    // The fade and the scene loader are both in place before the first LoadScene.
    game::SceneFade::Install();
    SceneManager::LoadScene(std::string(game::SceneNames::Title));
    return *loop_;
}

// An empty result means no error, not that something was written: without a valid, logged-in user
// nothing is saved.
std::optional<std::string> GameStart::SaveProfile() {
    if (game::User::IsValid())
        if (game::User* user = game::User::INSTANCE(); user->IsLogin)
            if (auto saved = user->SaveData(); !saved.saved) return saved.error;
    return std::nullopt;
}

// The flush comes last so that preferences changed while the scenes are torn down are still
// written. The undo list later repeats the first three calls on hooks already cleared.
void GameStart::EndPlay() {
    StopSignals::Reset();
    SceneManager::Reset();
    Audio::SetBackend(nullptr);
    Preferences::Save();
}

}  // namespace app
