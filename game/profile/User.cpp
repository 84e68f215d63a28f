/*
 * Holds the player's profile while the game runs and keeps it on the device as encrypted JSON
 * under one preference key. LoadData tries the cloud text first, then the stored text, then older
 * texts kept because they could not be read; each goes through ReadProfileText and
 * RepairUnplayable before play uses it. Text that cannot be fully used is backed up under its own
 * key before anything is written over it. Gameplay methods change Info in memory, and several
 * leave the saving to their caller, while SaveData writes the whole record at once. Messages to
 * the player go through Notify, which holds one back until the message box is free.
 */
#include "game/profile/User.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/data/AchievementDataAccess.h"
#include "game/data/CharDataAccess.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/STRING.h"
#include "game/data/TextKeys.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Names.h"
#include "game/foundation/TextCipher.h"
#include "game/foundation/Util.h"
#include "game/profile/ProfileRules.h"
#include "game/services/GameServiceIds.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/MESSAGE.h"

namespace game {

namespace {

const std::string kUserDataKey(PrefKeys::UserData);

// An empty function means the system clock; SetClockForTesting replaces it. Being a function-local
// static, it is built on first use.
std::function<std::chrono::system_clock::time_point()>& Clock() {
    static std::function<std::chrono::system_clock::time_point()> clock;
    return clock;
}

// Gives a fixed-width UTC time fit for a key: a clock at the Unix epoch yields 19700101T000000Z.
std::string UtcStamp() {
    const auto now = Clock() ? Clock()() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// An empty value counts as nothing held, so BackupProfileText may reuse such a key.
bool Holds(engine::PrefsStore& store, const std::string& key) {
    auto value = store.Get(key);
    return value && !value->empty();
}

// Balances are allowed to wrap on overflow, as they always have; unsigned arithmetic keeps that defined.
template <class T>
T WrappingAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}
// SubCash and SubGameMoney check the balance first, so this wraps only for a negative amount:
// taking -1 from an int32 balance of 2147483647 gives -2147483648.
template <class T>
T WrappingSub(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}

// Counts brackets outside strings; the parser builds the tree iteratively, but the reader, printing
// and freeing of a deep tree would not be bounded.
bool NestingWithin(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so that in "a\"[" the inner quote does not end the
            // string and the bracket is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[" passes and "[[[" fails at its third bracket. Closers without
            // an opener are ignored here and left for the parser to reject.
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::string Text(std::string_view key, std::string_view value = {}) {
    std::string text = STRING::GET(key, "{0}");
    // Only the first "{0}" is filled in. With the default empty value the placeholder simply
    // disappears, and a text without one is returned unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string_view ReasonKey(engine::PrefsFailure failure) {
    switch (failure) {
        case engine::PrefsFailure::DiskFull:
            return TextKeys::MsgSaveReasonFull;
        case engine::PrefsFailure::ReadOnly:
            return TextKeys::MsgSaveReasonReadOnly;
        case engine::PrefsFailure::Damaged:
            return TextKeys::MsgSaveReasonDamaged;
        default:
            return TextKeys::MsgSaveReasonOther;
    }
}

// Where the start-up kept a damaged preferences file, until the player has been told.
std::string& KeptAtStart() {
    static std::string path;
    return path;
}

// Kept outside User so that a language can be asked for before a User exists; nullopt means that
// none was.
std::optional<eLanguageType>& LanguageAsked() {
    static std::optional<eLanguageType> language;
    return language;
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void User::OnAwake() {
    DisplayLanguage::SetSource(&User::CurrentLanguage);
}

void User::AskLanguageAtStart(std::optional<eLanguageType> language) {
    LanguageAsked() = language;
}

void User::TellDamagedStoreKept(std::string path) {
    KeptAtStart() = std::move(path);
}

void User::Update() {
    // Told here, not at start-up: the texts are loaded by now.
    if (!KeptAtStart().empty()) Notify(Text(TextKeys::MsgSaveMoved, std::exchange(KeptAtStart(), {})));
    if (!pendingNotice_.empty() && !MESSAGE::IsShow()) Notify(std::move(pendingNotice_));
}

// One notice can wait at a time, and a newer one takes its place.
void User::Notify(std::string text) {
    // A question on screen is not replaced, and without a message box yet (start-up) there is nothing
    // to show it in: the notice waits, and Update shows it once the box is free.
    pendingNotice_ = std::move(text);
    if (MESSAGE::IsShow()) return;
    MESSAGE::Show(eMessageType::OK, pendingNotice_, nullptr);
    // The notice is dropped only once the box is really on screen; otherwise it stays and Update
    // offers it again.
    if (MESSAGE::IsShow()) pendingNotice_.clear();
}

// True means that a fresh store is in place and the caller can repeat its read or write; LoadData
// and SaveData each do so once. False means that nothing was set aside.
bool User::SetAsideDamagedStore() {
    const std::string kept = engine::Preferences::Store()->SetAsideDamaged();
    if (kept.empty()) return false;
    engine::Log::Error(
        "Profile: the preferences file is damaged; it is kept as '{}' and a fresh one was made", kept);
    Notify(Text(TextKeys::MsgSaveMoved, kept));
    return true;
}

eLanguageType User::CurrentLanguage() {
    User* user = instance.Get();
    // Until Login or LoadData has run, Info holds no loaded choice, so ENG stands in.
    return user && user->hasInfo_ ? user->Info.LanguageType : eLanguageType::ENG;
}

// ---- load and save

void User::Login() {
    // A new record is put in place first because LoadData leaves Info alone when it finds neither
    // a cloud text nor a stored one.
    Info = UserInfo{};
    Info.Init();
    hasInfo_ = true;
    LoadData();
}

void User::LoadData() {
    IsLogin = true;
    hasInfo_ = true;

    std::string cloud;
    // Stays empty when the services are absent, which sends the load on to the device copy.
    if (GameServicesManager::IsValid()) cloud = GameServicesManager::INSTANCE()->LoadedData_CD();

    // The cloud copy is not written to the device here; the next save does that.
    bool loaded =
        !cloud.empty() && TakeProfileText(cloud, "the cloud profile", "the device profile", nullptr);
    // Set only when there was a cloud text to judge; otherwise the earlier value stays.
    if (!cloud.empty()) CloudLoadResult = loaded;
    if (!loaded) {
        std::string stored = engine::Preferences::GetString(kUserDataKey, "");
        // A damaged file is never written over: set it aside, then read what the fresh one holds.
        if (engine::Preferences::Store()->LastFailure() == engine::PrefsFailure::Damaged &&
            SetAsideDamagedStore())
            stored = engine::Preferences::GetString(kUserDataKey, "");
        // Filled only for the device copy. An unreadable cloud text is backed up as well, but
        // passing nullptr above keeps its key off the list that RestoreKeptProfile works through.
        std::string keptUnreadable;
        bool mended = false;
        if (!stored.empty() &&
            !TakeProfileText(stored, fmt::format("the saved profile (preference \"{}\")", kUserDataKey),
                             "a new profile", &keptUnreadable, &mended)) {
            // TakeProfileText leaves Info untouched when it fails, so the record from before a
            // reload would otherwise remain.
            Info = UserInfo{};
            Info.Init();
            if (!keptUnreadable.empty()) RememberUnreadable(keptUnreadable);
        }
        // The mended record replaces the stored one now (its original is kept), so it is told once.
        if (mended) SaveData();
        // Reached only when no cloud profile was loaded, and after the device copy has settled in
        // Info, since the restore first checks Info for progress.
        RestoreKeptProfile();
    }

    // A loaded F is raised by one grade, including an F that the repair has just put in place of a
    // number below the range.
    if (Info.Review == eReview::F) Info.Review = eReview::D;
    // Asked for once: the settings may change it afterwards, and a reload of the title keeps theirs.
    if (std::optional<eLanguageType> asked = std::exchange(LanguageAsked(), std::nullopt);
        asked && *asked != Info.LanguageType) {
        Info.LanguageType = *asked;
        SaveData();
    }
}

bool User::TakeProfileText(const std::string& text, std::string_view what, std::string_view fallback,
                           std::string* keptUnreadable, bool* mended) {
    // Keeps the text the profile could not fully use and says where it went.
    std::string keptKey;
    // May run twice for one text, once for unreadable members and once for repaired values.
    // BackupProfileText finds the identical text the second time and returns the same key, so no
    // second copy is made.
    auto keep = [&text, &keptKey] {
        engine::PrefsStore& store = *engine::Preferences::Store();
        keptKey = BackupProfileText(store, text);
        return keptKey.empty() ? "the text could not be kept (" + store.LastError() + ")"
                               : fmt::format("the text is kept under preference \"{}\"", keptKey);
    };
    UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!ReadProfileText(text, info, error, &problems)) {
        engine::Log::Error("Profile: {} {}; going on with {}; {}", what, error, fallback, keep());
        // Relies on keep() having run as an argument of the log call above; the key is still empty
        // if the backup failed.
        if (keptUnreadable) *keptUnreadable = keptKey;
        return false;
    }
    Info = std::move(info);
    if (!problems.empty())
        engine::Log::Error("Profile: {} has unreadable members ({}); they start at zero; {}", what,
                           fmt::join(problems, "; "), keep());
    // A value the game cannot play would strand the player (an empty stage, an instant game over).
    const std::vector<std::string> changes = RepairUnplayable(Info, ProfileTables::Loaded());
    if (!changes.empty()) {
        engine::Log::Error("Profile: {} holds values the game cannot play ({}); {}", what,
                           fmt::join(changes, "; "), keep());
        Notify(Text(TextKeys::MsgProfileRepaired));
        // The caller overwrites the stored text when this is set, so it is set only if the
        // original is really kept. Unreadable members alone do not set it.
        if (mended && !keptKey.empty()) *mended = true;
    }
    return true;
}

void User::RememberUnreadable(const std::string& key) {
    engine::PrefsStore& store = *engine::Preferences::Store();
    std::vector<std::string> keys = UnreadableKeys(store);
    // A key already on the list is not added again, so a text that stays unreadable over many
    // starts takes one entry.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
    store.Set(std::string(UnreadableListKey), fmt::format("{}", fmt::join(keys, "\n")));
}

std::vector<std::string> User::UnreadableKeys(engine::PrefsStore& store) {
    std::vector<std::string> keys;
    const std::string list = store.Get(std::string(UnreadableListKey)).value_or("");
    size_t start = 0;
    while (start < list.size()) {
        // The last key has no newline after it, so the end of the text closes it. Empty lines
        // yield no key: "a\n\nb" gives a and b.
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) keys.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

// Takes the key off the list but leaves the text stored under it. When the last key goes, the list
// entry is deleted instead of being stored empty.
void User::ForgetUnreadable(engine::PrefsStore& store, const std::string& key) {
    std::vector<std::string> keys = UnreadableKeys(store);
    std::erase(keys, key);
    if (keys.empty())
        store.Delete(std::string(UnreadableListKey));
    else
        store.Set(std::string(UnreadableListKey), fmt::format("{}", fmt::join(keys, "\n")));
}

void User::RestoreKeptProfile() {
    // Only over a record without progress: a profile played since is never replaced behind the player.
    if (HasProgress(Info)) return;
    engine::PrefsStore& store = *engine::Preferences::Store();
    // The loop walks a copy of the list, so ForgetUnreadable can rewrite the stored one during it.
    // The first profile restored ends the loop, and later keys stay listed.
    for (const std::string& key : UnreadableKeys(store)) {
        const std::string text = store.Get(key).value_or("");
        UserInfo kept;
        std::string error;
        std::vector<std::string> problems;
        // Stricter than a normal load: a text with even one unreadable member is passed over,
        // because it may read completely at a later start.
        if (!text.empty() && (!ReadProfileText(text, kept, error, &problems) || !problems.empty()))
            continue;  // still unreadable (the password may be wrong yet): asked again next start
        // Gone, or nothing in it worth bringing back: it stays under its key, and is not asked again.
        if (text.empty() || !HasProgress(kept)) {
            ForgetUnreadable(store, key);
            continue;
        }
        // The stored record is about to be replaced, so it is backed up first and the restore is
        // given up if that fails. With nothing stored there is nothing to keep.
        const std::string current = store.Get(kUserDataKey).value_or("");
        if (!current.empty() && BackupProfileText(store, current).empty()) {
            engine::Log::Error(
                "Profile: the kept profile \"{}\" reads again, but the current one could not "
                "be kept ({}); nothing was restored",
                key, store.LastError());
            return;
        }
        // No backup is needed before this repair, since the original text still lies under its own
        // key.
        Info = std::move(kept);
        const std::vector<std::string> changes = RepairUnplayable(Info, ProfileTables::Loaded());
        if (!changes.empty())
            engine::Log::Error("Profile: the kept profile \"{}\" holds values the game cannot play ({})", key,
                               fmt::join(changes, "; "));
        if (!SaveData().saved) return;  // still kept and listed; told by the save
        // Comes only after a successful save; done earlier, a failed write would leave the profile
        // neither stored as the current one nor listed for another try.
        ForgetUnreadable(store, key);
        engine::Log::Info("Profile: the profile kept under preference \"{}\" reads again and is restored",
                          key);
        Notify(Text(TextKeys::MsgProfileRestored));
        return;
    }
}

EncryptedPrefs::Result User::SaveData() {
    const std::string json = Info.ToJson().dump();
    EncryptedPrefs::Result result = EncryptedPrefs::SetEncryptString(kUserDataKey, json);
    // Only a damaged store is worth a second try, and only after it has been set aside; the same
    // JSON is then written to the fresh one.
    if (!result.saved && result.failure == engine::PrefsFailure::Damaged && SetAsideDamagedStore())
        result = EncryptedPrefs::SetEncryptString(kUserDataKey, json);
    if (result.saved) {
        saveFailureTold_ = false;
    } else if (!saveFailureTold_) {
        // A run of failures is told once, and a successful save arms the message again. Failure,
        // failure, success, failure gives two notices.
        saveFailureTold_ = true;
        engine::Log::Error(
            "Profile: progress cannot be saved ({}); play goes on and the next save tries again",
            result.error);
        Notify(Text(TextKeys::MsgSaveFailed, Text(ReasonKey(result.failure))));
    }
    return result;
}

// The checks run from cheap to costly: size, decryption, exact size, nesting, parsing. On failure
// `error` completes a sentence that begins with the name of the text, and `info` is not touched.
bool User::ReadProfileText(std::string_view cipherText, UserInfo& info, std::string& error,
                           std::vector<std::string>* problems) {
    // Base64 of UTF-16 is at most about 2.7 times the UTF-8 text, so a larger cipher text is never
    // decrypted at all.
    if (cipherText.size() > 3 * MaxProfileBytes) {
        error = fmt::format("is larger than {} bytes, far beyond any profile", MaxProfileBytes);
        return false;
    }
    const std::string& password = EncryptedPrefs::privateKey();
    std::optional<std::string> plain = TextCipher::Decrypt(cipherText, password);
    if (!plain) {
        error = password.empty() ? "cannot be decrypted: no preference password is configured"
                                 : "does not decrypt with the preference password";
        return false;
    }
    // The first check is only a rough bound: a cipher text of 3 times the limit can hold about
    // 1.12 times the limit in ASCII, and more in scripts that need three UTF-8 bytes a character.
    // This one is exact.
    if (plain->size() > MaxProfileBytes) {
        error = fmt::format("is larger than {} bytes, far beyond any profile", MaxProfileBytes);
        return false;
    }
    // Has to come before the parse, which is what builds the tree.
    if (!NestingWithin(*plain, MaxProfileDepth)) {
        error = fmt::format("nests deeper than {} levels, far beyond any profile", MaxProfileDepth);
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*plain);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text, so only the place is passed on.
        error = fmt::format("is not valid JSON (error at byte {} of {})", e.byte, plain->size());
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number too large for a double, even in a member nobody reads; the message would quote it.
        error = "is not valid JSON (a number too large to read)";
        return false;
    }
    // A bare number, string or array is valid JSON too, but has no members to read.
    if (!json.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    // Read into a local record first, so the caller's one is replaced only as a whole.
    UserInfo read;
    read.FromJson(json, problems);
    info = std::move(read);
    return true;
}

// Returns the key that holds the text, or an empty string if it could not be written. A text
// already kept is found again instead of being stored twice, and a key that holds another text is
// not overwritten.
std::string User::BackupProfileText(engine::PrefsStore& store, const std::string& text) {
    const std::string base(BackupKey);
    const std::string prefix = base + ".";
    for (const std::string& key : store.Keys()) {
        // rfind with position 0 tests only the start of the key. The dot in the prefix keeps out a
        // key that merely begins with the same letters.
        if (key != base && key.rfind(prefix, 0) != 0) continue;
        if (store.Get(key) == text) return key;
    }
    std::string key = base;
    if (Holds(store, key)) {
        const std::string stamped = prefix + UtcStamp();
        key = stamped;
        // The first backup takes the base key, the next adds the time stamp, and further ones
        // within the same second add .2, .3 and so on.
        for (int n = 2; Holds(store, key); ++n) key = fmt::format("{}.{}", stamped, n);
    }
    return store.Set(key, text) ? key : std::string();
}

void User::SetClockForTesting(std::function<std::chrono::system_clock::time_point()> clock) {
    Clock() = std::move(clock);
}

// ---- runs and characters

void User::Restart() {
    Info.StageID = GlobalType::StartStage;
    Info.Review = IsChargeItem(eItemStringIndex::ITEM_ELITE_ID_CARD) ? eReview::B : eReview::C;
    Info.ADCount = 0;
    Info.TotalSalary = 0;
    Info.MinQualifyTime = 0;
    // Without the item the slots go back to skill 1 and two empty ones; with it the player's
    // choice is kept.
    if (!IsChargeItem(eItemStringIndex::ITEM_UNLOCK_SKILL)) Info.SlotList = {1, 0, 0};
    IsNewRecord = false;
    SaveData();
}

void User::ChangeCharacter(const CharData& info) {
    const std::string path = fmt::format(fmt::runtime(ResourcePaths::Character), info.PrefabName);
    // Checked before anything changes, so a character whose model cannot be loaded leaves both
    // CharID and the model on screen as they were.
    if (!engine::Assets::Exists(path) || !engine::Assets::Load(path)) return;
    Info.CharID = info.Index;
    if (engine::Entity* old = engine::Entity::Find(ObjectNames::PlayerModel)) engine::Destroy(old);
    engine::Entity* player = engine::Entity::Find(ObjectNames::Player);
    if (!player) return;  // no play field: the model is placed when the stage builds the player
    if (engine::Entity* model = Util::LoadResource(path, player->transform(), true))
        model->name = std::string(ObjectNames::PlayerModel);
}

// ---- items and skills

bool User::IsChargeItem(eItemStringIndex stringIndex) const {
    return Contains(Info.ItemList, static_cast<int32_t>(stringIndex));
}

// Effects add up over the items owned: two items of the Physical group raise Value by twice
// SkillEffectPercent, and two matching the skill type raise LimitCount by 4. One item can count
// for both its group and its type.
User::SkillCharge User::ChargeFor(eSkillGroup group, eSkillType type) const {
    SkillCharge charge;
    for (int32_t itemIndex : Info.ItemList) {
        const ItemData* item = ITEMDATA::GetData(itemIndex);
        // The list may hold ids that the table does not know, because the repair leaves them in;
        // they add nothing.
        if (!item) continue;
        if (item->SkillGroup != eSkillGroup::None && item->SkillGroup == group) {
            charge.isUp = true;
            if (group == eSkillGroup::Physical) charge.Value += GlobalType::SkillEffectPercent;
            if (group == eSkillGroup::Mental) charge.Duration += GlobalType::SkillDurationTime;
        }
        if (item->SkillType != eSkillType::None && item->SkillType == type) {
            charge.isEx = true;
            charge.LimitCount += 2;
        }
    }
    return charge;
}

void User::AddItem(int32_t itemIndex) {
    if (!Contains(Info.ItemList, itemIndex)) Info.ItemList.push_back(itemIndex);
}

void User::DeleteItem(int32_t itemIndex) {
    auto it = std::find(Info.ItemList.begin(), Info.ItemList.end(), itemIndex);
    if (it != Info.ItemList.end()) Info.ItemList.erase(it);
}

// ---- characters, currencies, salary

void User::AddChar(int32_t charID) {
    // An unknown id is refused here, as the repair at the next load would drop it anyway.
    if (!CHARDATA::GetData(charID)) return;
    if (Contains(Info.CharList, charID)) return;
    Info.CharList.push_back(charID);
    // The achievement goes by the new size of the list, so adding a second character asks for the
    // one at 2.
    SetAchievement(eAchievementType::ACHIEVEMENT_FRIEND_COUNT, static_cast<int32_t>(Info.CharList.size()));
}

void User::AddCash(int32_t cash) {
    Info.Cash = WrappingAdd(Info.Cash, cash);
}

bool User::SubCash(int32_t cash) {
    // Spending the exact balance is allowed: 100 from 100 leaves 0. On false nothing has changed,
    // so the caller can use the result as the purchase check.
    if (Info.Cash < cash) return false;
    Info.Cash = WrappingSub(Info.Cash, cash);
    return true;
}

bool User::SubGameMoney(int64_t amount) {
    if (Info.GameMoney < amount) return false;
    Info.GameMoney = WrappingSub(Info.GameMoney, amount);
    return true;
}

// Salary counts both toward the run and as money to spend, and spending lowers only GameMoney.
// With MaxSalary 500 and TotalSalary 450, a salary of 100 makes both 550 and sets IsNewRecord,
// which then stays set until Restart.
void User::AddTotalSalary(int64_t salary) {
    Info.TotalSalary = WrappingAdd(Info.TotalSalary, salary);
    Info.GameMoney = WrappingAdd(Info.GameMoney, salary);
    if (Info.TotalSalary > Info.MaxSalary) {
        IsNewRecord = true;
        Info.MaxSalary = Info.TotalSalary;
    }
}

// Only GameMoney uses the full 64-bit value; the other kinds take it as a 32-bit amount or id.
// Nothing is saved here.
void User::CheckAttendance(eItemType itemType, int64_t value) {
    const auto value32 = static_cast<int32_t>(value);
    switch (itemType) {
        case eItemType::Gem:
            AddCash(value32);
            break;
        case eItemType::Char:
            AddChar(value32);
            break;
        case eItemType::Item:
            AddItem(value32);
            break;
        case eItemType::GameMoney:
            // Goes through AddTotalSalary, so this reward also raises the run's salary and can set
            // a new record.
            AddTotalSalary(value);
            break;
        default:
            break;
    }
}

// ---- stage and review

void User::IncreaseStage() {
    // Capped before the addition, so the last stage stays where it is: if LastStage were 20, 20
    // would go to 19 and back to 20.
    Info.StageID = std::min(Info.StageID, GlobalType::LastStage - 1) + 1;
    SaveData();
}

void User::IncreaseReview() {
    Info.Review = static_cast<eReview>(
        std::min(static_cast<int32_t>(Info.Review) + 1, static_cast<int32_t>(eReview::S)));
    SaveData();
}

// Stops at F, as IncreaseReview stops at S, so the cast back yields a grade within the range.
void User::DecreaseReview() {
    Info.Review = static_cast<eReview>(
        std::max(static_cast<int32_t>(Info.Review) - 1, static_cast<int32_t>(eReview::F)));
    SaveData();
}

// ---- game services

void User::SetAchievement(eAchievementType achievementType, int32_t value) {
    const AchievementData* row = ACHIEVEMENTDATA::GetInfo(achievementType, value);
    if (!row || row->Index == 0) return;
    // An achievement already in the list is not reported again. The list is part of Info, so this
    // holds over restarts once the profile has been saved.
    if (Contains(Info.AchievementList, row->Index)) return;
    Info.AchievementList.push_back(row->Index);
    GameServicesManager::ReportProgress(row->ServiceID, 100.0);
}

void User::SaveLeaderboard() {
    // A run that has not beaten MaxSalary sends nothing and does not ask for a sign-in either.
    if (!IsNewRecord) return;
    if (!GameServicesManager::IsLogin()) {
        if (GameServicesManager* services = GameServicesManager::INSTANCE()) services->SignIn();
    }
    GameServicesManager::ReportScore(Info.TotalSalary, GameServiceIds::leaderboard_total_salary);
}

DESKRAID_COMPONENT(User, engine::Component)

}  // namespace game
