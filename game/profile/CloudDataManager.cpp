/*
 * Moves the profile text to and from one saved game on the platform. A load opens the saved game,
 * reads its bytes and stores them as text in loadedData_; a save opens the same saved game and
 * commits the payload it was given. Each step starts in the callback of the step before it, and
 * Finish ends the chain on success and on failure alike. Meanwhile the routine that started the
 * chain only waits on isProcessing_ and then calls the completion action.
 */
#include "game/profile/CloudDataManager.h"

#include <utility>

#include "engine/resources/Reflect.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Ref.h"
#include "game/services/GameServicesManager.h"

namespace game {

using platform::SavedGameStatus;

namespace {

void OpenSaveFile(std::function<void(SavedGameStatus, const platform::SavedGameHandle&)> done) {
    GameServicesManager::Platform().OpenSavedGame(
        std::string(CloudDataManager::m_saveFileName), platform::SavedGameSource::CacheOrNetwork,
        platform::SavedGameConflictRule::LongestPlayTime, std::move(done));
}

}  // namespace

std::optional<std::string> CloudDataManager::TakeLoadedData() {
    // Leaves an engaged empty string behind, so a second call in a row returns "" and not nullopt,
    // even when the first one returned nullopt.
    return std::exchange(loadedData_, std::string());
}

bool CloudDataManager::LoadFromCloud(std::function<void(const std::string&)> onDone) {
    if (isProcessing_) return false;
    StartRoutine(LoadRoutine(std::move(onDone)));
    return true;
}

bool CloudDataManager::SaveToCloud(const std::string& dataToSave, std::function<void()> onDone) {
    // The text is copied into the routine's by-value parameter, since the routine outlives this
    // call and the caller's string may not.
    StartRoutine(SaveRoutine(dataToSave, std::move(onDone)));
    return true;
}

platform::Bytes CloudDataManager::StringToBytes(std::string_view text) {
    return platform::Bytes(text.begin(), text.end());
}

// The bytes are taken as they are: the payload is ASCII, and a damaged copy should reach the profile
// load unchanged, where it fails to decrypt.
std::string CloudDataManager::BytesToString(const platform::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

void CloudDataManager::ShowMessage(const std::string& message) {
    if (onMessage) onMessage(message);
}

// Callbacks may arrive after this component is gone; they hold a Ref and then do nothing.
engine::Routine CloudDataManager::LoadRoutine(std::function<void(const std::string&)> onDone) {
    isSuccess_ = false;
    // Both flags are set before the platform is asked. If the callback ran inside OpenSaveFile,
    // setting isProcessing_ afterwards would undo Finish and the loop below would not end.
    isProcessing_ = true;
    OpenSaveFile([self = engine::Ref<CloudDataManager>(this)](SavedGameStatus status,
                                                              const platform::SavedGameHandle& game) {
        if (self) self->OpenedForLoad(status, game);
    });
    while (isProcessing_) co_await engine::NextFrame{};
    if (onDone) onDone(loadedData_.value_or(std::string()));
}

void CloudDataManager::OpenedForLoad(SavedGameStatus status, const platform::SavedGameHandle& game) {
    if (status != SavedGameStatus::Success) {
        ShowMessage(std::string("Error opening Saved Game ") + platform::SavedGameStatusName(status));
        Finish(false);
        return;
    }
    GameServicesManager::Platform().ReadSavedGame(
        game, [self = engine::Ref<CloudDataManager>(this)](SavedGameStatus status,
                                                           const std::optional<platform::Bytes>& bytes) {
            if (self) self->Read(status, bytes);
        });
}

void CloudDataManager::Read(SavedGameStatus status, const std::optional<platform::Bytes>& bytes) {
    if (status != SavedGameStatus::Success) {
        Finish(false);
        return;
    }
    // Success without bytes makes loadedData_ nullopt, while a present but zero-length buffer
    // gives an engaged empty string. Both count as a successful load.
    if (bytes)
        loadedData_ = BytesToString(*bytes);
    else
        loadedData_.reset();
    Finish(true);
}

engine::Routine CloudDataManager::SaveRoutine(std::string payload, std::function<void()> onDone) {
    isSuccess_ = false;
    isProcessing_ = true;
    // The payload moves into the callback, where it is next needed once the saved game is open;
    // the routine must not read its own parameter after this.
    OpenSaveFile([self = engine::Ref<CloudDataManager>(this), payload = std::move(payload)](
                     SavedGameStatus status, const platform::SavedGameHandle& game) {
        if (self) self->OpenedForSave(status, game, payload);
    });
    while (isProcessing_) co_await engine::NextFrame{};
    if (onDone) onDone();
}

void CloudDataManager::OpenedForSave(SavedGameStatus status, const platform::SavedGameHandle& game,
                                     const std::string& payload) {
    if (status != SavedGameStatus::Success) {
        ShowMessage(std::string("Error opening Saved Game ") + platform::SavedGameStatusName(status));
        Finish(false);
        return;
    }
    GameServicesManager::Platform().CommitSavedGame(
        game, platform::SavedGameChange{}, StringToBytes(payload),
        [self = engine::Ref<CloudDataManager>(this)](SavedGameStatus status,
                                                     const platform::SavedGameHandle&) {
            if (self) self->Committed(status);
        });
}

void CloudDataManager::Committed(SavedGameStatus status) {
    if (status != SavedGameStatus::Success)
        ShowMessage(std::string("Error Saving ") + platform::SavedGameStatusName(status));
    Finish(status == SavedGameStatus::Success);
}

// Every path through the load and save callbacks has to end here, or the waiting routine would go
// on polling. The result is stored before isProcessing_ is cleared, so whoever sees that flag
// clear also finds the result in place.
void CloudDataManager::Finish(bool success) {
    isSuccess_ = success;
    isProcessing_ = false;
}

DESKRAID_COMPONENT(CloudDataManager, engine::Component)

}  // namespace game
