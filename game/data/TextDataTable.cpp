/*
 * Reads the text resource during construction, keeping each key as written and turning written
 * line breaks in the three language columns into real ones.
 */
#include "game/data/TextDataTable.h"

#include "game/foundation/Names.h"

namespace game {
namespace {

std::string WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by n becomes one character, so the four characters a\nb become
        // three. A backslash before anything else, or at the end, is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TextDataTable::TextDataTable() : DataParser(std::string(ResourcePaths::TextData)) {
    Load();
}

void TextDataTable::Parse(const DataCells& inputData) {
    ParseRecord(kRecordName, inputData, [](DataRow& row) {
        TextData d;
        d.Index = row.String();
        d.Kor = WithLineBreaks(row.String());
        d.Eng = WithLineBreaks(row.String());
        d.Jpn = WithLineBreaks(row.String());
        return d;
    });
}

}  // namespace game
