#pragma once
#include <stdexcept>
#include <string>

namespace game {

// A table cell that cannot be read as its column's type, or a column the row does not have. Thrown by
// the converters and caught by the row parser, which drops the row; nothing else throws it.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
