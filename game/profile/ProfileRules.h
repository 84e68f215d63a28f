#pragma once
#include <string>
#include <vector>

#include "game/profile/UserInfo.h"

namespace game {

class CharDataTable;
class StageDataTable;
class SkillDataTable;

// The tables a profile's ids must name records of; a table that is missing leaves its ids unchecked.
struct ProfileTables {
    const CharDataTable* chars = nullptr;
    const StageDataTable* stages = nullptr;
    const SkillDataTable* skills = nullptr;

    // The data registry's tables (all null before it exists).
    static ProfileTables Loaded();
};

// Puts every value of `info` the game cannot play back to the nearest playable one: a StageID that is
// no regular stage (the event stage is never stored), a CharID that is no owned character, owned
// characters the table does not know, slots holding no skill, grades and settings outside their
// enumerations, negative balances and counts. Returns one line per value changed, naming the field,
// the value and what it became ("StageID 999: no such stage (nearest playable: 11)"); empty when all was
// playable. Unknown item and achievement ids are left: nothing plays them.
std::vector<std::string> RepairUnplayable(UserInfo& info, const ProfileTables& tables);

// Whether the record holds anything a player would miss: a stage past the first, money, salary,
// items, achievements, characters beyond the first, attendance.
bool HasProgress(const UserInfo& info);

}  // namespace game
