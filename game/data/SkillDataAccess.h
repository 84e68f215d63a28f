#pragma once
#include "game/data/SkillDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the skill table: GetTable, GetData(index), GetInfo(position), GetInfo(stringIndex),
// GetIndex(stringIndex).
class SKILLDATA : public NamedTableAccessor<SkillDataTable> {};

}  // namespace game
