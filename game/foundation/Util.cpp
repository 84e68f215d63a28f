/*
 * Implements the stateless helpers of Util on top of the engine's scene, screen and resource
 * calls. File-local functions carry the delicate parts: number parsing for vectors, digit parsing
 * for colours, saturating conversion for the clock and banner sizes, and decimal rounding for
 * Lerp. Input that cannot be used is answered by a return value, such as null, false, nullopt or a
 * default, and not by an exception thrown here. The scene helpers change the objects they are
 * given, and the object overloads do the null checks for the component overloads.
 */
#include "game/foundation/Util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/anim/Animation.h"
#include "engine/app/Screen.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/LayerSet.h"
#include "engine/scene/Transform.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/Format.h"
#include "game/foundation/TextCipher.h"

namespace game {

using engine::Color;
using engine::Entity;
using engine::Renderer;
using engine::Transform;
using engine::Vec3;

namespace {

// Truncated toward zero and saturated, so NaN or a huge float never reaches an undefined conversion.
int TruncToInt(double v) {
    // NaN has to go first: it compares false with both limits below and would otherwise reach the
    // cast.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    // Both int limits are exact as doubles, so the comparisons are exact too; 3e9 returns
    // 2147483647.
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

constexpr std::string_view kSpaces = " \t\r\n\f\v";

// Returns a view into the argument, so the result lives only as long as the caller's text. Text of
// nothing but white space gives an empty view.
std::string_view Trim(std::string_view s) {
    size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(kSpaces);
    return s.substr(first, last - first + 1);
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    // std::from_chars does not accept a leading plus, so one is removed here. It stays when
    // another sign follows, so that "+-5" is refused instead of being read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // All of the text must be used up, which refuses "1.5x". The finite check is needed because
    // from_chars also reads "inf" and "nan" as numbers.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Returns -1 for a character that is not a hex digit, which callers must test before using the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `a` is folded to lower case, so `b` must already be lower case, as the names in
// kNamedColors are. The folding covers ASCII letters only and does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct NamedColor {
    std::string_view name;  // lower case
    Color color;
};

constexpr std::array kNamedColors{
    NamedColor{"red", Color::FromHex(0xFF0000)},      NamedColor{"green", Color::FromHex(0x008000)},
    NamedColor{"blue", Color::FromHex(0x0000FF)},     NamedColor{"white", Color::FromHex(0xFFFFFF)},
    NamedColor{"black", Color::FromHex(0x000000)},    NamedColor{"yellow", Color::FromHex(0xFFFF00)},
    NamedColor{"cyan", Color::FromHex(0x00FFFF)},     NamedColor{"magenta", Color::FromHex(0xFF00FF)},
    NamedColor{"gray", Color::FromHex(0x808080)},     NamedColor{"grey", Color::FromHex(0x808080)},
    NamedColor{"clear", Color::FromHex(0x000000, 0)},
};

// Visits the object first and then its children, recursing once per level of the hierarchy. `t`
// must not be null; ChangeLayersRecursively checks that before the first call.
void ChangeLayers(Transform* t, int layer) {
    t->entity()->layer = layer;
    for (int i = 0; i < t->childCount(); ++i) ChangeLayers(t->GetChild(i), layer);
}

// k = t * 1000000 rounded half to even, from the shortest decimal text of t, so that 0.0000015 is the
// tie 1.5 it reads as rather than whatever the binary product happens to round to.
int64_t Millionths(double t) {
    if (std::isnan(t)) return 0;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // 9.2e12 times a million is 9.2e18, just under the int64_t maximum of about 9.22e18, so
    // anything smaller can be built digit by digit without overflow.
    if (std::isinf(t) || std::fabs(t) >= 9.2e12) return t < 0 ? kMin : kMax;
    if (t == 0) return 0;
    // The shortest scientific form of a double has at most 17 digits, a point and a three-digit
    // exponent, so 64 characters always hold it. The sign is left out here and put back at the
    // end.
    std::array<char, 64> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(t), std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<size_t>(end - buf.data()));
    size_t ePos = sci.find('e');
    // Collects the digits without the point. For t = 0.0000015 the text is "1.5e-06", giving
    // digits "15", exponent -6 and whole = 1.
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    std::string_view expText = sci.substr(ePos + 1);
    // to_chars writes a plus in front of a positive exponent, and from_chars would stop at it and
    // leave the exponent 0.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // t * 1e6 = 0.digits * 10^(exponent + 7): the first `whole` digits are the integer part.
    const int whole = exponent + 7;
    const int count = static_cast<int>(digits.size());
    int64_t k = 0;
    for (int i = 0; i < std::min(whole, count); ++i) k = k * 10 + (digits[static_cast<size_t>(i)] - '0');
    // Fills up with zeros when the digits run out before the integer part does: 0.5 has the digit
    // 5 and whole = 6, so k becomes 500000.
    for (int i = count; i < whole; ++i) k *= 10;
    if (whole < count) {
        // The dropped digits decide: above half rounds up, exactly half goes to the even neighbour.
        int start = std::max(whole, 0);
        // With whole below 0 the first dropped digit is a zero that is not in `digits`, so the
        // value is under a tenth and never rounds up. With whole = 0 it is digits[0]: 0.0000005 is
        // an exact half and goes to the even 0.
        bool leadingZeros = whole < 0;
        char first = leadingZeros ? '0' : digits[static_cast<size_t>(start)];
        bool restNonZero =
            digits.find_first_not_of('0', static_cast<size_t>(leadingZeros ? start : start + 1)) !=
            std::string::npos;
        // 1.5 millionths has k = 1, which is odd, and rounds up to 2; 2.5 millionths has k = 2,
        // which is even, and stays 2.
        bool up = first > '5' || (first == '5' && (restNonZero || (k % 2) != 0));
        if (up) ++k;
    }
    // Rounding was done on the magnitude, so negative values mirror positive ones: -0.0000015
    // gives -2.
    return t < 0 ? -k : k;
}

}  // namespace

// ---- display texts

std::string Util::GetTimeText(float time) {
    // Both parts are cut, not rounded: 125.7 seconds give minute 2 and second 5, and 59.9 still
    // counts as 59. A NaN time ends up as zero in both.
    const int minutes = TruncToInt(std::fmod(static_cast<double>(std::trunc(time / 60.0f)), 60.0));
    const int seconds = TruncToInt(std::fmod(time, 60.0f));
    std::string_view format;
    switch (minutes) {
        case 0:
            format = "[FF0000]{0:d2}:{1:d2}[-]";
            break;
        case 1:
            format = "[FFB400]{0:d2}:{1:d2}[-]";
            break;
        case 2:
            format = "[FFFF00]{0:d2}:{1:d2}[-]";
            break;
        case 3:
            format = "[B4FF00]{0:d2}:{1:d2}[-]";
            break;
        default:
            format = "[00FF00]{0:d2}:{1:d2}[-]";
            break;
    }
    return Format::Apply(format, {minutes, seconds});
}

std::string Util::GetReviewText(eReview review) {
    switch (review) {
        case eReview::F:
            return "[FFFFFF]F[-]";
        case eReview::D:
            return "[FF0000]D[-]";
        case eReview::C:
            return "[FF9600]C[-]";
        case eReview::B:
            return "[FFFF00]B[-]";
        case eReview::A:
            return "[00FF00]A[-]";
        case eReview::S:
            return "[00FFFF]S[-]";
        default:
            return "";
    }
}

std::string Util::GetGameMoneyString(int64_t money) {
    // The language is read on each call, so a text made before a language change keeps the old
    // currency until it is built again.
    return GetGameMoneyString(money, DisplayLanguage::Current());
}

std::string Util::GetGameMoneyString(int64_t money, eLanguageType language) {
    // Money is kept in won; each language shows it in its own currency at a fixed rate, with its sign
    // where a reader of that language expects it.
    struct Currency {
        // Used as a divisor, so it must never be 0.
        int64_t won;  // per unit shown
        std::string_view before, after;
    };
    // The dollar entry stands for every language without a case of its own below.
    Currency c{1000, "$", ""};
    switch (language) {
        case eLanguageType::KOR:
            c = {1, "", "원"};
            break;
        case eLanguageType::JPN:
            c = {10, "", "円"};
            break;
        case eLanguageType::CHN:
            c = {100, "¥", ""};
            break;
        default:
            break;
    }
    const int64_t shown = money / c.won;  // truncates toward zero
    std::string digits = Format::Grouped(shown);
    // The sign comes from the converted amount, not from `money`: -999 at 1000 per unit is 0 and
    // shows without a minus.
    const bool negative = shown < 0;
    // Takes the minus off the grouped digits so that it can go before the currency sign: -1500000
    // in dollars becomes "-$1,500". Editing the text avoids negating the number, which would
    // overflow for the smallest int64_t.
    if (negative) digits.erase(0, 1);
    return std::string(negative ? "-" : "") + std::string(c.before) + digits + std::string(c.after);
}

// ---- scene objects

bool Util::IsActive(const Entity* obj) {
    return obj && obj->IsActiveSelf();
}

bool Util::IsActive(const engine::Component* component) {
    return component && IsActive(component->entity());
}

void Util::SetActive(Entity* obj, bool value) {
    if (obj && obj->IsActiveSelf() != value) obj->SetActive(value);
}

void Util::SetActive(engine::Component* component, bool value) {
    if (component) SetActive(component->entity(), value);
}

Entity* Util::LoadResource(std::string_view path, Transform* parent, bool active) {
    const engine::Prefab* prefab = engine::Assets::Load(path);
    if (!prefab) return nullptr;
    Entity* obj = engine::Spawn(*prefab, parent);
    Transform* t = obj->transform();
    // Replaces whatever local position, scale and rotation the spawned copy came with. The active
    // flag is set afterwards, so anything that reacts to that call finds the object in place.
    t->SetLocalPosition(Vec3::zero());
    t->SetLocalScale(Vec3::one());
    t->SetLocalRotation(engine::Quat::identity());
    obj->SetActive(active);
    return obj;
}

bool Util::GetScreenSize(float& w, float& h) {
    w = static_cast<float>(engine::Screen::width());
    h = static_cast<float>(engine::Screen::height());
    return true;
}

// ---- text conversions

std::optional<Vec3> Util::StringToVector3(std::string_view text) {
    // The test is made on the untrimmed text, so a space before "(" already gives the zero vector
    // instead of nullopt. The size check keeps front() and the substr length valid for very short
    // text.
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return Vec3::zero();
    std::string_view inner = Trim(text.substr(1, text.size() - 2));
    float xyz[3] = {0, 0, 0};
    // Remembers whether a comma followed the previous part. "(1,2)" fails on the third pass
    // because no comma came after the 2, while in "(1,2,3,4)" the 4 is never read.
    bool more = true;
    for (float& value : xyz) {
        if (!more) return std::nullopt;  // fewer than three parts
        size_t comma = inner.find(',');
        std::optional<float> v = ParseFloat(inner.substr(0, comma));
        if (!v) return std::nullopt;
        value = *v;
        more = comma != std::string_view::npos;
        if (more) inner.remove_prefix(comma + 1);
    }
    return Vec3{xyz[0], xyz[1], xyz[2]};
}

std::string Util::ConvertVector3ToString(float x, float y, float z) {
    return Format::Apply("({0}, {1}, {2})", {x, y, z});
}

std::string Util::ConvertVector3ToString(const Vec3& v) {
    return ConvertVector3ToString(v.x, v.y, v.z);
}

Color Util::StringToColor(std::string_view text) {
    // Unreadable text and a real white look the same here; a caller that must tell them apart uses
    // ParseHtmlColor.
    return ParseHtmlColor(text).value_or(Color::white());
}

std::optional<Color> Util::ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Without "#" only the names are tried, so "FF0000" is not a colour. White space is not
    // trimmed either.
    if (text.front() != '#') {
        for (const NamedColor& named : kNamedColors)
            if (EqualsIgnoreCase(text, named.name)) return named.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int values[8] = {};
    for (size_t i = 0; i < hex.size(); ++i) {
        values[i] = HexValue(hex[i]);
        if (values[i] < 0) return std::nullopt;
    }
    // Alpha starts at 1, so the forms with three or six digits come out opaque.
    float c[4] = {1, 1, 1, 1};
    const bool shortForm = hex.size() <= 4;
    // Gives 3 or 4 channels for each accepted length. "#F80" yields 15 * 17 = 255, 8 * 17 = 136
    // and 0.
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    for (size_t i = 0; i < channels; ++i) {
        // A short digit d stands for dd, i.e. d * 17.
        int v = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
        c[i] = static_cast<float>(v) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// ---- general helpers

const engine::ComponentType* Util::GetType(std::string_view typeName) {
    if (typeName.empty()) return nullptr;
    // The full name is tried first, so a type registered under a qualified name wins over one that
    // matches only the last part.
    if (const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName)) return type;
    size_t colon = typeName.rfind("::");
    size_t dot = typeName.rfind('.');
    size_t cut = std::string_view::npos;
    if (colon != std::string_view::npos) cut = colon + 2;
    // Whichever separator ends later decides: "A.b::C" is cut after "::" and "a::B.C" after the
    // dot, both leaving "C".
    if (dot != std::string_view::npos && (cut == std::string_view::npos || dot + 1 > cut)) cut = dot + 1;
    // A name that ends in its separator, such as "game::", leaves nothing to look up.
    if (cut == std::string_view::npos || cut >= typeName.size()) return nullptr;
    return engine::ComponentRegistry::Find(typeName.substr(cut));
}

void Util::SetXPos(Entity* obj, float x) {
    if (!obj) return;
    // World space, unlike the other position helpers here, so under a parent that is moved, turned
    // or scaled the same number lands elsewhere than with SetXLocalPos.
    Vec3 p = obj->transform()->position();
    p.x = x;
    obj->transform()->SetPosition(p);
}

void Util::SetYPos(Entity* obj, float y) {
    if (!obj) return;
    Vec3 p = obj->transform()->localPosition();
    p.y = y;
    obj->transform()->SetLocalPosition(p);
}

void Util::SetXLocalPos(Entity* obj, float x) {
    if (!obj) return;
    Vec3 p = obj->transform()->localPosition();
    p.x = x;
    obj->transform()->SetLocalPosition(p);
}

void Util::AddXPos(Entity* obj, float x) {
    if (!obj) return;
    Vec3 p = obj->transform()->localPosition();
    p.x += x;
    obj->transform()->SetLocalPosition(p);
}

void Util::SetXLocalScale(Entity* obj, float x) {
    if (!obj) return;
    Vec3 s = obj->transform()->localScale();
    s.x = x;
    obj->transform()->SetLocalScale(s);
}

void Util::SetYLocalScale(Entity* obj, float y) {
    if (!obj) return;
    Vec3 s = obj->transform()->localScale();
    s.y = y;
    obj->transform()->SetLocalScale(s);
}

bool Util::Flip(Entity* obj) {
    if (!obj) return false;
    Vec3 s = obj->transform()->localScale();
    // Must be read before the negation. A scale of 0 counts as not positive, so it returns false
    // and stays 0.
    const bool wasPositive = s.x > 0;
    s.x = -s.x;
    obj->transform()->SetLocalScale(s);
    return wasPositive;
}

void Util::SetAlpha(engine::TextMesh* textMesh, float a) {
    if (textMesh) textMesh->material().color.a = a;
}

bool Util::HasAnimClip(const engine::Animation* animation, std::string_view name) {
    return animation && animation->GetClip(name) != nullptr;
}

void Util::SetMaterial(Transform* root, const std::shared_ptr<engine::Material>& material,
                       const Entity* ignored) {
    if (!root) return;
    // All these renderers share the one material object, so a later change to it shows on each of
    // them. A null `ignored` leaves no renderer out.
    for (Renderer* r : root->entity()->GetComponentsInChildren<Renderer>(false))
        if (r->entity() != ignored) r->SetSharedMaterial(material);
}

bool Util::ChangeLayersRecursively(Transform* root, std::string_view layerName) {
    if (!root) return false;
    const int layer = engine::LayerSet::IndexOf(layerName);
    if (layer < 0) return false;
    ChangeLayers(root, layer);
    return true;
}

void Util::SetRenderQueue(Entity* obj, int queue) {
    if (!obj) return;
    for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) {
        // The render queue is stored in the material, so writing it to the shared one would also
        // move renderers outside this object. Each call makes new copies, even when the queue is
        // unchanged.
        auto copy = std::make_shared<engine::Material>(*r->sharedMaterial());
        copy->renderQueue = queue;
        r->SetSharedMaterial(std::move(copy));
    }
}

void Util::SetSortingLayer(Entity* obj, std::string_view name) {
    if (!obj) return;
    for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) r->sortingLayerName = std::string(name);
}

void Util::SetSortingOrder(Entity* obj, int order) {
    if (!obj) return;
    for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) r->sortingOrder = order;
}

bool Util::IsInRect(const engine::Rect& rect, engine::Vec2 pos) {
    // min/max so that a rectangle given with a negative size still works.
    const float x0 = std::min(rect.xMin(), rect.xMax()), x1 = std::max(rect.xMin(), rect.xMax());
    const float y0 = std::min(rect.yMin(), rect.yMax()), y1 = std::max(rect.yMin(), rect.yMax());
    // A point on the common edge of two adjoining rectangles is inside both.
    return pos.x >= x0 && pos.x <= x1 && pos.y >= y0 && pos.y <= y1;
}

std::string Util::CreateSplitString(const std::vector<std::string>& values, char sp) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        // Empty values keep their place: "a", "" and "b" joined with a comma give "a,,b". The
        // separator is not escaped inside values.
        if (i > 0) out += sp;
        out += values[i];
    }
    return out;
}

void Util::AddNewLine(std::string& str, bool checkLength) {
    if (checkLength && str.empty()) return;
    str += '\n';
}

int64_t Util::Lerp(int64_t a, int64_t b, double t) {
    // Unsigned arithmetic wraps like the 64-bit integers the amounts were designed with, without the
    // undefined behaviour of signed overflow.
    const uint64_t range = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    // The product goes back to signed before the division, so a falling range works: from 200 to
    // 100 at t = 0.5 it is -50000000, the division gives -50 and the result is 150. t is not
    // clamped, so t = 2 from 100 to 200 gives 300. At t = 1 the product fits only while the
    // difference stays below about 9.2e12.
    const auto product = static_cast<int64_t>(range * static_cast<uint64_t>(Millionths(t)));
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(product / 1000000));
}

int Util::GetRandomIndexByRate(std::span<const float> rates) {
    if (rates.empty()) return 0;
    // The rates are relative weights and need not add up to 1 or 100. With rates 1 and 3 the sum
    // is 4: a draw of 0.5 picks index 0, and 2.5 passes the running sum 1 and picks index 1.
    float sum = 0;
    for (float r : rates) sum += r;
    const float draw = engine::Random::Range(0.0f, sum);
    float running = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        running += rates[i];
        if (running >= draw) return static_cast<int>(i);
    }
    // Keeps the result a valid index when no running sum compares as reaching the draw, as can
    // happen with a NaN rate.
    return static_cast<int>(rates.size() - 1);
}

Vec3 Util::BezierCurve(float t, const Vec3& p0, const Vec3& p1) {
    return p0 * (1 - t) + p1 * t;
}

Vec3 Util::BezierCurve(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    // Blends the two straight blends, which gives the quadratic curve with weights (1-t)^2,
    // 2t(1-t) and t^2; at t = 0.5 they are 0.25, 0.5 and 0.25. The curve starts at p0 and ends at
    // p2, while p1 only pulls it.
    return BezierCurve(t, BezierCurve(t, p0, p1), BezierCurve(t, p1, p2));
}

int Util::PixelsToBannerSize(int size) {
    const float scale = engine::Screen::dpi() / 160.0f;
    // At 320 dpi the scale is 2, so 100 pixels give 50, and 5 pixels give 2.5, which rounds to 2.
    // TruncToInt also bounds the infinity or NaN that a dpi of 0 would produce.
    return TruncToInt(std::nearbyint(static_cast<float>(size) / scale));
}

std::optional<std::string> Util::EncryptString(std::string_view text, std::string_view password) {
    return TextCipher::Encrypt(text, password);
}

std::optional<std::string> Util::DecryptString(std::string_view text, std::string_view password) {
    return TextCipher::Decrypt(text, password);
}

}  // namespace game
