#pragma once
#include "game/data/StageDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the stage table: GetTable, GetData(index), GetInfo(position), GetInfo(stringIndex),
// GetIndex(stringIndex).
class STAGEDATA : public NamedTableAccessor<StageDataTable> {};

}  // namespace game
