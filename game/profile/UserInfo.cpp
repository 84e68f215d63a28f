/*
 * Fills a new player's record, turns a record into JSON and reads one back. Reading is tolerant: a
 * Reader looks up each member by name, checks kind and range by the field's C++ type, and writes a
 * single value only once it has passed, so one bad member does not spoil the others. What was
 * wrong is collected as text for the caller. Writing and reading share nothing but the member
 * names, so a field added or renamed on one side must be changed on the other too.
 */
#include "game/profile/UserInfo.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/foundation/GlobalType.h"

namespace game {

namespace {

using nlohmann::json;

// The JSON library stores a parsed non-negative integer as unsigned, and is_number_integer is true
// for it as well, so the unsigned case comes first: 9223372036854775808 fetched as int64_t would
// turn negative, while here it exceeds hi and fails. That path does not check lo, which holds
// because the callers pass a negative lo; hi must not be negative. A fraction such as 5.0 is
// refused.
bool ReadInteger(const json& j, int64_t lo, int64_t hi, int64_t& out) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadInt32(const json& j, int32_t& out) {
    int64_t v = 0;
    if (!ReadInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Fills `field` from `j`; false when `j` is of the wrong kind (the field is then unchanged).
template <class T>
bool ReadValue(const json& j, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        field = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        int32_t v = 0;
        if (!ReadInt32(j, v)) return false;
        // "Count" only marks the end of a range; it is no value a record can hold.
        std::string_view name = EnumName(static_cast<T>(v));
        if (name.empty() || name == "Count") return false;
        field = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        double v = j.get<double>();
        // Checked before the cast, since converting a double beyond T's range is undefined: for a
        // float field 1e39 is refused, the limit being about 3.4e38.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<T>::max()) return false;
        field = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return ReadInteger(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                           field);
    } else {
        static_assert(std::is_same_v<T, int32_t>);
        return ReadInt32(j, field);
    }
}

// The KindOf overloads are chosen by the field's type alone; the value is unused. The text follows
// "expected" in the problem message.
const char* KindOf(const bool&) {
    return "true or false";
}
const char* KindOf(const int32_t&) {
    return "a 32-bit integer";
}
const char* KindOf(const int64_t&) {
    return "a 64-bit integer";
}
const char* KindOf(const float&) {
    return "a number";
}
template <class E>
requires std::is_enum_v<E>
const char* KindOf(const E&) {
    return "the number of a defined value";
}

// Refers to the JSON object and the problem list without owning them, so both must outlive the
// Reader. With a null list, problems are dropped silently.
class Reader {
public:
    Reader(const json& object, std::vector<std::string>* problems) : object_(object), problems_(problems) {}

    template <class T>
    void Field(const char* name, T& field) {
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return;
        if (!ReadValue(*it, field)) Problem(name, KindOf(field));
    }

    // An array of 32-bit integers; entries of another kind are dropped.
    void List(const char* name, std::vector<int32_t>& list) {
        const json* array = Array(name);
        if (!array) return;
        // Cleared only once an array is there, so a missing or wrong-kind member keeps the old
        // list. [1, "x", 3] gives {1, 3} and one problem, however many entries are bad.
        list.clear();
        bool bad = false;
        for (const json& entry : *array) {
            int32_t v = 0;
            if (ReadInt32(entry, v))
                list.push_back(v);
            else
                bad = true;
        }
        if (bad) Problem(name, "an array of 32-bit integers");
    }

    // A fixed number of slots: missing entries read as 0, extra ones are dropped.
    template <size_t N>
    void Slots(const char* name, std::array<int32_t, N>& slots) {
        const json* array = Array(name);
        if (!array) return;
        // Zeroed first because ReadInt32 leaves a slot alone when it fails. With three slots, [7,
        // "x"] gives {7, 0, 0} and a problem, while [5] gives {5, 0, 0} without one.
        slots.fill(0);
        bool bad = array->size() > N;
        for (size_t i = 0; i < N && i < array->size(); ++i)
            if (!ReadInt32((*array)[i], slots[i])) bad = true;
        if (bad) Problem(name, "an array of 3 32-bit integers");
    }

private:
    const json* Array(const char* name) {
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            Problem(name, "an array");
            return nullptr;
        }
        return &*it;
    }

    void Problem(const char* name, const char* expected) {
        if (problems_) problems_->push_back(std::string(name) + ": expected " + expected);
    }

    const json& object_;
    std::vector<std::string>* problems_;
};

// Lower-cases only `text`, so `prefix` must be in lower case. The cast is needed because
// std::tolower is undefined for negative values other than EOF.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void UserInfo::Init() {
    CharID = 1;
    StageID = GlobalType::StartStage;
    Cash = GlobalType::StartCash;
    GameMoney = GlobalType::StartGameMoney;
    Review = eReview::C;
    ADCount = 0;
    IsIntro = false;
    AttendanceCount = 0;
    AttendanceDate = 0;
    MaxSalary = 0;
    TotalSalary = 0;
    TotalPlayTime = 0;
    MinQualifyTime = 0;
    LanguageType = DeviceLanguage();
    MusicState = eSoundStateType::ON;
    SoundState = eSoundStateType::ON;
    // Appended, not assigned, and ItemList and AchievementList are not touched, so Init expects a
    // freshly constructed record; a second call would leave CharList as {1, 1}.
    CharList.push_back(1);
    SlotList = {1, 0, 0};
}

// ordered_json keeps the members in insertion order, where plain json would sort them by name.
nlohmann::ordered_json UserInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["CharID"] = CharID;
    j["StageID"] = StageID;
    j["Cash"] = Cash;
    j["GameMoney"] = GameMoney;
    j["Review"] = static_cast<int32_t>(Review);
    j["ADCount"] = ADCount;
    j["IsIntro"] = IsIntro;
    j["AttendanceCount"] = AttendanceCount;
    j["AttendanceDate"] = AttendanceDate;
    j["MaxSalary"] = MaxSalary;
    j["TotalSalary"] = TotalSalary;
    j["TotalPlayTime"] = TotalPlayTime;
    j["MinQualifyTime"] = MinQualifyTime;
    j["LanguageType"] = static_cast<int32_t>(LanguageType);
    j["MusicState"] = static_cast<int32_t>(MusicState);
    j["SoundState"] = static_cast<int32_t>(SoundState);
    j["CharList"] = CharList;
    j["ItemList"] = ItemList;
    j["AchievementList"] = AchievementList;
    j["SlotList"] = SlotList;
    return j;
}

void UserInfo::FromJson(const nlohmann::json& json, std::vector<std::string>* problems) {
    Reader r(json, problems);
    r.Field("CharID", CharID);
    r.Field("StageID", StageID);
    r.Field("Cash", Cash);
    r.Field("GameMoney", GameMoney);
    r.Field("Review", Review);
    r.Field("ADCount", ADCount);
    r.Field("IsIntro", IsIntro);
    r.Field("AttendanceCount", AttendanceCount);
    r.Field("AttendanceDate", AttendanceDate);
    r.Field("MaxSalary", MaxSalary);
    r.Field("TotalSalary", TotalSalary);
    r.Field("TotalPlayTime", TotalPlayTime);
    r.Field("MinQualifyTime", MinQualifyTime);
    r.Field("LanguageType", LanguageType);
    r.Field("MusicState", MusicState);
    r.Field("SoundState", SoundState);
    r.List("CharList", CharList);
    r.List("ItemList", ItemList);
    r.List("AchievementList", AchievementList);
    r.Slots("SlotList", SlotList);
}

eLanguageType UserInfo::DeviceLanguage() {
    // The first variable that is set and not empty decides, even when it names neither Japanese
    // nor Korean: LANGUAGE=en with LANG=ko_KR.UTF-8 gives ENG.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view locale(value);
        // LANGUAGE is a preference list, "ja:en".
        if (auto colon = locale.find(':'); colon != std::string_view::npos) locale = locale.substr(0, colon);
        return LanguageFromLocale(locale);
    }
    return eLanguageType::ENG;
}

eLanguageType UserInfo::LanguageFromLocale(std::string_view locale) {
    if (StartsWithNoCase(locale, "ja")) return eLanguageType::JPN;
    if (StartsWithNoCase(locale, "ko")) return eLanguageType::KOR;
    return eLanguageType::ENG;
}

}  // namespace game
