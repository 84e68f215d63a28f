#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "game/data/ConvertError.h"
#include "game/foundation/EnumReflection.h"

namespace game {

using DataCells = std::vector<std::string>;

// The part of every data table that does not depend on its key or record type: reading the encrypted
// text resource, splitting it into lines and cells, the header, and the cell converters.
//
// File format: the resource's text is one Base64 text, the table text encrypted with the table
// password. The table text is lines separated by LF, CR or CR LF (a final break starts no line); line 0
// is the header, every further line one record whose cells are separated by '|' (no quoting).
//
// A missing, empty or damaged resource is logged once with its path and leaves the table empty: an
// unreadable table must not stop the start-up, and half-decoded text must never become records.
// Damaged is a text that does not decrypt, or that decrypts to characters no table is written in
// (what a changed character in an earlier cipher block leaves, since the format has no checksum).
//
// The converters throw ConvertError, naming the column and the cell, when a cell cannot be read or the
// row has no such column; the tables' row parsers catch it and drop the row.
class DataTable {
public:
    explicit DataTable(std::string fileName);
    virtual ~DataTable();
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    std::string BaseFileName;
    std::vector<std::string> Headers;

    // Reads BaseFileName. Deriving tables call it at the end of their constructor, once their row
    // parser can run (a base constructor cannot reach the deriving class's Parse).
    virtual bool Load();
    // False when the resource is missing, empty or damaged.
    bool LoadFile(std::string_view filePath);
    // The same from the resource's text; `name` names it in the messages.
    bool LoadCipherText(std::string_view text, std::string_view name);
    // Line 0 sets Headers; every other line goes to Parse. Always true.
    bool ParseData(const DataCells& inputData, int lineCount);

    virtual int GetTotal() const = 0;

    // Lines of a text: LF, CR and CR LF end a line; a final break starts no line.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static DataCells SplitCells(std::string_view line, char separator = '|');

    static std::string ToString(const DataCells& data, int index);
    // Decimal numbers with an optional sign; white space around them is allowed.
    static int32_t ToInt32(const DataCells& data, int index);
    static int64_t ToInt64(const DataCells& data, int index);
    // Decimal point ".", optional exponent; infinities and NaN are not numbers here.
    static float ToFloat(const DataCells& data, int index);
    static double ToDouble(const DataCells& data, int index);
    // No table has an exact-decimal column; long double keeps at least 18 significant digits.
    static long double ToDecimal(const DataCells& data, int index);
    // "True" or "False" in any letter case.
    static bool ToBool(const DataCells& data, int index);
    // The value whose name equals the cell exactly (case-sensitive).
    template <ReflectedEnum E>
    static E ToEnum(const DataCells& data, int index);

    // Empty parts are kept.
    static std::vector<std::string> ToStringArray(const DataCells& data, int index, char separator);
    // An empty part is a failure.
    static std::vector<int32_t> ToInt32Array(const DataCells& data, int index, char separator);
    static std::vector<int64_t> ToInt64Array(const DataCells& data, int index, char separator);
    static std::vector<float> ToFloatArray(const DataCells& data, int index, char separator);
    // Empty parts are skipped.
    template <ReflectedEnum E>
    static std::vector<E> ToEnumArray(const DataCells& data, int index, char separator);
    static engine::Vec3 ToVector3(const DataCells& data, int index);
    // Empty parts are skipped.
    static std::vector<engine::Vec3> ToVector3Array(const DataCells& data, int index, char separator);
    static engine::Color ToColor(const DataCells& data, int index);

protected:
    // Builds one record from one data line; each table overrides it.
    virtual void Parse(const DataCells& inputData);

    // 1-based line of the resource text being parsed, for error texts (the header is line 1).
    int currentLine() const { return currentLine_; }

    static const std::string& Cell(const DataCells& data, int index);
    [[noreturn]] static void Fail(int index, std::string_view cell, std::string_view expected);

    template <ReflectedEnum E>
    static E ParseEnumName(int index, std::string_view name);

private:
    int currentLine_ = 0;
};

template <ReflectedEnum E>
E DataTable::ParseEnumName(int index, std::string_view name) {
    if (std::optional<E> value = EnumParse<E>(name)) return *value;
    std::string names;
    for (const auto& entry : EnumTable<E>::entries) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    Fail(index, name, "one of " + names);
}

template <ReflectedEnum E>
E DataTable::ToEnum(const DataCells& data, int index) {
    return ParseEnumName<E>(index, Cell(data, index));
}

template <ReflectedEnum E>
std::vector<E> DataTable::ToEnumArray(const DataCells& data, int index, char separator) {
    std::vector<E> out;
    for (const std::string& part : SplitCells(Cell(data, index), separator))
        if (!part.empty()) out.push_back(ParseEnumName<E>(index, part));
    return out;
}

}  // namespace game
