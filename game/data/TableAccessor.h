#pragma once
#include <string_view>

#include "game/data/DataManager.h"

namespace game {

// The lookups shared by the static accessor classes of the record tables (CHARDATA, STAGEDATA, ...).
// The table comes from the registry on every call; every lookup that finds nothing gives null, or 0
// for an index.
template <class Table>
class TableAccessor {
public:
    using Record = typename Table::Record;

    static Table* GetTable() {
        DataManager* manager = DataManager::INSTANCE();
        return manager ? manager->FindTable<Table>() : nullptr;
    }

    static const Record* GetData(int index) {
        Table* table = GetTable();
        return table ? table->GetData(index) : nullptr;
    }

    // By 0-based position in a table numbered from 1: the record whose Index is index + 1.
    static const Record* GetInfo(int index) { return GetData(index + 1); }

protected:
    // The first record, in file order, that matches.
    template <class Match>
    static const Record* FindFirst(Match&& match) {
        Table* table = GetTable();
        if (!table) return nullptr;
        for (const Record* record : table->DataList())
            if (match(*record)) return record;
        return nullptr;
    }

    static int IndexOf(const Record* record) { return record ? record->Index : 0; }
};

// Accessors whose records have a string StringIndex add the lookups by name.
template <class Table>
class NamedTableAccessor : public TableAccessor<Table> {
    using Base = TableAccessor<Table>;

public:
    using Base::GetInfo;
    using typename Base::Record;

    static const Record* GetInfo(std::string_view stringIndex) {
        return Base::FindFirst([&](const Record& r) { return r.StringIndex == stringIndex; });
    }
    static int GetIndex(std::string_view stringIndex) { return Base::IndexOf(GetInfo(stringIndex)); }
};

}  // namespace game
