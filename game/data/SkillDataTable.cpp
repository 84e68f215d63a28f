/*
 * Reads the skill resource during construction and builds one SkillData per row, taking the cells
 * in column order.
 */
#include "game/data/SkillDataTable.h"

#include "game/foundation/Names.h"

namespace game {

SkillDataTable::SkillDataTable() : DataParser(std::string(ResourcePaths::SkillData)) {
    Load();
}

void SkillDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        SkillData d;
        d.Index = row.Int32();
        d.StringIndex = row.String();
        d.Name = row.String();
        d.Description = row.String();
        d.SkillGroup = row.Enum<eSkillGroup>();
        d.SkillType = row.Enum<eSkillType>();
        // Five Int32 reads follow one another here, so swapping two of them would still compile
        // and parse but would exchange, say, Duration and Value.
        d.Level = row.Int32();
        d.UnlockStage = row.Int32();
        d.Duration = row.Int32();
        d.Value = row.Int32();
        d.LimitCount = row.Int32();
        d.PrefabName = row.String();
        d.Icon = row.String();
        d.IconButton = row.String();
        return d;
    });
}

}  // namespace game
