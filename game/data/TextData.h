#pragma once
#include <string>

namespace game {

// One localised text (Data/TextData), keyed by Index.
struct TextData {
    std::string Index;
    std::string Kor;
    std::string Eng;
    std::string Jpn;
};

}  // namespace game
