/*
 * Reads the item resource during construction and builds one ItemData per row. The reads name no
 * column, so their order must follow the column order of the data.
 */
#include "game/data/ItemDataTable.h"

#include "game/foundation/Names.h"

namespace game {

// Load is called here, not in the base constructor, where virtual calls would not yet reach this
// class's Parse.
ItemDataTable::ItemDataTable() : DataParser(std::string(ResourcePaths::ItemData)) {
    Load();
}

void ItemDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        ItemData d;
        d.Index = row.Int32();
        d.StringIndex = row.Enum<eItemStringIndex>();
        d.Name = row.String();
        d.Description = row.String();
        d.SkillGroup = row.Enum<eSkillGroup>();
        d.SkillType = row.Enum<eSkillType>();
        d.BuyType = row.Enum<eBuyType>();
        d.Price = row.Int32();
        d.Icon = row.String();
        return d;
    });
}

}  // namespace game
