#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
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

template <>
struct EnumTable<Shade> {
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
    std::string lower(name), upper(name), flipped(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    const auto first = static_cast<unsigned char>(flipped[0]);
    flipped[0] = static_cast<char>(std::isupper(first) ? std::tolower(first) : std::toupper(first));
    std::vector<std::string> out;
    for (const auto& v : {lower, upper, flipped}) {
        if (v != name) out.push_back(v);
    }
    return out;
}

template <class E>
class EnumReflectionTest : public ::testing::Test {
  protected:
    static constexpr const auto& entries = EnumTable<E>::entries;
};

using AllEnums = ::testing::Types<eLanguageType, eReview, eItemType, eBuyType, eItemStringIndex, eSkillGroup,
                                  eSkillType, eAchievementType, eEventType, eSoundStateType, eMessageType,
                                  eMessageResultType, eDeskType, eDeskDirection, eNPCType, eUIWindowType,
                                  eUIWindowMsg, eBGMType, eSoundType, PlayerState, EnemyState, NpcState>;
TYPED_TEST_SUITE(EnumReflectionTest, AllEnums);

TYPED_TEST(EnumReflectionTest, IsSigned32Bit) {
    static_assert(std::is_same_v<std::underlying_type_t<TypeParam>, int32_t>);
}

TYPED_TEST(EnumReflectionTest, EveryEntryRoundTrips) {
    for (const auto& entry : this->entries) {
        EXPECT_EQ(EnumName(entry.value), entry.name);
        EXPECT_EQ(EnumParse<TypeParam>(entry.name), entry.value) << entry.name;
        EXPECT_TRUE(EnumIsDefined(entry.value)) << entry.name;
    }
    // A constant expression too, so tables can be checked at compile time.
    static_assert(!EnumName(EnumTable<TypeParam>::entries[0].value).empty());
}

// Value listings rely on declaration order being ascending; none of the game's enums has aliases.
TYPED_TEST(EnumReflectionTest, ValuesAscendAndNamesAreUnique) {
    const auto& values = EnumValues<TypeParam>();
    ASSERT_EQ(values.size(), this->entries.size());
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], this->entries[i].value);
        if (i > 0) {
            EXPECT_LT(Num(values[i - 1]), Num(values[i])) << this->entries[i].name;
        }
        EXPECT_TRUE(names.insert(this->entries[i].name).second) << this->entries[i].name;
    }
}

TYPED_TEST(EnumReflectionTest, CountIsLastAndOneAboveHighestValue) {
    const auto count = EnumParse<TypeParam>("Count");
    if (!count) return;  // actor states and the audio switches have no bound
    const auto& values = EnumValues<TypeParam>();
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values.back(), *count);
    EXPECT_EQ(Num(*count), Num(values[values.size() - 2]) + 1);
}

TYPED_TEST(EnumReflectionTest, NameMatchIsExactAndCaseSensitive) {
    for (const auto& entry : this->entries) {
        const std::string name(entry.name);
        std::vector<std::string> wrong = CaseVariants(name);
        wrong.insert(wrong.end(), {" " + name, name + " ", name + "x", name.substr(1)});
        for (const auto& w : wrong) {
            const bool isOtherName = std::any_of(this->entries.begin(), this->entries.end(),
                                                 [&](const auto& e) { return e.name == w; });
            if (!isOtherName) {
                EXPECT_EQ(EnumParse<TypeParam>(w), std::nullopt) << '"' << w << '"';
            }
        }
    }
    EXPECT_EQ(EnumParse<TypeParam>(""), std::nullopt);
    EXPECT_EQ(EnumParse<TypeParam>("0"), std::nullopt);  // numbers are not names
}

TYPED_TEST(EnumReflectionTest, UndeclaredValuesHaveNoName) {
    const auto& values = EnumValues<TypeParam>();
    const int32_t lo = Num(values.front()), hi = Num(values.back());
    for (int32_t v = lo - 1; v <= hi + 1; ++v) {
        const bool declared = std::any_of(values.begin(), values.end(), [&](auto x) { return Num(x) == v; });
        if (declared) continue;
        EXPECT_EQ(EnumName(static_cast<TypeParam>(v)), "") << v;
        EXPECT_FALSE(EnumIsDefined(static_cast<TypeParam>(v))) << v;
    }
}

TEST(EnumReflection, AliasesAndGapsResolve) {
    EXPECT_EQ(EnumName(Shade::Crimson), "Red");  // first name wins
    EXPECT_EQ(EnumParse<Shade>("Crimson"), Shade::Red);
    EXPECT_EQ(EnumParse<Shade>("Red"), Shade::Red);
    EXPECT_EQ(EnumName(static_cast<Shade>(2)), "");
    EXPECT_EQ(EnumName(Shade::Blue), "Blue");
    EXPECT_EQ(EnumValues<Shade>().size(), 3u);
}

// Numbers that saved profiles, tables and other code depend on.
TEST(EnumValues, FixedNumbers) {
    struct Spot {
        const char* what;
        int64_t actual, expected;
    };
#define SPOT(expr, value)                          \
    Spot {                                         \
#expr, static_cast < int64_t>(expr), value \
    }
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
        SPOT(eSoundType::Count, 47),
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
    static_assert(std::is_same_v<decltype(GlobalType::StartGameMoney), const int64_t>);
}

// Names double as clip names, layout names and template paths.
TEST(EnumNames, FillResourcePaths) {
    EXPECT_EQ(EnumName(eSoundType::Count123), "Count123");
    EXPECT_EQ(fmt::format(ResourcePaths::Window, EnumName(eUIWindowType::UITopBar)), "UI/UITopBar");
    EXPECT_EQ(fmt::format(ResourcePaths::Desk, EnumName(eDeskType::Chief)) +
                  std::string(ResourcePaths::BackDeskSuffix),
              "Prefab/NPC/DeskChiefB");
    EXPECT_EQ(fmt::format(ResourcePaths::Npc, EnumName(eNPCType::NpcM02)), "Prefab/NPC/NpcM02");
    EXPECT_EQ(EnumParse<eEventType>("Revenge"), eEventType::Revenge);
    EXPECT_EQ(EnumParse<eEventType>("Revange"), std::nullopt);
    EXPECT_EQ(EnumParse<eItemStringIndex>("ITEM_NO_AD"), eItemStringIndex::ITEM_NO_AD);
}

}  // namespace
}  // namespace game
