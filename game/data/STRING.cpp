/*
 * Resolves a text key to the column of the current display language and inserts the result into
 * the caller's format.
 */
#include "game/data/STRING.h"

#include "game/data/TableAccessor.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/Format.h"

namespace game {

TextDataTable* STRING::GetTable() {
    return TableAccessor<TextDataTable>::GetTable();
}

std::string STRING::GET(std::string_view key, std::string_view format) {
    // Starting from the key makes it the fallback for every lookup step below that finds nothing.
    std::string_view text = key;
    if (!key.empty()) {
        if (TextDataTable* table = GetTable()) {
            if (const TextData* data = table->GetData(std::string(key))) {
                // A row that exists but has an empty cell gives an empty text, not the key.
                switch (DisplayLanguage::Current()) {
                    case eLanguageType::JPN:
                        text = data->Jpn;
                        break;
                    case eLanguageType::ENG:
                        text = data->Eng;
                        break;
                    case eLanguageType::KOR:
                        text = data->Kor;
                        break;
                    default:
                        break;
                }
            }
        }
    }
    // With no row for "abc", the format "[{0}]" gives "[abc]".
    return Format::Apply(format, {text});
}

}  // namespace game
