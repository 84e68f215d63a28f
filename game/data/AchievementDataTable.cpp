/*
 * Fills the achievement table during construction; each cell read moves one column to the right,
 * so the order of the reads must match the column order of the file.
 */
#include "game/data/AchievementDataTable.h"

#include "game/foundation/Names.h"

namespace game {

AchievementDataTable::AchievementDataTable() : DataParser(std::string(ResourcePaths::AchievementData)) {
    Load();
}

void AchievementDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        AchievementData d;
        d.Index = row.Int32();
        d.StringIndex = row.String();
        d.AchievementType = row.Enum<eAchievementType>();
        d.Value = row.Int32();
        d.ServiceID = row.String();
        return d;
    });
}

}  // namespace game
