/*
 * Checks the tables that link the game's enumerators with their names. Describe turns each typed
 * table into an EnumInfo of plain integers and function pointers, kAllEnums gathers these, and
 * each TEST_P runs once for every one of them. A small enumeration of its own, Shade, covers
 * aliases and gaps. The last two tests pin single numbers and names that saved data and resource
 * paths depend on.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/foundation/Enums.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Names.h"

namespace game {
namespace {

// Exercises what the game's own tables never use: two names for one value, and gaps.
enum class Shade : int32_t { Red = 1, Crimson = 1, Blue = 4 };

}  // namespace

// A specialisation must stand in a namespace that encloses the primary template, which is why the
// unnamed namespace is closed before it and opened again after it. It must also come before the
// first use with Shade.
template <>
struct EnumTable<Shade> {
    // Red comes before Crimson on purpose: for a value with two names, the look-up returns the
    // first in the table.
    static constexpr std::array entries{GAME_ENUM_ENTRY(Shade, Red), GAME_ENUM_ENTRY(Shade, Crimson),
                                        GAME_ENUM_ENTRY(Shade, Blue)};
};

namespace {

template <class E>
int32_t Num(E value) {
    return static_cast<int32_t>(value);
}

// Spellings of `name` that differ only in letter case.
std::vector<std::string> CaseVariants(std::string_view name) {
    // The name must not be empty, because its first character is read. None gives none, NONE and
    // nONE; for ITEM_NO_AD the upper-case form equals the name and is left out.
    std::string lower(name), upper(name), flipped(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // The character functions are undefined for negative values, hence the cast to unsigned char
    // here and in the lambdas above.
    const auto first = static_cast<unsigned char>(flipped[0]);
    flipped[0] = static_cast<char>(std::isupper(first) ? std::tolower(first) : std::toupper(first));
    std::vector<std::string> out;
    for (const auto& v : {lower, upper, flipped}) {
        if (v != name) out.push_back(v);
    }
    return out;
}

// One enumeration's table and look-ups with the type taken out, so each check below is compiled once
// rather than once per enumeration (that made this file take half a minute to build).
struct Entry {
    int32_t value;
    std::string_view name;
};
struct EnumInfo {
    const char* type;
    std::vector<Entry> entries;   // the table, in declaration order
    std::vector<int32_t> values;  // what EnumValues lists
    // Gives an empty view for a value without a name.
    std::string_view (*name)(int32_t);
    // Gives nullopt for text that is no name in the table.
    std::optional<int32_t> (*parse)(std::string_view);
    bool (*defined)(int32_t);
};
// The test framework finds this by argument-dependent look-up and prints the type's name in
// messages instead of the object's raw bytes.
void PrintTo(const EnumInfo& info, std::ostream* os) {
    *os << info.type;
}

template <class E>
EnumInfo Describe(const char* type) {
    // Guarantees that the conversions to and from int32_t in the look-ups below lose nothing.
    static_assert(std::is_same_v<std::underlying_type_t<E>, int32_t>,
                  "every game enumeration is 32-bit signed");
    // A constant expression too, so tables can be checked at compile time.
    static_assert(!EnumName(EnumTable<E>::entries[0].value).empty());
    // The lambdas capture nothing, since E is part of their type, and so they convert to the plain
    // function pointers EnumInfo holds.
    EnumInfo info{type,
                  {},
                  {},
                  [](int32_t v) { return EnumName(static_cast<E>(v)); },
                  [](std::string_view n) -> std::optional<int32_t> {
                      if (auto e = EnumParse<E>(n)) return Num(*e);
                      return std::nullopt;
                  },
                  [](int32_t v) { return EnumIsDefined(static_cast<E>(v)); }};
    for (const auto& e : EnumTable<E>::entries) info.entries.push_back({Num(e.value), e.name});
    // Taken from EnumValues and not from the table, so that a test can hold the two lists against
    // each other.
    for (E v : EnumValues<E>()) info.values.push_back(Num(v));
    return info;
}

#define DESCRIBE(E) Describe<E>(#E)
// An enumeration is covered by the parameterised tests only if it is listed here. The macro also
// turns the type into text, which becomes part of the test's name.
const std::vector<EnumInfo> kAllEnums{
    DESCRIBE(eLanguageType),   DESCRIBE(eReview),          DESCRIBE(eItemType),
    DESCRIBE(eBuyType),        DESCRIBE(eItemStringIndex), DESCRIBE(eSkillGroup),
    DESCRIBE(eSkillType),      DESCRIBE(eAchievementType), DESCRIBE(eEventType),
    DESCRIBE(eSoundStateType), DESCRIBE(eMessageType),     DESCRIBE(eMessageResultType),
    DESCRIBE(eDeskType),       DESCRIBE(eDeskDirection),   DESCRIBE(eNPCType),
    DESCRIBE(eUIWindowType),   DESCRIBE(eUIWindowMsg),     DESCRIBE(eBGMType),
    DESCRIBE(eSoundType),      DESCRIBE(PlayerState),      DESCRIBE(EnemyState),
    DESCRIBE(NpcState)};
#undef DESCRIBE

class EnumReflectionTest : public ::testing::TestWithParam<EnumInfo> {};
// The framework requires unique names made of letters, digits and underscores, which the type
// names satisfy.
INSTANTIATE_TEST_SUITE_P(EveryEnum, EnumReflectionTest, ::testing::ValuesIn(kAllEnums),
                         [](const ::testing::TestParamInfo<EnumInfo>& i) {
                             return std::string(i.param.type);
                         });

TEST_P(EnumReflectionTest, EveryEntryRoundTrips) {
    const EnumInfo& e = GetParam();
    for (const Entry& entry : e.entries) {
        // This holds only without aliases: a second name for the same value would come back as the
        // first. Shade is therefore not in the list.
        EXPECT_EQ(e.name(entry.value), entry.name);
        EXPECT_EQ(e.parse(entry.name), entry.value) << entry.name;
        EXPECT_TRUE(e.defined(entry.value)) << entry.name;
    }
}

// Value listings rely on declaration order being ascending; none of the game's enums has aliases.
TEST_P(EnumReflectionTest, ValuesAscendAndNamesAreUnique) {
    const EnumInfo& e = GetParam();
    ASSERT_EQ(e.values.size(), e.entries.size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < e.values.size(); ++i) {
        EXPECT_EQ(e.values[i], e.entries[i].value);
        if (i > 0) {
            // Strictly less, so a repeated value fails just as a descending one does.
            EXPECT_LT(e.values[i - 1], e.values[i]) << e.entries[i].name;
        }
        EXPECT_TRUE(names.insert(e.entries[i].name).second) << e.entries[i].name;
    }
}

TEST_P(EnumReflectionTest, CountIsLastAndOneAboveHighestValue) {
    const EnumInfo& e = GetParam();
    // For eUIWindowType, UITutorial7 is 29 and Count is 30, so Count can serve as the size of an
    // array indexed by the enumeration.
    const auto count = e.parse("Count");
    if (!count) return;  // actor states and the audio switches have no bound
    // The last check reads the value before Count, so there must be at least two.
    ASSERT_GE(e.values.size(), 2u);
    EXPECT_EQ(e.values.back(), *count);
    EXPECT_EQ(*count, e.values[e.values.size() - 2] + 1);
}

TEST_P(EnumReflectionTest, NameMatchIsExactAndCaseSensitive) {
    const EnumInfo& e = GetParam();
    for (const Entry& entry : e.entries) {
        const std::string name(entry.name);
        std::vector<std::string> wrong = CaseVariants(name);
        // For None these add a leading space, a trailing space, Nonex and one.
        wrong.insert(wrong.end(), {" " + name, name + " ", name + "x", name.substr(1)});
        for (const auto& w : wrong) {
            // A distorted spelling may happen to be the proper name of another entry, and then it
            // has to parse; such cases are skipped.
            const bool isOtherName =
                std::any_of(e.entries.begin(), e.entries.end(), [&](const Entry& o) { return o.name == w; });
            if (!isOtherName) {
                EXPECT_EQ(e.parse(w), std::nullopt) << '"' << w << '"';
            }
        }
    }
    EXPECT_EQ(e.parse(""), std::nullopt);
    EXPECT_EQ(e.parse("0"), std::nullopt);  // numbers are not names
}

TEST_P(EnumReflectionTest, UndeclaredValuesHaveNoName) {
    const EnumInfo& e = GetParam();
    const int32_t lo = e.values.front(), hi = e.values.back();
    // Covers the gaps inside the range and one value on either side. Values 1 and 4 alone would
    // have 0, 2, 3 and 5 checked. The front and back are the extremes only because the values
    // ascend, which another test makes sure of.
    for (int32_t v = lo - 1; v <= hi + 1; ++v) {
        if (std::find(e.values.begin(), e.values.end(), v) != e.values.end()) continue;
        EXPECT_EQ(e.name(v), "") << v;
        EXPECT_FALSE(e.defined(v)) << v;
    }
}

TEST(EnumReflection, AliasesAndGapsResolve) {
    EXPECT_EQ(EnumName(Shade::Crimson), "Red");  // first name wins
    // Both names stand for the value 1, so comparing with Red or Crimson is the same.
    EXPECT_EQ(EnumParse<Shade>("Crimson"), Shade::Red);
    EXPECT_EQ(EnumParse<Shade>("Red"), Shade::Red);
    EXPECT_EQ(EnumName(static_cast<Shade>(2)), "");
    EXPECT_EQ(EnumName(Shade::Blue), "Blue");
    // One value per table entry, so the shared value is listed twice.
    EXPECT_EQ(EnumValues<Shade>().size(), 3u);
}

// Numbers that saved profiles, tables and other code depend on.
TEST(EnumValues, FixedNumbers) {
    // Both numbers are 64-bit so that enumerators and the plain GlobalType constants fit into one
    // table.
    struct Spot {
        const char* what;
        int64_t actual, expected;
    };
// Keeps the expression's text as well, so a failure names the constant and not just two numbers.
#define SPOT(expr, value)                          \
    Spot {                                         \
#expr, static_cast < int64_t>(expr), value \
    }
    // A failure here means that data stored under the old number would be read as something else.
    // Adding an enumerator in the middle is the usual way to shift the ones after it.
    const Spot spots[] = {
        SPOT(eReview::C, 2),
        SPOT(eReview::S, 5),
        SPOT(eBuyType::Reward, 3),
        SPOT(eBuyType::GameMoney, 4),
        SPOT(eBuyType::Count, 5),
        SPOT(eItemStringIndex::ITEM_UNLOCK_SKILL, 4),
        SPOT(eItemStringIndex::ITEM_DADJOKE_EX, 13),
        SPOT(eSkillType::DadJoke, 7),
        SPOT(eNPCType::ChiefF00, 2),
        SPOT(eNPCType::Head03, 17),
        SPOT(eUIWindowType::UITutorial7, 29),
        SPOT(eUIWindowType::Count, 30),
        SPOT(eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK, 12),
        SPOT(eSoundType::Count123, 4),
        SPOT(eSoundType::Monillness, 45),
        SPOT(eSoundType::Count, 51),
        SPOT(EnemyState::Wait, 9),
        SPOT(NpcState::Awake, 7),
        SPOT(PlayerState::Sitdown, 5),
        SPOT(GlobalType::StartStage, 1),
        SPOT(GlobalType::LastStage, 11),
        SPOT(GlobalType::AdPercent, 50),
        SPOT(GlobalType::AdRewardMoney, 1000000),
        SPOT(GlobalType::AttendanceTerm, 15),
        SPOT(GlobalType::AttendanceMaxExtarReward, 4),
    };
#undef SPOT
    for (const auto& s : spots) EXPECT_EQ(s.actual, s.expected) << s.what;
    // Checked at compile time: money amounts must stay 64-bit.
    static_assert(std::is_same_v<decltype(GlobalType::StartGameMoney), const int64_t>);
}

// Names double as clip names, layout names and template paths.
TEST(EnumNames, FillResourcePaths) {
    EXPECT_EQ(EnumName(eSoundType::Count123), "Count123");
    // Renaming an enumerator changes the path built from it, so the resource would have to be
    // renamed too.
    EXPECT_EQ(fmt::format(ResourcePaths::Window, EnumName(eUIWindowType::UITopBar)), "UI/UITopBar");
    // The suffix goes after the formatted path: DeskChief becomes DeskChiefB.
    EXPECT_EQ(fmt::format(ResourcePaths::Desk, EnumName(eDeskType::Chief)) +
                  std::string(ResourcePaths::BackDeskSuffix),
              "Prefab/NPC/DeskChiefB");
    EXPECT_EQ(fmt::format(ResourcePaths::Npc, EnumName(eNPCType::NpcM02)), "Prefab/NPC/NpcM02");
    EXPECT_EQ(EnumParse<eEventType>("Revenge"), eEventType::Revenge);
    // One wrong letter gives no value; there is no nearest match.
    EXPECT_EQ(EnumParse<eEventType>("Revange"), std::nullopt);
    EXPECT_EQ(EnumParse<eItemStringIndex>("ITEM_NO_AD"), eItemStringIndex::ITEM_NO_AD);
}

}  // namespace
}  // namespace game
