#pragma once
#include <string>

#include "game/data/DataParser.h"
#include "game/data/TextData.h"

namespace game {

// The localised texts by key; loads its resource when constructed. A "\n" sequence in a text cell
// becomes a line break (a real one would end the data line).
class TextDataTable final : public DataParser<std::string, TextData> {
public:
    static constexpr const char* kRecordName = "TextData";
    TextDataTable();

protected:
    void Parse(const DataCells& inputData) override;
};

}  // namespace game
