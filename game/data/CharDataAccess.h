#pragma once
#include "game/data/CharDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the character table: GetTable, GetData(index), GetInfo(position),
// GetInfo(stringIndex), GetIndex(stringIndex), GetIndex(position).
class CHARDATA : public NamedTableAccessor<CharDataTable> {
    using Base = NamedTableAccessor<CharDataTable>;

public:
    using Base::GetIndex;
    // Index of the record at a 0-based position, or 0.
    static int GetIndex(int index) { return IndexOf(GetInfo(index)); }
};

}  // namespace game
