#pragma once
#include <fmt/format.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/DataRow.h"
#include "game/data/DataTable.h"

namespace game {

// A data table keyed by TKey (int for the record tables, string for the text table). Records are
// owned here, read once at construction and never changed; callers get pointers to const records that
// stay valid for the table's life. String keys compare exactly.
//
// A deriving table passes its resource path up, calls Load() at the end of its own constructor, and
// implements Parse with ParseRecord, which drops a row that fails and logs
//   "<Record> DataError Index={0}, Count={1}, Value={2}\n{3}"
// with the row's cell 0, the reading counter (cell number plus one; the column count once every cell
// was read), the cell after the failing one (empty when there is none) and the failure's text. A key
// already in the table fails the same way, so the first row with a key is the one kept.
template <class TKey, class TData>
class DataParser : public DataTable {
public:
    using Key = TKey;
    using Record = TData;

    explicit DataParser(std::string fileName) : DataTable(std::move(fileName)) {}

    int GetTotal() const override { return static_cast<int>(mDataList.size()); }

    const TData* GetData(const TKey& key) const {
        auto it = mDataMap.find(key);
        return it == mDataMap.end() ? nullptr : &it->second;
    }

    // Every record in the order the file lists them.
    const std::vector<const TData*>& DataList() const { return mDataList; }

protected:
    // build(DataRow&) returns the record read from the row; its Index is the key.
    template <class Build>
    void ParseRecord(std::string_view recordName, const DataCells& data, Build&& build) {
        DataRow row(data);
        try {
            TData record = build(row);
            TKey key = record.Index;
            auto [it, added] = mDataMap.try_emplace(key, std::move(record));
            if (!added)
                throw ConvertError(
                    fmt::format("duplicate key: a record with Index {} is already in the table", key));
            mDataList.push_back(&it->second);
        } catch (const ConvertError& e) {
            const int count = row.count();
            const std::string& index = data.empty() ? kEmpty : data[0];
            const std::string& value =
                count >= 0 && count < static_cast<int>(data.size()) ? data[count] : kEmpty;
            const std::string failure =
                fmt::format("ConvertError: {}, line {}: {}", BaseFileName, currentLine(), e.what());
            engine::Log::Error("{0} DataError Index={1}, Count={2}, Value={3}\n{4}", recordName, index, count,
                               value, failure);
        }
    }

    std::map<TKey, TData> mDataMap;
    // In file order; map nodes never move, so the pointers stay valid.
    std::vector<const TData*> mDataList;

private:
    static inline const std::string kEmpty;
};

}  // namespace game
