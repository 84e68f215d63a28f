/*
 * Turns one encrypted table resource into rows, handing each row to the deriving table's Parse,
 * and supplies the converters that Parse reads its cells with. Loading runs as a chain: find the
 * resource, decrypt it, check its characters, split it into lines, then split each line into
 * cells. Each stage before the split can end the load with false, and no row is handed on until
 * the whole text has passed. From there on, failures concern single cells: a converter throws
 * ConvertError and leaves it to the row parser to decide what becomes of the row. The line counter
 * set during the loop is the state that ties such an error back to its place in the text.
 */
#include "game/data/DataTable.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/TextCipher.h"
#include "game/foundation/Util.h"

namespace game {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Narrows the view without copying, so the result is valid only as long as the text behind it. A
// text of nothing but white space ends as an empty view, which the number parsers then reject.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only A to Z, so the result does not depend on the locale; bytes of non-ASCII characters
// must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// from_chars rejects a leading '+', which the table notation allows.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    // The plus is dropped only when no second sign follows. "+5" becomes "5", while "+-5" keeps
    // its plus and fails below instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking `end` makes the whole text count: "12a" stops at the 'a' and is refused rather than
    // read as 12. A value too large for T, such as 2147483648 for int32_t, comes back as an error
    // code and is refused too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    // A digit or the point must start the number, which rules out "inf" and "nan".
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // The sign is skipped only for this look, so "-.5" passes and "-inf" does not. A lone "."
    // passes as well, but from_chars finds no digit in it and reports the error.
    if (digits.empty() || !((digits[0] >= '0' && digits[0] <= '9') || digits[0] == '.')) return std::nullopt;
    T value{};
    // from_chars ignores the locale, so '.' is the decimal point on every machine. The general
    // format takes both "1500" and "1.5e3".
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
T CellInteger(const DataCells& data, int index, std::string_view expected) {
    // Cell is protected, so these free helpers go through the public ToString, which also reports
    // a missing column. It returns a copy, and the const reference keeps that copy alive until the
    // function ends.
    const std::string& cell = DataTable::ToString(data, index);
    if (std::optional<T> value = ParseInteger<T>(cell)) return *value;
    throw ConvertError(fmt::format("column {} (\"{}\"): expected {}", index, cell, expected));
}

template <class T>
T CellFloating(const DataCells& data, int index, std::string_view expected) {
    const std::string& cell = DataTable::ToString(data, index);
    if (std::optional<T> value = ParseFloating<T>(cell)) return *value;
    throw ConvertError(fmt::format("column {} (\"{}\"): expected {}", index, cell, expected));
}

template <class T, class ParseFn>
std::vector<T> CellNumbers(const DataCells& data, int index, char separator, ParseFn parse,
                           std::string_view expected) {
    std::vector<T> out;
    // SplitCells returns strings of its own, so the temporary cell text may be gone before the
    // first pass of the loop.
    for (const std::string& part : DataTable::SplitCells(DataTable::ToString(data, index), separator)) {
        // An empty cell splits into one empty part, which no number parser accepts. A blank cell
        // is therefore an error here, not an empty array, and so is a separator at the end, as in
        // "1,2,".
        std::optional<T> value = parse(part);
        if (!value)
            throw ConvertError(
                fmt::format("column {} (\"{}\"): part \"{}\" is not {}", index, data[index], part, expected));
        out.push_back(*value);
    }
    return out;
}

// The scripts the tables are written in (and the game's fonts draw): a one-character change of the
// cipher text turns a whole block into random UTF-16, which almost never stays inside them. The format
// has no checksum, so this is what tells a damaged table from a table.
bool IsTableCharacter(char32_t c) {
    // In ASCII, the printable characters pass along with tab and the two line-break characters;
    // the other control characters and DEL do not.
    if (c < 0x80) return c >= 0x20 ? c != 0x7f : c == '\t' || c == '\n' || c == '\r';
    constexpr std::pair<char32_t, char32_t> kScripts[] = {
        {0x00a0, 0x024f},    // Latin-1 and Latin Extended
        {0x2000, 0x206f},    // general punctuation
        {0x2100, 0x27bf},    // letter-like symbols, arrows, shapes, dingbats
        {0x3000, 0x30ff},    // CJK punctuation, kana
        {0x3130, 0x318f},    // Hangul compatibility jamo
        {0x31f0, 0x31ff},    // kana extensions
        {0x3400, 0x4dbf},    // CJK extension A
        {0x4e00, 0x9fff},    // CJK ideographs
        {0xac00, 0xd7a3},    // Hangul syllables
        {0xff00, 0xffef},    // half- and full-width forms
        {0x1f300, 0x1faff},  // emoji
    };
    for (const auto& [first, last] : kScripts)
        if (c >= first && c <= last) return true;
    return false;
}

// The 1-based line and the code point of the first character no table holds, or line 0 when there is
// none. The text is valid UTF-8 (the cipher checked its UTF-16).
std::pair<int, char32_t> FirstForeignCharacter(std::string_view text) {
    // Counts lines by the same rule as SplitLines, so the number logged for a damaged text means
    // the same line as the one in a row's error.
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte: 0x1f for two bytes, 0x0f for
        // three, 0x07 for four. For example, EA B0 80 starts as 0xA, grows to 0x2B0 and ends as
        // 0xAC00, the first Hangul syllable in the list above.
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        if (!IsTableCharacter(c)) return {line, c};
        // In a CR LF pair the CR is passed over and the LF counts, so the pair adds one line. A CR
        // on its own counts itself.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
        i += static_cast<size_t>(length);
    }
    return {0, 0};
}

}  // namespace

DataTable::DataTable(std::string fileName) : BaseFileName(std::move(fileName)) {}

DataTable::~DataTable() = default;

bool DataTable::Load() {
    return LoadFile(BaseFileName);
}

bool DataTable::LoadFile(std::string_view filePath) {
    // Every table ships with the game, so a missing or empty one is damage too.
    if (!engine::Assets::Exists(filePath)) {
        engine::Log::Error("{}: the table file is missing; the table stays empty", filePath);
        return false;
    }
    std::optional<std::string> text = engine::Assets::LoadText(filePath);
    if (!text) return false;
    return LoadCipherText(*text, filePath);
}

// Only trailing white space is removed; any at the front still reaches the cipher. A file holding
// just line breaks is reported as empty instead of as a failed decryption.
bool DataTable::LoadCipherText(std::string_view text, std::string_view name) {
    // The cipher's Base64 is strict; editors and tools like to end a file with a line break.
    std::string_view cipherText = text;
    while (!cipherText.empty() && IsSpace(cipherText.back())) cipherText.remove_suffix(1);
    if (cipherText.empty()) {
        engine::Log::Error("{}: the table file is empty; the table stays empty", name);
        return false;
    }

    std::optional<std::string> plain = TextCipher::Decrypt(cipherText, CipherSettings::TablePassword());
    if (!plain) {
        engine::Log::Error(
            "{}: the table text does not decrypt with the table password (not Base64, damaged or encrypted "
            "with another password); the table stays empty",
            name);
        return false;
    }
    // Must come before the parse loop, because rows are handed on one by one and nothing here
    // takes back those already added.
    if (const auto [line, c] = FirstForeignCharacter(*plain); line != 0) {
        engine::Log::Error(
            "{}: the table text is damaged (it decrypts, but line {} holds U+{:04X}, which no table text "
            "has); the table stays empty",
            name, line, static_cast<uint32_t>(c));
        return false;
    }

    // The lines are views into `plain`, which has to stay alive and unchanged until the loop is
    // done.
    const std::vector<std::string_view> lines = SplitLines(*plain);
    for (size_t i = 0; i < lines.size(); ++i) {
        currentLine_ = static_cast<int>(i) + 1;
        ParseData(SplitCells(lines[i]), static_cast<int>(i));
    }
    currentLine_ = 0;
    // True means that the text could be read, not that every row was kept; a row dropped by its
    // parser does not change the result.
    return true;
}

bool DataTable::ParseData(const DataCells& inputData, int lineCount) {
    // The header is only stored. The converters take a column number, so its names play no part in
    // finding a cell.
    if (lineCount == 0)
        Headers = inputData;
    else
        Parse(inputData);
    return true;
}

// Does nothing, so a table that does not override it ends up with its Headers and no records.
void DataTable::Parse(const DataCells&) {}

// The views point into `text` and copy nothing. Blank lines in the middle are kept, which keeps
// the line numbers right: "a\r\n\nb\n" gives "a", "" and "b". An empty text gives no lines at all.
std::vector<std::string_view> DataTable::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            // A CR LF pair is stepped over as one break; taken singly, it would put an empty line
            // after every real one.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A line with n separators gives n + 1 cells, so "a||" becomes "a", "" and "". Even an empty line
// gives one empty cell, so the result is never an empty list.
DataCells DataTable::SplitCells(std::string_view line, char separator) {
    DataCells cells;
    size_t start = 0;
    while (true) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            // After a final separator, `start` equals the length of the line; substr allows that
            // and yields the last, empty cell.
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, at - start));
        start = at + 1;
    }
}

// The bounds check that the single-value and array converters share. The reference returned points
// into `data`, so it must not outlive the row.
const std::string& DataTable::Cell(const DataCells& data, int index) {
    if (index < 0 || index >= static_cast<int>(data.size()))
        throw ConvertError(fmt::format("column {} is missing (the row has {} cells)", index, data.size()));
    return data[static_cast<size_t>(index)];
}

// Never returns, which is why ToBool and ToVector3 can end with a call to it and no return
// statement.
void DataTable::Fail(int index, std::string_view cell, std::string_view expected) {
    throw ConvertError(fmt::format("column {} (\"{}\"): expected {}", index, cell, expected));
}

// Gives the cell exactly as the file has it, with the white space around it; trimming is left to
// the number and bool converters.
std::string DataTable::ToString(const DataCells& data, int index) {
    return Cell(data, index);
}

int32_t DataTable::ToInt32(const DataCells& data, int index) {
    return CellInteger<int32_t>(data, index, "a 32-bit whole number");
}

int64_t DataTable::ToInt64(const DataCells& data, int index) {
    return CellInteger<int64_t>(data, index, "a 64-bit whole number");
}

float DataTable::ToFloat(const DataCells& data, int index) {
    return CellFloating<float>(data, index, "a number with '.' as the decimal point");
}

double DataTable::ToDouble(const DataCells& data, int index) {
    return CellFloating<double>(data, index, "a number with '.' as the decimal point");
}

long double DataTable::ToDecimal(const DataCells& data, int index) {
    return CellFloating<long double>(data, index, "a decimal number with '.' as the decimal point");
}

// Only the two words count: "1", "yes" and an empty cell all fail. The error quotes the untrimmed
// cell, so stray spaces show in the log.
bool DataTable::ToBool(const DataCells& data, int index) {
    const std::string& cell = Cell(data, index);
    const std::string_view word = Trim(cell);
    if (EqualsIgnoreCase(word, "true")) return true;
    if (EqualsIgnoreCase(word, "false")) return false;
    Fail(index, cell, "True or False");
}

// An empty cell gives an array holding one empty string, not an empty array.
std::vector<std::string> DataTable::ToStringArray(const DataCells& data, int index, char separator) {
    return SplitCells(Cell(data, index), separator);
}

std::vector<int32_t> DataTable::ToInt32Array(const DataCells& data, int index, char separator) {
    return CellNumbers<int32_t>(data, index, separator, ParseInteger<int32_t>, "a 32-bit whole number");
}

std::vector<int64_t> DataTable::ToInt64Array(const DataCells& data, int index, char separator) {
    return CellNumbers<int64_t>(data, index, separator, ParseInteger<int64_t>, "a 64-bit whole number");
}

std::vector<float> DataTable::ToFloatArray(const DataCells& data, int index, char separator) {
    return CellNumbers<float>(data, index, separator, ParseFloating<float>, "a number");
}

engine::Vec3 DataTable::ToVector3(const DataCells& data, int index) {
    const std::string& cell = Cell(data, index);
    if (std::optional<engine::Vec3> v = Util::StringToVector3(cell)) return *v;
    Fail(index, cell, "a vector \"(x, y, z)\"");
}

// The split knows nothing of parentheses, so the separator must not be the comma used inside "(x,
// y, z)".
std::vector<engine::Vec3> DataTable::ToVector3Array(const DataCells& data, int index, char separator) {
    std::vector<engine::Vec3> out;
    for (const std::string& part : SplitCells(Cell(data, index), separator)) {
        // An empty cell splits into one empty part, so skipping it turns a blank cell into an
        // empty array; the number arrays treat the same cell as an error.
        if (part.empty()) continue;
        std::optional<engine::Vec3> v = Util::StringToVector3(part);
        if (!v)
            throw ConvertError(fmt::format("column {} (\"{}\"): part \"{}\" is not a vector \"(x, y, z)\"",
                                           index, data[index], part));
        out.push_back(*v);
    }
    return out;
}

// The check made here is that the column exists; reading the text as a colour is left to Util.
engine::Color DataTable::ToColor(const DataCells& data, int index) {
    return Util::StringToColor(Cell(data, index));
}

}  // namespace game
