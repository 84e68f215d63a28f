/*
 * Checks a profile record against the data tables and the ranges of its enumerations, and mends in
 * place what falls outside them. RepairUnplayable works through the stage, the characters, the
 * skill slots, the grade and settings, and last the balances, adding a line of text for the log as
 * it mends a value. HasProgress is a separate question about the same record and changes nothing.
 * No state is kept between calls; the tables come in through ProfileTables, so a caller can pass
 * its own or those of Loaded.
 */
#include "game/profile/ProfileRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "game/data/CharDataAccess.h"
#include "game/data/SkillDataAccess.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/GlobalType.h"

namespace game {

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The event stage (1001) is played through User::EventType, never stored as the stage.
bool IsRegularStage(const StageData* stage) {
    // A null stage is refused too, so the result of a failed table lookup can be passed straight
    // in.
    return stage && stage->Index >= GlobalType::StartStage && stage->Index <= GlobalType::LastStage;
}

// The regular stage whose index is closest to `id` (the lower one on a tie); 0 when there is none.
int32_t NearestStage(const StageDataTable& stages, int32_t id) {
    // 0 doubles as the "none found yet" mark, which makes the first regular stage win whatever its
    // distance.
    int32_t best = 0;
    int64_t bestDistance = 0;
    for (const StageData* stage : stages.DataList()) {
        if (!IsRegularStage(stage)) continue;
        // Widened to 64 bits before subtracting, because a damaged id near the int32 limits would
        // overflow. If the regular stages were 20 and 22, an id of 21 would be 1 away from both
        // and the lower one, 20, would be taken.
        const int64_t distance = std::llabs(static_cast<int64_t>(stage->Index) - id);
        if (best == 0 || distance < bestDistance || (distance == bestDistance && stage->Index < best)) {
            best = stage->Index;
            bestDistance = distance;
        }
    }
    return best;
}

// Both ends are included. The comparison is on the number, since a stored value cast to an
// enumeration need not match any of its names.
template <class E>
bool Within(E value, E first, E last) {
    const auto v = static_cast<int32_t>(value);
    return v >= static_cast<int32_t>(first) && v <= static_cast<int32_t>(last);
}

template <class E>
std::string Name(E value) {
    std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

template <class T>
void NotNegative(const char* field, T& value, std::vector<std::string>& changes) {
    if (!(value < 0)) return;
    // The line is formatted before the value is zeroed, so that it shows the old number.
    changes.push_back(fmt::format("{} {}: negative (nearest playable: 0)", field, value));
    value = 0;
}

}  // namespace

ProfileTables ProfileTables::Loaded() {
    return {CHARDATA::GetTable(), STAGEDATA::GetTable(), SKILLDATA::GetTable()};
}

std::vector<std::string> RepairUnplayable(UserInfo& info, const ProfileTables& tables) {
    std::vector<std::string> changes;

    // If the table has no regular stage at all, NearestStage gives 0 and StageID is left as it is.
    if (tables.stages && !IsRegularStage(tables.stages->GetData(info.StageID))) {
        if (const int32_t nearest = NearestStage(*tables.stages, info.StageID)) {
            changes.push_back(
                fmt::format("StageID {}: no such stage (nearest playable: {})", info.StageID, nearest));
            info.StageID = nearest;
        }
    }

    // An empty table is skipped like a missing one: the fallback below needs a first row to give.
    if (tables.chars && !tables.chars->DataList().empty()) {
        std::vector<int32_t> owned;
        for (int32_t id : info.CharList) {
            // The first appearance of an id keeps its place, and a repeat is left out without a
            // line of its own. If only 3 is in the table, {3, 3, 99} becomes {3} with one line,
            // for 99.
            if (!tables.chars->GetData(id))
                changes.push_back(fmt::format("CharList entry {}: no such character (dropped)", id));
            else if (!Contains(owned, id))
                owned.push_back(id);
        }
        if (owned.empty()) {
            // The first character is every player's own.
            const int32_t first = tables.chars->DataList().front()->Index;
            changes.push_back(fmt::format("CharList: no character (nearest playable: [{}])", first));
            owned.push_back(first);
        }
        info.CharList = std::move(owned);
        // Has to follow the clean-up of CharList, which makes sure that the list is not empty and
        // front() is valid.
        if (!Contains(info.CharList, info.CharID)) {
            changes.push_back(fmt::format("CharID {}: no owned character (nearest playable: {})", info.CharID,
                                          info.CharList.front()));
            info.CharID = info.CharList.front();
        }
    }

    if (tables.skills)
        for (size_t i = 0; i < info.SlotList.size(); ++i) {
            int32_t& slot = info.SlotList[i];
            // 0 marks an empty slot and is fine as it stands. A bad slot is emptied rather than
            // erased, so the others keep their positions.
            if (slot == 0 || tables.skills->GetData(slot)) continue;
            changes.push_back(
                fmt::format("SlotList[{}] {}: no such skill (nearest playable: 0, empty)", i, slot));
            slot = 0;
        }

    if (!Within(info.Review, eReview::F, eReview::S)) {
        // The nearest grade is the end that was passed: -2 becomes F, and a number above S becomes
        // S.
        const eReview to = static_cast<int32_t>(info.Review) < 0 ? eReview::F : eReview::S;
        changes.push_back(fmt::format("Review {}: no such grade (nearest playable: {})",
                                      static_cast<int32_t>(info.Review), Name(to)));
        info.Review = to;
    }
    if (!Within(info.LanguageType, eLanguageType::KOR, eLanguageType::CHN)) {
        changes.push_back(fmt::format("LanguageType {}: no such language (nearest playable: ENG)",
                                      static_cast<int32_t>(info.LanguageType)));
        info.LanguageType = eLanguageType::ENG;
    }
    for (auto [field, state] : {std::pair{"MusicState", &info.MusicState}, {"SoundState", &info.SoundState}})
        if (!Within(*state, eSoundStateType::OFF, eSoundStateType::ON)) {
            changes.push_back(fmt::format("{} {}: neither OFF nor ON (nearest playable: ON)", field,
                                          static_cast<int32_t>(*state)));
            *state = eSoundStateType::ON;
        }

    NotNegative("Cash", info.Cash, changes);
    NotNegative("GameMoney", info.GameMoney, changes);
    NotNegative("ADCount", info.ADCount, changes);
    NotNegative("AttendanceCount", info.AttendanceCount, changes);
    NotNegative("AttendanceDate", info.AttendanceDate, changes);
    NotNegative("MaxSalary", info.MaxSalary, changes);
    NotNegative("TotalSalary", info.TotalSalary, changes);
    NotNegative("TotalPlayTime", info.TotalPlayTime, changes);
    NotNegative("MinQualifyTime", info.MinQualifyTime, changes);
    return changes;
}

// Settings, skill slots and play time do not count, so a record that differs from a new one only
// in those may still be replaced by User::RestoreKeptProfile. One character is not progress,
// because the repair gives one to an empty list.
bool HasProgress(const UserInfo& info) {
    return info.StageID > GlobalType::StartStage || info.Cash != 0 || info.GameMoney != 0 ||
           info.MaxSalary != 0 || info.TotalSalary != 0 || !info.ItemList.empty() ||
           !info.AchievementList.empty() || info.CharList.size() > 1 || info.AttendanceCount != 0;
}

}  // namespace game
