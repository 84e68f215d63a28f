#pragma once
#include <cstdint>
#include <string>

#include "game/data/DataTable.h"

namespace game {

// Reads the cells of one data line in column order with the table converters, counting as it goes:
// while cell n is read the counter is n + 1, so after the last column it equals the number of columns.
// The counter is what a dropped row's error line reports.
class DataRow {
public:
    explicit DataRow(const DataCells& cells) : cells_(cells) {}

    std::string String() { return DataTable::ToString(cells_, Next()); }
    int32_t Int32() { return DataTable::ToInt32(cells_, Next()); }
    int64_t Int64() { return DataTable::ToInt64(cells_, Next()); }
    float Float() { return DataTable::ToFloat(cells_, Next()); }
    bool Bool() { return DataTable::ToBool(cells_, Next()); }
    template <ReflectedEnum E>
    E Enum() {
        return DataTable::ToEnum<E>(cells_, Next());
    }

    int count() const { return count_; }

private:
    int Next() {
        count_ = next_ + 1;
        return next_++;
    }

    const DataCells& cells_;
    int next_ = 0;
    int count_ = 0;
};

}  // namespace game
