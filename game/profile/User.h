#pragma once
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/DontDestroy.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/ProfileEnums.h"
#include "game/profile/UserInfo.h"

namespace engine {
class PrefsStore;
}

namespace game {

struct CharData;

// A skill record the owned items can strengthen (the lobby's and the HUD's working copy of a skill row).
template <class Skill>
concept ChargeableSkill = requires(Skill& s) {
    { s.SkillGroup } -> std::convertible_to<eSkillGroup>;
    { s.SkillType } -> std::convertible_to<eSkillType>;
    s.Value += 1;
    s.Duration += 1;
    s.LimitCount += 1;
    s.isUp = true;
    s.isEx = true;
};

// An attendance reward: what it gives and how much (an amount, a character or an item id).
template <class Reward>
concept AttendanceRewardLike = requires(const Reward& r) {
    { r.ItemType } -> std::convertible_to<eItemType>;
    { r.Value } -> std::convertible_to<int64_t>;
};

// The owner of the profile record: creates it for a new player, loads and saves it, restarts runs, and
// carries every operation that changes it. Persistent singleton, template "Prefab/User"; USER::INFO()
// is the short way to the record. Only the stage and review operations and Restart save by themselves;
// callers save after the others.
//
// The record is kept in the preferences under "UserData" as encrypted JSON. A load takes a pending
// cloud text first (handed over once by the game-services manager), else the device copy. A text that
// does not decrypt, is not JSON or is no JSON object is never lost: it is kept untouched under the
// backup key (BackupProfileText), one error line says what was wrong, and play goes on: with the device
// copy when the cloud text was bad, with the new player's record when the device copy was bad. The
// next save then writes a good record. Members of the wrong kind start at zero; their text is kept
// the same way.
class User : public DontDestroy<User> {
public:
    // Where replaced or unreadable profile texts are kept (see BackupProfileText).
    static constexpr std::string_view BackupKey = "UserData.damaged";
    // A profile text beyond these is damaged, not parsed (a real one is a few hundred bytes, depth 2).
    static constexpr size_t MaxProfileBytes = 1 << 20;
    static constexpr size_t MaxProfileDepth = 64;
    // The backup keys of device profiles kept because they could not be read, one a line, oldest
    // first. A start over a record without progress restores the first of them that reads again with
    // progress (a wrong preference password that was put right); the current text is kept first.
    static constexpr std::string_view UnreadableListKey = "UserData.unreadable";

    UserInfo Info;
    bool IsLogin = false;                     // the record was loaded in this start-up
    bool IsNewRecord = false;                 // MaxSalary was raised in this run
    eEventType EventType = eEventType::None;  // play the event stage at the next game-scene load
    int32_t BuyItem = 0;                      // the item awaiting confirmation in the shop
    // Set by a load that was handed a cloud profile: whether it became the profile (false: it could not
    // be read and the device copy was used). The title tells the player and clears it.
    std::optional<bool> CloudLoadResult;

    // Installs the profile as the display language's source.
    void OnAwake() override;
    // Shows a notice that had to wait for the message box.
    void Update() override;
    // The notice waiting for a message box, empty when none is.
    const std::string& PendingNotice() const { return pendingNotice_; }
    // The start-up found the preferences file damaged and kept it at `path` before any User existed;
    // the player is told where at the first frame the profile owner runs.
    static void TellDamagedStoreKept(std::string path);
    // The language the command line asked for (--lang): the first load of the profile takes it and
    // saves it, as a change in the settings would; a later change there (and its reload) stands.
    static void AskLanguageAtStart(std::optional<eLanguageType> language);

    // A new player's record, then LoadData().
    void Login();
    // Replaces Info by the pending cloud text or the device copy, when there is one. A grade F is
    // loaded as D. Values the game cannot play are mended (RepairUnplayable), the original text kept
    // and the player told; a mended device copy is saved at once.
    void LoadData();
    // Reads as the stored cipher text (the cloud copy is the same text; empty when it could not be
    // encrypted); `saved` says whether the device kept it. A failed save tells the player once, by
    // a message, why progress cannot be saved; play goes on and every later save tries again (a
    // success ends the failure, so the next one is told again). A store the database reports as
    // damaged is set aside under a stamped name, a fresh one is made, the save is retried there and
    // the player is told where the old file is.
    EncryptedPrefs::Result SaveData();
    // Back to stage 1 for a new run; saves.
    void Restart();
    // Puts the character's model under "Player" as "PlayerModel"; nothing changes when the model's
    // template is missing. Does not save.
    void ChangeCharacter(const CharData& info);

    // ---- items and skills
    bool IsChargeItem(eItemStringIndex stringIndex) const;
    // Adds the owned items' bonuses to `skill` (each call adds again) and returns it.
    template <ChargeableSkill Skill>
    Skill& IsChargeItem(Skill& skill) const;
    void AddItem(int32_t itemIndex);
    void DeleteItem(int32_t itemIndex);

    // ---- characters, currencies, salary
    // Ignores ids the character table does not know and characters already owned.
    void AddChar(int32_t charID);
    void AddCash(int32_t cash);
    // False, changing nothing, when the balance is smaller than the amount.
    bool SubCash(int32_t cash);
    bool SubGameMoney(int64_t amount);
    // Also spendable money; a run salary above MaxSalary is a new record.
    void AddTotalSalary(int64_t salary);
    template <AttendanceRewardLike Reward>
    void CheckAttendance(const Reward& reward) {
        CheckAttendance(static_cast<eItemType>(reward.ItemType), static_cast<int64_t>(reward.Value));
    }
    // Gem, Char and Item take the value as a 32-bit number.
    void CheckAttendance(eItemType itemType, int64_t value);

    // ---- stage and review: these save, also at their bounds
    void IncreaseStage();
    void IncreaseReview();
    void DecreaseReview();

    // ---- game services
    // Records the achievement row of that family and value and reports it once per profile; unknown
    // pairs are ignored.
    void SetAchievement(eAchievementType achievementType, int32_t value);
    // Reports the run's salary to the leaderboard when it is a new record.
    void SaveLeaderboard();

    // ---- profile texts, shared with the profile tools

    // Decrypts a stored profile text with the preference password and reads it into a fresh record
    // (all zero). False, with `error` saying why ("does not decrypt ...", "is not valid JSON ...",
    // "is not a JSON object", "is larger than ...", "nests deeper than ...") and `info` untouched, when it is
    // no record at all. Members of the wrong kind go to `problems`. Messages never contain the text or its
    // content.
    static bool ReadProfileText(std::string_view cipherText, UserInfo& info, std::string& error,
                                std::vector<std::string>* problems);

    // Keeps `text` in `store` under BackupKey or, when that holds something, under
    // BackupKey + ".<UTC yyyyMMddTHHmmssZ>" (then ".2", ".3", ... appended). A text already kept under
    // one of these keys is not kept twice. Returns the key, or empty when the store refused the write.
    static std::string BackupProfileText(engine::PrefsStore& store, const std::string& text);

    // The keys listed under UnreadableListKey; ForgetUnreadable takes one off the list.
    static std::vector<std::string> UnreadableKeys(engine::PrefsStore& store);
    static void ForgetUnreadable(engine::PrefsStore& store, const std::string& key);

    // Tests: the clock that names backup keys; nullptr goes back to the system clock.
    static void SetClockForTesting(std::function<std::chrono::system_clock::time_point()> clock);

private:
    struct SkillCharge {
        int32_t Value = 0;
        int32_t Duration = 0;
        int32_t LimitCount = 0;
        bool isUp = false;
        bool isEx = false;
    };
    SkillCharge ChargeFor(eSkillGroup group, eSkillType type) const;

    // Info from `text`; false when the text is no record (it has been kept under `keptUnreadable`, empty
    // when it could not be, and the failure logged). `mended`: unplayable values were put right and
    // the original text is kept.
    bool TakeProfileText(const std::string& text, std::string_view what, std::string_view fallback,
                         std::string* keptUnreadable, bool* mended = nullptr);
    void RememberUnreadable(const std::string& key);
    void RestoreKeptProfile();
    static eLanguageType CurrentLanguage();

    bool hasInfo_ = false;          // Info has been created by Login or LoadData
    bool saveFailureTold_ = false;  // the player knows saving fails; cleared by a save that works
    std::string pendingNotice_;

    // Sets a damaged store aside; true when a fresh one is in place (the player has been told).
    bool SetAsideDamagedStore();
    void Notify(std::string text);
};

template <ChargeableSkill Skill>
Skill& User::IsChargeItem(Skill& skill) const {
    const SkillCharge charge =
        ChargeFor(static_cast<eSkillGroup>(skill.SkillGroup), static_cast<eSkillType>(skill.SkillType));
    skill.Value += charge.Value;
    skill.Duration += charge.Duration;
    skill.LimitCount += charge.LimitCount;
    if (charge.isUp) skill.isUp = true;
    if (charge.isEx) skill.isEx = true;
    return skill;
}

}  // namespace game
