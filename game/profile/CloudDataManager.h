#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/gameservices/IGameServices.h"

namespace game {

// The cloud copy of the profile: one saved game on the game-services platform holding exactly the text
// of the local save. Sits on the GameServicesManager's object, which is its only entry point and checks
// the sign-in first.
//
// Each operation runs as a routine that polls the two flags once per frame; the platform's callbacks
// only set the flags (and loadedData). The flags are shared: a save started beside a load clears and
// sets the same isProcessing / isSuccess, and each routine ends on the first frame it sees
// isProcessing clear. Every completion action runs exactly once, success or not, unless this component
// is destroyed first.
//
// The payload of a save lives only in that save's routine and its platform request; it never becomes
// loadedData, which only a completed load sets.
class CloudDataManager : public engine::Component {
public:
    static constexpr std::string_view m_saveFileName = "game_save_data";

    bool isProcessing() const { return isProcessing_; }
    bool isSuccess() const { return isSuccess_; }
    // Nothing when the saved game held no data (or before the first load).
    const std::optional<std::string>& loadedData() const { return loadedData_; }
    // Returns loadedData and leaves the empty text in its place.
    std::optional<std::string> TakeLoadedData();

    // False, and nothing starts, while an operation is under way. `onDone` gets the loaded text ("" for
    // none) and may be empty.
    bool LoadFromCloud(std::function<void(const std::string&)> onDone);
    // Always starts; `onDone` may be empty.
    bool SaveToCloud(const std::string& dataToSave, std::function<void()> onDone);

    static platform::Bytes StringToBytes(std::string_view text);
    static std::string BytesToString(const platform::Bytes& bytes);

    // Diagnostic hook: the game shows nothing. Tests listen through onMessage.
    void ShowMessage(const std::string& message);
    std::function<void(const std::string&)> onMessage;

private:
    engine::Routine LoadRoutine(std::function<void(const std::string&)> onDone);
    engine::Routine SaveRoutine(std::string payload, std::function<void()> onDone);
    void OpenedForLoad(platform::SavedGameStatus status, const platform::SavedGameHandle& game);
    void Read(platform::SavedGameStatus status, const std::optional<platform::Bytes>& bytes);
    void OpenedForSave(platform::SavedGameStatus status, const platform::SavedGameHandle& game,
                       const std::string& payload);
    void Committed(platform::SavedGameStatus status);
    void Finish(bool success);

    bool isProcessing_ = false;
    bool isSuccess_ = false;
    std::optional<std::string> loadedData_;
};

}  // namespace game
