/*
 * Declares the character table, a parser keyed by the 32-bit Index that a record carries in its
 * first column.
 */
#pragma once
#include <cstdint>

#include "game/data/CharData.h"
#include "game/data/DataParser.h"

namespace game {

// Loads its resource when constructed.
class CharDataTable final : public DataParser<int32_t, CharData> {
public:
    static constexpr const char* kRecordName = "CharData";
    CharDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
