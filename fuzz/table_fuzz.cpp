// The table reader from the resource text on: Base64, the cipher, the damage check, lines, cells and
// every converter. The first byte picks the form of the rest: 0 plain table text (encrypted here, so
// mutations reach the parser), anything else cipher text as a file holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSetup.h"
#include "game/data/DataParser.h"
#include "game/foundation/Enums.h"
#include "game/foundation/TextCipher.h"

namespace {

struct Row {
    int32_t Index = 0;
    int64_t big = 0;
    float f = 0;
    bool b = false;
    game::eDeskType desk{};
    double d = 0;
    long double dec = 0;
    std::vector<std::string> strings;
    std::vector<int32_t> ints;
    std::vector<int64_t> longs;
    std::vector<float> floats;
    std::vector<game::eReview> reviews;
    engine::Vec3 v;
    std::vector<engine::Vec3> vs;
    engine::Color color;
};

class FuzzTable final : public game::DataParser<int32_t, Row> {
public:
    FuzzTable() : DataParser("Data/Fuzz") {}

protected:
    void Parse(const game::DataCells& cells) override {
        ParseRecord("Row", cells, [&cells](game::DataRow& row) {
            Row r;
            r.Index = row.Int32();
            r.big = row.Int64();
            r.f = row.Float();
            r.b = row.Bool();
            r.desk = row.Enum<game::eDeskType>();
            r.d = ToDouble(cells, 5);
            r.dec = ToDecimal(cells, 6);
            r.strings = ToStringArray(cells, 7, ',');
            r.ints = ToInt32Array(cells, 8, ',');
            r.longs = ToInt64Array(cells, 9, ',');
            r.floats = ToFloatArray(cells, 10, ',');
            r.reviews = ToEnumArray<game::eReview>(cells, 11, ',');
            r.v = ToVector3(cells, 12);
            r.vs = ToVector3Array(cells, 13, ';');
            r.color = ToColor(cells, 14);
            return r;
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view rest = fuzz::Text(data + 1, size - 1);
    std::string text(rest);
    if (data[0] == 0) {
        auto cipher = game::TextCipher::Encrypt(rest, game::CipherSettings::TablePassword());
        if (!cipher) return 0;
        text = *cipher;
    }
    FuzzTable table;
    table.LoadCipherText(text, "Data/Fuzz");
    for (const Row* row : table.DataList())
        if (table.GetData(row->Index) != row) __builtin_trap();
    return 0;
}
