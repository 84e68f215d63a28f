#pragma once
#include "game/data/ShopDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the shop table: GetTable, GetData(index), GetInfo(position), GetInfo(stringIndex),
// GetIndex(stringIndex).
class SHOPDATA : public NamedTableAccessor<ShopDataTable> {};

}  // namespace game
