#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

// Value <-> name conversion for the game's enumerations.
//
// Names are data here, not decoration: a sound's name is the clip played, a window's name is its layout,
// tables store enumeration cells by name. So every enumeration carries an explicit table of its values
// and their exact spellings, specialised right under the enumeration:
//
//     template <>
//     struct EnumTable<eReview> {
//         static constexpr std::array entries{GAME_ENUM_ENTRY(eReview, F), GAME_ENUM_ENTRY(eReview, D)};
//     };
//
// Rules: names compare case-sensitively; a value can have several names (EnumName gives the first one,
// EnumParse accepts each); values may have gaps, and a value without a name has the empty name.
// Lookups are linear: the largest table has under fifty entries.
namespace game {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised once per enumeration with `static constexpr std::array<EnumEntry<E>, N> entries`.
template <class E>
struct EnumTable;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumTable<E>::entries[0] } -> std::convertible_to<const EnumEntry<E>&>;
    EnumTable<E>::entries.size();
};

// The entry's name is the enumerator spelled by the compiler, so the two cannot drift apart.
// clang-format off
#define GAME_ENUM_ENTRY(Enum, Name) ::game::EnumEntry<Enum>{Enum::Name, #Name}
// clang-format on

// The first name of `value`, or empty when the enumeration has no such value.
template <ReflectedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

// The value whose name equals `name` exactly.
template <ReflectedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// Whether `value` is one of the declared values (for numbers read from saved data).
template <ReflectedEnum E>
constexpr bool EnumIsDefined(E value) {
    return !EnumName(value).empty();
}

template <ReflectedEnum E>
inline constexpr auto kEnumValues = [] {
    constexpr const auto& entries = EnumTable<E>::entries;
    std::array<E, entries.size()> values{};
    for (std::size_t i = 0; i < entries.size(); ++i) values[i] = entries[i].value;
    return values;
}();

// Every declared value, one per name, in declaration order (which is ascending for the game's enums).
template <ReflectedEnum E>
constexpr const auto& EnumValues() {
    return kEnumValues<E>;
}

}  // namespace game

// Content may write a field of any reflected game enumeration by its value name ("deskType": "Chief") as
// well as by number. Declared here, next to the reflection, so that every user of a game enumeration
// sees it and the field codec is the same everywhere.
namespace engine {

template <class E>
struct EnumNames;

template <game::ReflectedEnum E>
struct EnumNames<E> {
    static std::optional<E> FromName(std::string_view name) { return game::EnumParse<E>(name); }
};

}  // namespace engine
