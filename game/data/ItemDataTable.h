/*
 * Declares the table of item rows keyed by a 32-bit integer, with the row layout left to Parse.
 */
#pragma once
#include <cstdint>

#include "game/data/DataParser.h"
#include "game/data/ItemData.h"

namespace game {

// Loads its resource when constructed.
class ItemDataTable final : public DataParser<int32_t, ItemData> {
public:
    static constexpr const char* kRecordName = "ItemData";
    ItemDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
