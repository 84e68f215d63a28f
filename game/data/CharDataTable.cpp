/*
 * Builds the character table from its resource, one record per data line; a cell that fails to
 * convert drops only its own row, and the later rows still load.
 */
#include "game/data/CharDataTable.h"

#include "game/foundation/Names.h"

namespace game {

CharDataTable::CharDataTable() : DataParser(std::string(ResourcePaths::CharData)) {
    Load();
}

void CharDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        CharData d;
        d.Index = row.Int32();
        d.StringIndex = row.String();
        d.Name = row.String();
        d.BuyType = row.Enum<eBuyType>();
        d.Price = row.Int32();
        d.PrefabName = row.String();
        d.Portait = row.String();
        d.Icon = row.String();
        return d;
    });
}

}  // namespace game
