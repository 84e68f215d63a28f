/*
 * Declares the table of stage rows keyed by a 32-bit integer, with the row layout left to Parse.
 */
#pragma once
#include <cstdint>

#include "game/data/DataParser.h"
#include "game/data/StageData.h"

namespace game {

// Loads its resource when constructed.
class StageDataTable final : public DataParser<int32_t, StageData> {
public:
    static constexpr const char* kRecordName = "StageData";
    StageDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
