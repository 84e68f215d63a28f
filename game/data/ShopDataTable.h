/*
 * Declares the table of shop offers keyed by a 32-bit integer, with the row layout left to Parse.
 */
#pragma once
#include <cstdint>

#include "game/data/DataParser.h"
#include "game/data/ShopData.h"

namespace game {

// Loads its resource when constructed.
class ShopDataTable final : public DataParser<int32_t, ShopData> {
public:
    static constexpr const char* kRecordName = "ShopData";
    ShopDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
