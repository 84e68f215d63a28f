/*
 * Declares the table of skill rows keyed by a 32-bit integer, with the row layout left to Parse.
 */
#pragma once
#include <cstdint>

#include "game/data/DataParser.h"
#include "game/data/SkillData.h"

namespace game {

// Loads its resource when constructed.
class SkillDataTable final : public DataParser<int32_t, SkillData> {
public:
    static constexpr const char* kRecordName = "SkillData";
    SkillDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
