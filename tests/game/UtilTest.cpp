/*
 * Pins down what the Util helpers return, mostly through tables of inputs and expected results
 * that one loop runs through. The odd inputs count as much as the plain ones: 64-bit limits, NaN,
 * malformed text and null pointers. The scene tests build small entity trees in a freshly reset
 * world and check which objects a helper touches and which it leaves alone. Language source,
 * screen and asset roots are global, so the tests that change them put them back. The last test
 * reads enumeration fields from JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/Enums.h"
#include "game/foundation/Util.h"

namespace game {
namespace {

using engine::Color;
using engine::Entity;
using engine::Vec3;

// The magnitude of kMin is one larger than kMax, so simply negating it overflows; the money cases
// below cover that.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// EXPECT_FLOAT_EQ tolerates a few units in the last place, and the text in what tells which step
// failed. All three parts are checked even if the first one differs.
void ExpectVec(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

// ---- display texts

TEST(UtilTest, TimeTextColoursByTheWrappedMinutes) {
    struct Case {
        float time;
        const char* expected;
    };
    // The minutes wrap at 60 and the wrapped value picks the colour: 3661 seconds are 61 minutes
    // and 1 second, shown as 01:01 in the colour of minute 1. Fractions of a second are cut, so
    // 59.9 stays at 00:59. A time of -30 has minute 0 and keeps the sign on its seconds, and NaN
    // is shown as zero.
    const Case cases[] = {
        {0, "[FF0000]00:00[-]"},      {59.9f, "[FF0000]00:59[-]"},
        {60, "[FFB400]01:00[-]"},     {150, "[FFFF00]02:30[-]"},
        {185.7f, "[B4FF00]03:05[-]"}, {300, "[00FF00]05:00[-]"},
        {3600, "[FF0000]00:00[-]"},   {3661, "[FFB400]01:01[-]"},
        {-30, "[FF0000]00:-30[-]"},   {std::nanf(""), "[FF0000]00:00[-]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::GetTimeText(c.time), c.expected) << c.time;
}

TEST(UtilTest, ReviewTextOfEveryGradeAndNothingElse) {
    EXPECT_EQ(Util::GetReviewText(eReview::F), "[FFFFFF]F[-]");
    EXPECT_EQ(Util::GetReviewText(eReview::D), "[FF0000]D[-]");
    EXPECT_EQ(Util::GetReviewText(eReview::C), "[FF9600]C[-]");
    EXPECT_EQ(Util::GetReviewText(eReview::B), "[FFFF00]B[-]");
    EXPECT_EQ(Util::GetReviewText(eReview::A), "[00FF00]A[-]");
    EXPECT_EQ(Util::GetReviewText(eReview::S), "[00FFFF]S[-]");
    // Count and -1 are not grades, and give an empty text rather than that of a neighbouring
    // grade.
    EXPECT_EQ(Util::GetReviewText(eReview::Count), "");
    EXPECT_EQ(Util::GetReviewText(static_cast<eReview>(-1)), "");
}

TEST(UtilTest, MoneyShowsInTheCurrencyOfTheLanguageWithItsSign) {
    struct Case {
        int64_t money;
        eLanguageType language;
        const char* expected;
    };
    // The amount is divided by 1 for KOR, 1000 for ENG, 10 for JPN and 100 for CHN, then grouped
    // in threes; other language values are treated like ENG. The sign belongs to the divided
    // amount, not to the input: -999 in ENG divides to 0 and is shown as $0, without a minus.
    const Case cases[] = {
        {1000000, eLanguageType::KOR, "1,000,000원"},
        {1000000, eLanguageType::ENG, "$1,000"},
        {1000000, eLanguageType::JPN, "100,000円"},
        {1000000, eLanguageType::CHN, "¥10,000"},
        {1000000, eLanguageType::Count, "$1,000"},
        {1000000, static_cast<eLanguageType>(42), "$1,000"},
        {999, eLanguageType::ENG, "$0"},
        {999, eLanguageType::KOR, "999원"},
        {0, eLanguageType::JPN, "0円"},
        {-1500, eLanguageType::ENG, "-$1"},  // truncated toward zero; the sign before the currency
        {-999, eLanguageType::ENG, "$0"},
        {-1234567, eLanguageType::KOR, "-1,234,567원"},
        {-25, eLanguageType::JPN, "-2円"},
        {kMax, eLanguageType::KOR, "9,223,372,036,854,775,807원"},
        {kMin, eLanguageType::KOR, "-9,223,372,036,854,775,808원"},
        {kMin, eLanguageType::ENG, "-$9,223,372,036,854,775"},
        {kMin, eLanguageType::JPN, "-922,337,203,685,477,580円"},
        {kMax, eLanguageType::CHN, "¥92,233,720,368,547,758"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::GetGameMoneyString(c.money, c.language), c.expected)
            << c.money << " in " << EnumName(c.language);
}

TEST(UtilTest, MoneyFollowsTheDisplayLanguage) {
    EXPECT_EQ(Util::GetGameMoneyString(1000000), "$1,000");  // English until a profile says otherwise
    DisplayLanguage::SetSource([] { return eLanguageType::KOR; });
    EXPECT_EQ(Util::GetGameMoneyString(1000000), "1,000,000원");
    // The source would otherwise stay installed for the tests that follow in this process.
    DisplayLanguage::SetSource(nullptr);
}

// ---- arithmetic and text helpers

TEST(UtilTest, LerpRoundsMillionthsToEvenAndTruncatesTheDivision) {
    // The expected values follow from two steps: k is t times 1,000,000 rounded half to even, and
    // the result is a + (b - a) * k / 1,000,000 in integers, with the division cut toward zero. t
    // is not clamped, so 1.25 goes past b and a negative t goes below a.
    struct Case {
        int64_t a, b;
        double t;
        int64_t expected;
    };
    // For {0, 7, 1.0 / 3} k is 333333, the product 2333331, and the division leaves 2. For {-100,
    // -200, 0.333} the step is -33.3, cut to -33, which gives -133. In the kMax case the wrapped
    // product is -1,000,000, hence -1. In the last case b - a is -1, and half of that is cut to 0,
    // so a comes back unchanged.
    const Case cases[] = {
        {0, 100, 0.5, 50},
        {10, 0, 1, 0},
        {0, 3, 0.5, 1},  // 1.5 truncates
        {0, 100, 0, 0},
        {0, 100, 1.25, 125},
        {0, 7, 1.0 / 3, 2},
        {5, 5, 0.7, 5},
        {0, 1000000, 0.0000005, 0},  // k: 0.5 -> 0
        {0, 1000000, 0.0000015, 2},  // k: 1.5 -> 2
        {0, 1000000, 0.0000025, 2},  // k: 2.5 -> 2
        {0, 1000000, 0.00000051, 1},
        {0, 1000000, 0.0000004999, 0},
        {0, 1000000, -0.0000015, -2},
        {0, 1000000, 0.1234565, 123456},
        {0, -3, 0.5, -1},  // -1.5 truncates toward zero
        {100, 0, 0.25, 75},
        {-10, 10, 0.5, 0},
        {-100, -200, 0.333, -133},
        {0, 1000, std::nan(""), 0},
        {0, kMax, 1, -1},         // the product wraps in 64 bits, without undefined behaviour
        {kMin, kMax, 0.5, kMin},  // b - a wraps to -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
}

TEST(UtilTest, StringToVector3NeedsParenthesesAndThreeNumbers) {
    struct Case {
        const char* text;
        std::optional<Vec3> expected;
    };
    // There are three outcomes. Text that does not begin with a parenthesis, even if only for a
    // leading space, gives the zero vector. Text that does begin with one but lacks three finite
    // numbers gives no value; 1e39 is refused because it does not fit a float. Otherwise the first
    // three numbers count, and a fourth part is ignored, even an empty one.
    const Case cases[] = {
        {"(1, 2, 3)", Vec3{1, 2, 3}},
        {"( -1.5 ,2e1,\t+3 )", Vec3{-1.5f, 20, 3}},
        {"(.5,5.,0)", Vec3{0.5f, 5, 0}},
        {"(1,2,3,4)", Vec3{1, 2, 3}},
        {"1, 2, 3", Vec3{0, 0, 0}},
        {"", Vec3{0, 0, 0}},
        {" (1,2,3)", Vec3{0, 0, 0}},
        {"(1,2)", std::nullopt},
        {"()", std::nullopt},
        {"(1,,3)", std::nullopt},
        {"(1,x,3)", std::nullopt},
        {"(1 2,3,4)", std::nullopt},
        {"(1,2,inf)", std::nullopt},
        {"(1,2,1e39)", std::nullopt},
        {"(1,2,3,)", Vec3{1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::optional<Vec3> v = Util::StringToVector3(c.text);
        // Stops the test when just one side has a value, so the dereference of c.expected below
        // cannot hit an empty optional.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.text;
        if (v) ExpectVec(*v, *c.expected, c.text);
    }
}

TEST(UtilTest, Vector3TextReadsBack) {
    const Vec3 v{1, 2.5f, -0.1f};
    EXPECT_EQ(Util::ConvertVector3ToString(v), "(1, 2.5, -0.1)");
    // Very small and very large numbers switch to an exponent of at least two digits.
    EXPECT_EQ(Util::ConvertVector3ToString(0, 1e-7f, 3e8f), "(0, 1E-07, 3E+08)");
    std::optional<Vec3> back =
        Util::StringToVector3(Util::ConvertVector3ToString(0.3f, -7.25e-5f, 123456.7f));
    ASSERT_TRUE(back);
    // Compared exactly, not with a tolerance: the text must carry enough digits to give back the
    // same float.
    EXPECT_EQ(back->x, 0.3f);
    EXPECT_EQ(back->y, -7.25e-5f);
    EXPECT_EQ(back->z, 123456.7f);
}

TEST(UtilTest, StringToColorParsesHexAndNamesElseWhite) {
    struct Case {
        const char* text;
        Color expected;
    };
    // After the # come 6 or 8 digits, or 3 or 4 that are each doubled: in #F0A8 the A becomes AA,
    // which is 170, and the 8 becomes 88, which is 136. Without an alpha part the colour is
    // opaque. The name green means half intensity, 128, not the full green of #00ff00. Five
    // digits, non-hex digits, a missing # or an unknown name fall back to white.
    const Case cases[] = {
        {"#FF0000", Color(1, 0, 0, 1)},
        {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#F0A", Color(1, 0, 170 / 255.0f, 1)},
        {"#F0A8", Color(1, 0, 170 / 255.0f, 136 / 255.0f)},
        {"red", Color(1, 0, 0, 1)},
        {"Grey", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1)},
        {"green", Color(0, 128 / 255.0f, 0, 1)},
        {"clear", Color(0, 0, 0, 0)},
        {"black", Color(0, 0, 0, 1)},
        {"", Color::white()},
        {"#12345", Color::white()},
        {"#GG0000", Color::white()},
        {"FF0000", Color::white()},
        {"purple", Color::white()},
        {"#", Color::white()},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::StringToColor(c.text), c.expected) << c.text;
}

TEST(UtilTest, SmallTextAndNumberHelpers) {
    // Despite its name this joins: separators go between the parts only, and empty parts keep
    // their place, so two of them give a single separator.
    EXPECT_EQ(Util::CreateSplitString({"a", "b", "c"}, ','), "a,b,c");
    EXPECT_EQ(Util::CreateSplitString({"a"}, ','), "a");
    EXPECT_EQ(Util::CreateSplitString({}, ','), "");
    EXPECT_EQ(Util::CreateSplitString({"", ""}, '|'), "|");

    std::string s;
    // With true the newline is added only if the string already holds text; with false it is added
    // regardless.
    Util::AddNewLine(s, true);
    EXPECT_EQ(s, "");
    Util::AddNewLine(s, false);
    EXPECT_EQ(s, "\n");
    s = "x";
    Util::AddNewLine(s, true);
    EXPECT_EQ(s, "x\n");

    // The range is half open: the lower bound 0 belongs to it, the upper bound 1 does not.
    EXPECT_TRUE(Util::Compare(0, 0, 1));
    EXPECT_FALSE(Util::Compare(1, 0, 1));
    EXPECT_FALSE(Util::Compare(-1, 0, 1));

    // Here both edges count as inside, unlike the range check above.
    const engine::Rect r(0, 0, 10, 5);
    EXPECT_TRUE(Util::IsInRect(r, {0, 0}));
    EXPECT_TRUE(Util::IsInRect(r, {10, 5}));
    EXPECT_FALSE(Util::IsInRect(r, {10.01f, 5}));
    EXPECT_FALSE(Util::IsInRect(r, {5, -0.01f}));

    // Channels are divided by 255, so 51 becomes 0.2.
    EXPECT_EQ(Util::ConvertColor(255, 0, 51, 255), Color(1, 0, 0.2f, 1));

    // At t = 0.5 the quadratic curve weighs its points 1/4, 1/2 and 1/4: x is 0.5 * 1 + 0.25 * 2 =
    // 1 and y is 0.5 * 2 = 1.
    const Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 0};
    ExpectVec(Util::BezierCurve(0.25f, p0, p2), {0.5f, 0, 0}, "linear");
    ExpectVec(Util::BezierCurve(0.5f, p0, p1, p2), {1, 1, 0}, "quadratic middle");
    ExpectVec(Util::BezierCurve(1, p0, p1, p2), p2, "quadratic end");

    // The array includes the closing Count entry, so six grades give seven elements; code that
    // loops over it has to skip the last one if it wants grades only.
    const auto& grades = Util::GetTypeArray<eReview>();
    ASSERT_EQ(grades.size(), 7u);
    EXPECT_EQ(grades.front(), eReview::F);
    EXPECT_EQ(grades.back(), eReview::Count);
}

TEST(UtilTest, RandomIndexFollowsTheRates) {
    // An empty list gives 0, the same as a list with one entry, so the result alone does not tell
    // a caller that there was nothing to choose from.
    EXPECT_EQ(Util::GetRandomIndexByRate({}), 0);
    const std::vector<float> one{5};
    EXPECT_EQ(Util::GetRandomIndexByRate(one), 0);
    engine::Random::InitState(7);
    const std::vector<float> rates{1, 3};
    int second = 0;
    // The index is 0 or 1, so the sum counts how often the second entry was drawn. Its share is 3
    // of 4, or 3000 of 4000 draws; the standard deviation is about 27, which leaves the tolerance
    // of 150 ample room.
    for (int i = 0; i < 4000; ++i) second += Util::GetRandomIndexByRate(rates);
    EXPECT_NEAR(second, 3000, 150);
}

TEST(UtilTest, ScreenSizeAndBannerSize) {
    engine::Screen::SetSize(800, 600);
    float w = 0, h = 0;
    EXPECT_TRUE(Util::GetScreenSize(w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The results follow pixels * 160 / dpi, rounded to the nearest whole number: 50 pixels give
    // 25 at 320 dpi, and 83.3, so 83, at 96 dpi.
    engine::Screen::SetDpi(320);
    EXPECT_EQ(Util::PixelsToBannerSize(50), 25);
    EXPECT_EQ(Util::PixelsToBannerSize(5), 2);  // 2.5 goes to even
    EXPECT_EQ(Util::PixelsToBannerSize(7), 4);  // 3.5 goes to even
    engine::Screen::SetDpi(96);
    EXPECT_EQ(Util::PixelsToBannerSize(50), 83);
    // Size and dpi are global and would otherwise carry over into later tests.
    engine::Screen::Reset();
}

TEST(UtilTest, CipherForwardsAndReportsFailure) {
    std::optional<std::string> sealed = Util::EncryptString("salary: 1,000", "pw");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(Util::DecryptString(*sealed, "pw"), "salary: 1,000");
    // Failure comes back as an empty optional, so callers must test the result before they use it.
    EXPECT_FALSE(Util::DecryptString("not base64!", "pw"));
    EXPECT_FALSE(Util::EncryptString("x", ""));
}

// ---- scene objects

class Counter : public engine::Component {
public:
    // Counting the callbacks lets a test tell a call that changed nothing from one that switched
    // the object off and on again.
    int enables = 0, disables = 0;
    void OnActivate() override { ++enables; }
    void OnDeactivate() override { ++disables; }
};

class UtilSceneTest : public ::testing::Test {
protected:
    // Entities left by other tests would still be in the world, so it is emptied before as well as
    // after.
    void SetUp() override { engine::FrameLoop::ResetWorld(); }
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        // One test below sets its own asset roots; putting them back here works even if an
        // assertion ends that test early.
        engine::Assets::ResetRoots();
    }
    engine::FrameLoop loop;
};

TEST_F(UtilSceneTest, ActivationIsNullSafeAndUsesTheOwnFlag) {
    Entity* parent = Entity::Create("Parent");
    Entity* child = Entity::Create("Child", parent->transform());
    auto* counter = child->AddComponent<Counter>();
    parent->SetActive(false);
    EXPECT_TRUE(Util::IsActive(child));  // its own flag, though its parent hides it
    EXPECT_TRUE(Util::IsActive(counter));
    EXPECT_FALSE(Util::IsActive(parent));
    // The casts choose between the Entity and the Component overload, which a bare nullptr would
    // leave ambiguous.
    EXPECT_FALSE(Util::IsActive(static_cast<Entity*>(nullptr)));
    EXPECT_FALSE(Util::IsActive(static_cast<engine::Component*>(nullptr)));

    parent->SetActive(true);
    // Hiding and showing the parent may already have run the child's callbacks, so the counts are
    // compared with this baseline and not with zero.
    const int enables = counter->enables, disables = counter->disables;
    Util::SetActive(child, true);  // already active: nothing happens
    EXPECT_EQ(counter->enables, enables);
    // Given a component, the helper switches the entity that holds it.
    Util::SetActive(counter, false);
    EXPECT_FALSE(child->IsActiveSelf());
    EXPECT_EQ(counter->disables, disables + 1);
    Util::SetActive(child, false);
    EXPECT_EQ(counter->disables, disables + 1);
    // There is nothing to compare for null; returning without a crash is the whole check.
    Util::SetActive(static_cast<Entity*>(nullptr), true);
    Util::SetActive(static_cast<engine::Component*>(nullptr), true);
}

TEST_F(UtilSceneTest, PositionAndScaleHelpers) {
    Entity* parent = Entity::Create("Parent");
    // The offset makes world and local coordinates differ, so a helper that used the wrong one
    // would be caught.
    parent->transform()->SetPosition({10, 100, 0});
    Entity* obj = Entity::Create("Obj", parent->transform());
    obj->transform()->SetLocalPosition({1, 2, 3});

    // World x 5 under a parent at x 10 is local x -5.
    Util::SetXPos(obj, 5);  // world
    ExpectVec(obj->transform()->localPosition(), {-5, 2, 3}, "SetXPos");
    // Had this been a world coordinate, the local y would be 7 - 100 = -93.
    Util::SetYPos(obj, 7);  // local
    ExpectVec(obj->transform()->localPosition(), {-5, 7, 3}, "SetYPos");
    Util::SetXLocalPos(obj, 4);
    Util::AddXPos(obj, 1.5f);
    ExpectVec(obj->transform()->localPosition(), {5.5f, 7, 3}, "local x");

    Util::SetXLocalScale(obj, 2);
    Util::SetYLocalScale(obj, 3);
    ExpectVec(obj->transform()->localScale(), {2, 3, 1}, "scale");
    // Returns the state after the call: true once flipped, false when turned back.
    EXPECT_TRUE(Util::Flip(obj));
    EXPECT_FALSE(Util::Flip(obj));
    ExpectVec(obj->transform()->localScale(), {2, 3, 1}, "flipped twice");

    // The list compiles only while all six helpers share one signature, so one whose parameters
    // change has to leave it.
    for (auto* f : {&Util::SetXPos, &Util::SetYPos, &Util::SetXLocalPos, &Util::AddXPos,
                    &Util::SetXLocalScale, &Util::SetYLocalScale})
        f(nullptr, 1);
    EXPECT_FALSE(Util::Flip(nullptr));
}

TEST_F(UtilSceneTest, RendererHelpersReachTheWholeTree) {
    Entity* root = Entity::Create("Root");
    Entity* ignored = Entity::Create("Ignored", root->transform());
    Entity* hidden = Entity::Create("Hidden", root->transform());
    // An inactive child shows which helpers reach hidden objects and which pass them by.
    hidden->SetActive(false);
    auto* a = root->AddComponent<engine::Renderer>();
    auto* b = ignored->AddComponent<engine::Renderer>();
    auto* text = hidden->AddComponent<engine::TextMesh>();
    auto shared = std::make_shared<engine::Material>();
    for (engine::Renderer* r : {static_cast<engine::Renderer*>(a), b, static_cast<engine::Renderer*>(text)})
        r->SetSharedMaterial(shared);

    // Each renderer ends up with a material of its own, so the queue change does not spread to
    // other users of the shared one.
    Util::SetRenderQueue(root, 3000);
    EXPECT_EQ(shared->renderQueue, 2000);  // copies, never the shared one
    for (engine::Renderer* r : {static_cast<engine::Renderer*>(a), b, static_cast<engine::Renderer*>(text)}) {
        EXPECT_EQ(r->sharedMaterial()->renderQueue, 3000);
        EXPECT_NE(r->sharedMaterial(), shared);
    }
    EXPECT_NE(a->sharedMaterial(), b->sharedMaterial());

    Util::SetSortingLayer(root, "Front");
    Util::SetSortingOrder(root, 4);
    EXPECT_EQ(text->sortingLayerName, "Front");
    EXPECT_EQ(text->sortingOrder, 4);

    auto glow = std::make_shared<engine::Material>();
    // Unlike the queue and sorting helpers, this one skips inactive objects as well as the ignored
    // one, and it assigns the given material itself, not a copy.
    Util::SetMaterial(root->transform(), glow, ignored);
    EXPECT_EQ(a->sharedMaterial(), glow);
    EXPECT_NE(b->sharedMaterial(), glow);     // on the ignored object
    EXPECT_NE(text->sharedMaterial(), glow);  // inactive

    text->material().color = Color(0.2f, 0.4f, 0.6f, 1);
    // Only the alpha changes; red, green and blue stay as they were.
    Util::SetAlpha(text, 0.5f);
    EXPECT_EQ(text->material().color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    Util::SetAlpha(nullptr, 0.5f);

    EXPECT_TRUE(Util::ChangeLayersRecursively(root->transform(), "UI"));
    for (Entity* g : {root, ignored, hidden}) EXPECT_EQ(g->layer, 5) << g->name;
    // An unknown layer name is refused before anything is changed, so the tree keeps layer 5.
    EXPECT_FALSE(Util::ChangeLayersRecursively(root->transform(), "NoSuchLayer"));
    EXPECT_EQ(hidden->layer, 5);

    Util::SetRenderQueue(nullptr, 1);
    Util::SetMaterial(nullptr, glow, nullptr);
}

TEST_F(UtilSceneTest, AnimationClipLookup) {
    auto* anim = Entity::Create("Model")->AddComponent<engine::Animation>();
    anim->AddClip({"Run", 1.0f});
    EXPECT_TRUE(Util::HasAnimClip(anim, "Run"));
    EXPECT_FALSE(Util::HasAnimClip(anim, "Walk"));
    // A null animation is treated as one without clips.
    EXPECT_FALSE(Util::HasAnimClip(nullptr, "Run"));
}

TEST_F(UtilSceneTest, LoadResourcePlacesACopyAtTheParentsOrigin) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "util-test-assets";
    std::filesystem::create_directories(root / "Prefab");
    // The file has a position, rotation and scale of its own, so the neutral values expected below
    // can only come from LoadResource resetting them.
    std::ofstream(root / "Prefab" / "Panel.json") << R"({"name": "Panel",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "children": [{"name": "Label"}]})";
    engine::Assets::SetRoots({root});

    Entity* parent = Entity::Create("ScreenRoot");
    parent->transform()->SetPosition({5, 5, 5});
    Entity* panel = Util::LoadResource("Prefab/Panel", parent->transform(), false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), parent->transform());
    ExpectVec(panel->transform()->localPosition(), Vec3::zero(), "position");
    ExpectVec(panel->transform()->localScale(), Vec3::one(), "scale");
    // In a unit quaternion a w of 1 means no rotation at all; the 90 degrees from the file would
    // give about 0.707.
    EXPECT_EQ(panel->transform()->localRotation().w, 1);
    // The last argument of LoadResource decides whether the copy is active.
    EXPECT_FALSE(panel->IsActiveSelf());
    EXPECT_NE(panel->transform()->Find("Label"), nullptr);

    engine::LogCapture log;
    EXPECT_EQ(Util::LoadResource("Prefab/Missing", parent->transform(), true), nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(UtilSceneTest, GetTypeByPlainOrQualifiedName) {
    // GetType looks among registered types, so the engine's own must be registered first.
    engine::RegisterEngineComponents();
    const engine::ComponentType* renderer = Util::GetType("Renderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->name, "Renderer");
    // Only the part after the last separator, :: or a dot, is looked up: Engine.Renderer is found
    // though the prefix is spelled differently, while engine:: leaves no name and finds nothing.
    EXPECT_EQ(Util::GetType("engine::Renderer"), renderer);
    EXPECT_EQ(Util::GetType("Engine.Renderer"), renderer);
    EXPECT_EQ(Util::GetType("NoSuchType"), nullptr);
    EXPECT_EQ(Util::GetType(""), nullptr);
    EXPECT_EQ(Util::GetType("engine::"), nullptr);
}

// ---- enumeration fields in content

struct ErrorList : engine::FieldReadContext {
    std::vector<std::string> errors;
    // Enumerations refer to no entity, so there is nothing to resolve later and the request can be
    // dropped.
    void DeferRef(std::string, std::function<void(Entity*)>) override {}
    void Error(std::string message) override { errors.push_back(std::move(message)); }
};

TEST(EnumFieldCodecTest, GameEnumFieldsReadByNameOrNumber) {
    ErrorList ctx;
    eDeskType desk = eDeskType::Chief;
    // Each read goes into the same desk variable and reports to the same error list, so what one
    // read leaves behind can be checked after the next.
    auto read = [&](const nlohmann::json& j) { return engine::FieldCodec<eDeskType>::Read(j, desk, ctx); };

    desk = {};
    EXPECT_TRUE(read("Chief"));
    EXPECT_EQ(desk, eDeskType::Chief);
    desk = {};
    EXPECT_TRUE(read(static_cast<int>(eDeskType::Chief)));
    EXPECT_EQ(desk, eDeskType::Chief);

    EXPECT_FALSE(read("chief"));  // names are exact
    // A failed read leaves the target as it was. The single error counted below also shows that
    // the two successful reads reported none.
    EXPECT_EQ(desk, eDeskType::Chief);
    EXPECT_EQ(ctx.errors.size(), 1u);

    eSoundType sound{};
    // The name comes from EnumName, so this also checks that the reader accepts what that function
    // writes.
    EXPECT_TRUE(engine::FieldCodec<eSoundType>::Read(std::string(EnumName(eSoundType::Click)), sound, ctx));
    EXPECT_EQ(sound, eSoundType::Click);
}

}  // namespace
}  // namespace game
