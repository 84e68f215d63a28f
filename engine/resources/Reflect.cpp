/*
 * Converts JSON values into component fields and links registered component types to their bases.
 * The codecs for single values check shape and range before they write, so a refused value leaves
 * the field as it was, and the false from ExpectedValue is passed on to the caller. Arrays and
 * objects give each element its own SubPlaceContext, so nested messages gather their path on the
 * way out. Types can register before their base, because unfinished links wait in a shared pending
 * list.
 */
#include "engine/resources/Reflect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::string JsonSnippet(const nlohmann::json& value) {
    // The replace handler keeps dump from throwing on invalid UTF-8, so a bad string can still be
    // quoted in an error.
    std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string IndexPlace(size_t index) {
    std::string place = "[";
    place += std::to_string(index);
    place += ']';
    return place;
}

bool ExpectedValue(FieldReadContext& ctx, std::string_view what, const nlohmann::json& got) {
    ctx.Error(fmt::format("expected {}, got {}", what, JsonSnippet(got)));
    return false;
}

bool FitsFloat(const nlohmann::json& j) {
    return std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

void ReportBeyondLimit(FieldReadContext& ctx, float limit, const nlohmann::json& got) {
    ctx.Error(fmt::format("expected numbers within {:g} either side of 0, got {}", limit, JsonSnippet(got)));
}

// Places join from the inside out: for a bad length in element 2, the inner context makes
// ".length: expected a number, got null" and the outer one puts "[2]" directly in front of it.
void SubPlaceContext::Error(std::string message) {
    bool deeper = !message.empty() && (message[0] == '[' || message[0] == '.');
    parent_.Error(deeper ? sub_ + message : sub_ + ": " + message);
}

bool ReadNumbers(const nlohmann::json& j, float* out, const char* const* names, int n, std::string_view what,
                 FieldReadContext& ctx) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return ExpectedValue(ctx, what, j);
        // Checks all elements before the first write, so a bad third number cannot leave two new
        // ones in out.
        for (int i = 0; i < n; ++i)
            if (!j[static_cast<size_t>(i)].is_number() || !FitsFloat(j[static_cast<size_t>(i)]))
                return ExpectedValue(ctx, what, j);
        for (int i = 0; i < n; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
        return true;
    }
    if (!j.is_object()) return ExpectedValue(ctx, what, j);
    // Object keys are checked one at a time, so they go into a copy that an error on a later key
    // simply discards. The buffer limits n to 8.
    float tmp[8];
    std::copy(out, out + n, tmp);
    for (auto& [key, value] : j.items()) {
        int index = -1;
        for (int i = 0; i < n; ++i)
            if (key == names[i]) index = i;
        if (index < 0 || !value.is_number() || !FitsFloat(value)) return ExpectedValue(ctx, what, j);
        tmp[index] = value.get<float>();
    }
    std::copy(tmp, tmp + n, out);
    return true;
}

bool FieldCodec<bool>::Read(const nlohmann::json& j, bool& v, FieldReadContext& ctx) {
    if (!j.is_boolean()) return ExpectedValue(ctx, "true or false", j);
    v = j.get<bool>();
    return true;
}

namespace {
// A negative i is compared with lo only: cast to unsigned, -1 would become 2^64 - 1 and exceed any
// smaller hi.
bool InRange(std::int64_t i, std::int64_t lo, std::uint64_t hi) {
    return i >= lo && (i < 0 || static_cast<std::uint64_t>(i) <= hi);
}
}  // namespace

bool ReadWholeNumber(const nlohmann::json& j, std::int64_t lo, std::uint64_t hi, std::uint64_t& bits,
                     FieldReadContext& ctx) {
    // Comes first because is_number_integer is also true for unsigned values, and one above 2^63 -
    // 1 would not fit the int64 read below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > hi) return ExpectedValue(ctx, "a whole number in range", j);
        bits = u;
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (!InRange(i, lo, hi)) return ExpectedValue(ctx, "a whole number in range", j);
        bits = static_cast<std::uint64_t>(i);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The 9e18 bound lies under 2^63 (about 9.22e18) and is tested before the cast to int64,
        // which is undefined beyond that range. 3.0 gives 3; 3.5 is refused.
        if (d == std::floor(d) && std::abs(d) < 9e18 && InRange(static_cast<std::int64_t>(d), lo, hi)) {
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
            return true;
        }
    }
    return ExpectedValue(ctx, "a whole number", j);
}

bool ReadNumber(const nlohmann::json& j, bool single, double& v, FieldReadContext& ctx) {
    if (!j.is_number()) return ExpectedValue(ctx, "a number", j);
    if (single && !FitsFloat(j)) return ExpectedValue(ctx, "a number in range", j);
    v = j.get<double>();
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& v, FieldReadContext& ctx) {
    if (!j.is_string()) return ExpectedValue(ctx, "a string", j);
    v = j.get<std::string>();
    return true;
}

bool ReadEnumeration(const nlohmann::json& j, std::int64_t lo, std::uint64_t hi, EnumByName byName,
                     std::uint64_t& bits, FieldReadContext& ctx) {
    constexpr std::string_view what = "a number or a name of this enumeration";
    if (j.is_string()) {
        if (byName(j.get_ref<const std::string&>(), bits)) return true;
        return ExpectedValue(ctx, what, j);
    }
    if (!j.is_number()) return ExpectedValue(ctx, what, j);
    // Only the range is checked here, so a number that matches no enumerator is accepted.
    return ReadWholeNumber(j, lo, hi, bits, ctx);
}

bool ReadRefPath(const nlohmann::json& j, std::string& path, FieldReadContext& ctx) {
    if (j.is_null()) {
        path.clear();
        return true;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0)
        return ExpectedValue(ctx, "\"@path\" or null", j);
    path = j.get<std::string>();
    return true;
}

bool ReadArray(const nlohmann::json& j, void* target, ArrayResize resize, ArrayElementReader element,
               FieldReadContext& ctx) {
    if (!j.is_array()) return ExpectedValue(ctx, "an array", j);
    // Must come before the elements are read: a Ref element defers an assignment to its own
    // address, which a later resize could move.
    resize(target, j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        SubPlaceContext sub(ctx, IndexPlace(i));
        // element stands left of && so that it still runs after a failure and each bad element
        // gets its report.
        ok = element(target, i, j[i], sub) && ok;
    }
    return ok;
}

bool ReadObject(const nlohmann::json& j, void* target, ObjectMemberReader member, FieldReadContext& ctx) {
    if (!j.is_object()) return ExpectedValue(ctx, "an object", j);
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        SubPlaceContext sub(ctx, "." + key);
        if (const std::optional<bool> read = member(target, key, value, sub))
            ok = *read && ok;
        else
            sub.Error("unknown field");
    }
    return ok;
}

namespace {
const char* const kXyz[] = {"x", "y", "z"};
const char* const kRgba[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<Vec2>::Read(const nlohmann::json& j, Vec2& v, FieldReadContext& ctx) {
    // Seeded with the current value, so the object form may name just some members: {"y": 2} on
    // (1, 5) gives (1, 2).
    float f[2] = {v.x, v.y};
    if (!ReadNumbers(j, f, kXyz, 2, "[x, y] or {\"x\", \"y\"}", ctx)) return false;
    v = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::Read(const nlohmann::json& j, Vec3& v, FieldReadContext& ctx) {
    float f[3] = {v.x, v.y, v.z};
    if (!ReadNumbers(j, f, kXyz, 3, "[x, y, z] or {\"x\", \"y\", \"z\"}", ctx)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& v, FieldReadContext& ctx) {
    // Starts from zero because v holds a quaternion, not angles: {"y": 90} means pitch 0, yaw 90,
    // roll 0 whatever the rotation was.
    float f[3] = {0, 0, 0};
    if (!ReadNumbers(j, f, kXyz, 3, "Euler degrees [pitch, yaw, roll]", ctx)) return false;
    v = Quat::Euler(f[0], f[1], f[2]);
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, FieldReadContext& ctx) {
    constexpr std::string_view what = "[r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ExpectedValue(ctx, what, j);
        float c[4] = {0, 0, 0, 1};
        // Each pass takes two digits after the '#'. "#FF8000" gives 255/255 = 1, 128/255 = about
        // 0.5 and 0, with alpha left at 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return ExpectedValue(ctx, what, j);
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return true;
    }
    // Alpha starts at 1, not at v.a, so leaving it out means opaque, while r, g or b missing from
    // an object keep their old values.
    float c[4] = {v.r, v.g, v.b, 1};
    bool ok = j.is_array() && j.size() == 3 ? ReadNumbers(j, c, kRgba, 3, what, ctx)
                                            : ReadNumbers(j, c, kRgba, 4, what, ctx);
    if (!ok) return false;
    for (float x : c)
        if (!(x >= 0 && x <= 1)) return ExpectedValue(ctx, what, j);
    v = {c[0], c[1], c[2], c[3]};
    return true;
}

bool FieldCodec<Rect>::Read(const nlohmann::json& j, Rect& v, FieldReadContext& ctx) {
    float f[4] = {v.x, v.y, v.width, v.height};
    if (!ReadNumbers(j, f, kRect, 4, "[x, y, width, height]", ctx)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

namespace {
struct PendingBase {
    std::type_index derived;
    std::type_index base;
};
std::vector<PendingBase>& PendingBases() {
    static std::vector<PendingBase> pending;
    return pending;
}
}  // namespace

// Registering the same type again returns silently, but a second type with a taken name is an
// error. Both exits come before the pending list is touched, so a rejected type leaves no entry
// there.
void RegisterComponentTypeOnce(ComponentType type, std::optional<std::type_index> base) {
    if (ComponentRegistry::Find(type.type)) return;
    if (ComponentRegistry::Find(type.name)) {
        Log::Error("ComponentRegistry: two component types are named '{}'; the second is not registered",
                   type.name);
        return;
    }
    if (base) {
        if (const ComponentType* b = ComponentRegistry::Find(*base))
            type.base = b;
        else
            PendingBases().push_back({type.type, *base});
    }
    // Derived types store the address of added as their base, so the registry must keep entries in
    // place as it grows.
    ComponentType& added = ComponentRegistry::Register(std::move(type));
    // Derived types registered before this one get their base now.
    auto& pending = PendingBases();
    // If B derives from A but registers first, the pair (B, A) waits here until A arrives; B's
    // base is then set and the pair erased. The scan continues after a match, as several types may
    // share one base.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->base == added.type) {
            if (const ComponentType* d = ComponentRegistry::Find(it->derived))
                const_cast<ComponentType*>(d)->base = &added;
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

Component* AddComponentByName(Entity& obj, std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        Log::Error("AddComponent: no component type named '{}' (on '{}')", typeName, obj.name);
        return nullptr;
    }
    // create stays empty for types that are abstract or lack a default constructor.
    if (!type->create) {
        Log::Error("AddComponent: '{}' cannot be created on its own (on '{}')", typeName, obj.name);
        return nullptr;
    }
    return obj.Attach(type->create());
}

}  // namespace engine
