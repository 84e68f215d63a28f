/*
 * Holds one replaceable callback that is asked for the language at every call; with none set, or
 * an empty one, the answer is English.
 */
#include "game/foundation/DisplayLanguage.h"

namespace game {

namespace {
std::function<eLanguageType()>& Source() {
    static std::function<eLanguageType()> source;
    return source;
}
}  // namespace

eLanguageType DisplayLanguage::Current() {
    return Source() ? Source()() : eLanguageType::ENG;
}

void DisplayLanguage::SetSource(std::function<eLanguageType()> source) {
    Source() = std::move(source);
}

}  // namespace game
