/*
 * Reads the stage resource during construction and builds one StageData per row, taking the cells
 * in column order.
 */
#include "game/data/StageDataTable.h"

#include "game/foundation/Names.h"

namespace game {

StageDataTable::StageDataTable() : DataParser(std::string(ResourcePaths::StageData)) {
    Load();
}

void StageDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        StageData d;
        d.Index = row.Int32();
        d.StringIndex = row.String();
        d.Name = row.String();
        d.DeskSlot = row.String();
        // The three speeds are read as Float one after another, so only their order tells them
        // apart.
        d.PlayerSpeed = row.Float();
        d.ProjectileSpeed = row.Float();
        d.EnemySpeed = row.Float();
        d.EnemyPath = row.String();
        d.EnemyWaitPercent = row.Int32();
        d.EnemyTiredPercent = row.Int32();
        d.RoamingNPC = row.String();
        d.TimeLimit = row.Float();
        // Qualify and the salaries are 64-bit fields; reading them with Int32 would limit them to
        // about 2.1 billion.
        d.Qualify = row.Int64();
        d.SalaryEmployee = row.Int64();
        d.SalaryDeputy = row.Int64();
        d.SalaryChief = row.Int64();
        d.IsReview = row.Bool();
        d.EventType = row.Enum<eEventType>();
        return d;
    });
}

}  // namespace game
