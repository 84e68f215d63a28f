/*
 * Reads the shop resource during construction and builds one ShopData per row, cell by cell from
 * the first column to the last.
 */
#include "game/data/ShopDataTable.h"

#include "game/foundation/Names.h"

namespace game {

ShopDataTable::ShopDataTable() : DataParser(std::string(ResourcePaths::ShopData)) {
    Load();
}

void ShopDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        // Moving a read shifts its value into another field, for example Price and Value, which
        // are both Int32.
        ShopData d;
        d.Index = row.Int32();
        d.StringIndex = row.String();
        d.Name = row.String();
        d.Description = row.String();
        d.ProductKey = row.String();
        d.Price = row.Int32();
        d.ItemType = row.Enum<eItemType>();
        d.BuyType = row.Enum<eBuyType>();
        d.Value = row.Int32();
        d.Icon = row.String();
        return d;
    });
}

}  // namespace game
