#pragma once
#include "game/data/ItemDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the item table: GetTable, GetData(index), GetInfo(position), and the lookups by
// eItemStringIndex, which the item rows name by value.
class ITEMDATA : public TableAccessor<ItemDataTable> {
    using Base = TableAccessor<ItemDataTable>;

public:
    using Base::GetInfo;
    static const ItemData* GetInfo(eItemStringIndex stringIndex) {
        return FindFirst([&](const ItemData& r) { return r.StringIndex == stringIndex; });
    }
    static int GetIndex(eItemStringIndex stringIndex) { return IndexOf(GetInfo(stringIndex)); }
};

}  // namespace game
