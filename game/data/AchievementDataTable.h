/*
 * Ties achievement records to the generic table parser, keyed by their 32-bit Index.
 */
#pragma once
#include <cstdint>

#include "game/data/AchievementData.h"
#include "game/data/DataParser.h"

namespace game {

// Loads its resource when constructed.
class AchievementDataTable final : public DataParser<int32_t, AchievementData> {
public:
    // Appears in the log line of a dropped row.
    static constexpr const char* kRecordName = "AchievementData";
    AchievementDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
