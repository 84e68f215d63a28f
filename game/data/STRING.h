#pragma once
#include <string>
#include <string_view>

#include "game/data/TextDataTable.h"

namespace game {

// The localised texts. GET reads the display language at every call, so a change of language reaches
// every text looked up afterwards.
class STRING {
public:
    static TextDataTable* GetTable();

    // format with {0} replaced by the text of key in the display language. A key without a row, a
    // missing table or a language without a column (CHN) show the key itself; an empty key gives
    // format filled with an empty text. Braces inside the text are not read.
    static std::string GET(std::string_view key, std::string_view format);
};

}  // namespace game
