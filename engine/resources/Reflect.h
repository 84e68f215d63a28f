#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

// Declaring which fields of a component content may set, once, next to the class:
//
//     // DeskSlot.cpp, inside the class's namespace
//     DESKRAID_COMPONENT(DeskSlot, engine::Component,
//                        DESKRAID_FIELD(deskType), DESKRAID_FIELD(npcType), DESKRAID_FIELD(seat))
//
//     // the module's registration function, also inside that namespace
//     void RegisterGameComponents() { DESKRAID_REGISTER(DeskSlot); DESKRAID_REGISTER(NpcSlot); }
//
// A type that only content names is referenced by no code, so a static registrar object in its .cpp
// would be dropped when the library is linked. Registration is therefore an explicit call:
// DESKRAID_COMPONENT defines `DeskraidRegister_<Type>()` and DESKRAID_REGISTER declares and calls it,
// so a forgotten DESKRAID_COMPONENT is a link error, not a prefab that silently misses a component.
// Registering twice is harmless. The content name of a type is its unqualified class name. The base may
// be any registered component type (its fields are readable too) or engine::Component; abstract types
// register for their fields but cannot be added by name.
//
// Field values are read by FieldCodec<T>; there are codecs for bool, the integer and floating types,
// std::string, Vec2, Vec3 ([x,y,z] or {"x":..}), Quat (Euler degrees), Color ([r,g,b(,a)] in 0..1 or
// "#RRGGBB(AA)"), Rect ([x,y,w,h]), enums (integers, or names through EnumNames<E>/EnumFromName<E>),
// Ref<T> ("@path" from the copy's root, "@" for the root itself, or null), std::vector of any of these
// and plain structs declared with DESKRAID_STRUCT(Type, DESKRAID_FIELD(a), ...) in Type's namespace.
// Specialise FieldCodec<T> for anything else. A codec that meets a bad value reports it through the
// context and leaves the value as it was. Fields are public members; DESKRAID_FIELD_AS("name", member)
// gives a member a different content name.
//
// The header sees JSON only as a forward declaration, because it reaches most of the code: every codec
// here reads its value out of line (Reflect.cpp), and the templates hand arrays, objects, numbers and
// enumerations to those functions. A file that specialises FieldCodec with a body of its own, or that
// handles JSON itself, includes <nlohmann/json.hpp>.
namespace engine {

template <class T>
inline constexpr bool kDependentFalse = false;

// Short text of a value for error messages.
std::string JsonSnippet(const nlohmann::json& value);

// "[3]": the place of an element. Out of line because GCC 12 sees a false overlap (-Wrestrict) in
// "[" + std::to_string(i) once it is inlined into every codec at -O3.
std::string IndexPlace(size_t index);

// Reports "expected <what>, got <value>" and returns false.
bool ExpectedValue(FieldReadContext& ctx, std::string_view what, const nlohmann::json& got);

// Forwards to a parent context, naming a place inside the field ("[3]", ".length").
class SubPlaceContext final : public FieldReadContext {
public:
    SubPlaceContext(FieldReadContext& parent, std::string sub) : parent_(parent), sub_(std::move(sub)) {}
    void DeferRef(std::string path, std::function<void(Entity*)> assign) override {
        parent_.DeferRef(std::move(path), std::move(assign));
    }
    // A message that starts with '[' or '.' names a deeper place and joins without a separator.
    void Error(std::string message) override;

private:
    FieldReadContext& parent_;
    std::string sub_;
};

// Called from a DeferRef callback when the object found lacks the referenced component; the loader
// reports it with the file and the place of the reference.
void ReportRefTargetMissing(std::string_view what);

// ---- enumerations by name

// Specialise with `static std::optional<E> FromName(std::string_view)` (a constrained partial
// specialisation can cover a whole family of enumerations), or specialise EnumFromName<E> itself.
// Either must be visible where the component using the enumeration is declared with DESKRAID_COMPONENT.
template <class E>
struct EnumNames {};

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    if constexpr (requires {
                      { EnumNames<E>::FromName(name) } -> std::convertible_to<std::optional<E>>;
                  })
        return EnumNames<E>::FromName(name);
    else
        return std::nullopt;
}

// ---- codecs

template <class T>
struct FieldCodec {
    static_assert(kDependentFalse<T>,
                  "no FieldCodec for this field type: specialise engine::FieldCodec<T> or declare the "
                  "struct with DESKRAID_STRUCT in its namespace");
};

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& v, FieldReadContext& ctx);
};

// A whole number within [lo, hi], as the bits of its 64-bit two's complement form (any integer type
// converts back from them exactly). 3.0 counts as whole: tools that write every number as a double
// should not break content.
bool ReadWholeNumber(const nlohmann::json& j, std::int64_t lo, std::uint64_t hi, std::uint64_t& bits,
                     FieldReadContext& ctx);

template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

template <WholeNumber T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& v, FieldReadContext& ctx) {
        std::uint64_t bits = 0;
        if (!ReadWholeNumber(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                             static_cast<std::uint64_t>(std::numeric_limits<T>::max()), bits, ctx))
            return false;
        v = static_cast<T>(bits);
        return true;
    }
};

// Whether a JSON number survives the trip to float (beyond its range the conversion is undefined).
bool FitsFloat(const nlohmann::json& j);

// Any number; with `single`, only one that fits a float.
bool ReadNumber(const nlohmann::json& j, bool single, double& v, FieldReadContext& ctx);

template <std::floating_point T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& v, FieldReadContext& ctx) {
        double d = 0;
        if (!ReadNumber(j, std::is_same_v<T, float>, d, ctx)) return false;
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& v, FieldReadContext& ctx);
};

// Reads n numbers given as an array of exactly n or as an object keyed by `names` (missing keys keep
// the values in `out`). Returns false after reporting.
bool ReadNumbers(const nlohmann::json& j, float* out, const char* const* names, int n, std::string_view what,
                 FieldReadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& v, FieldReadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& v, FieldReadContext& ctx);
};
// Euler angles in degrees: [pitch, yaw, roll] or {"x":..,"y":..,"z":..}.
template <>
struct FieldCodec<Quat> {
    static bool Read(const nlohmann::json& j, Quat& v, FieldReadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& v, FieldReadContext& ctx);
};
template <>
struct FieldCodec<Rect> {
    static bool Read(const nlohmann::json& j, Rect& v, FieldReadContext& ctx);
};

template <class E>
concept Enumeration = std::is_enum_v<E>;

// An enumeration's value by name (through `byName`) or as a whole number within [lo, hi], as bits the
// way ReadWholeNumber gives them.
using EnumByName = bool (*)(std::string_view name, std::uint64_t& bits);
bool ReadEnumeration(const nlohmann::json& j, std::int64_t lo, std::uint64_t hi, EnumByName byName,
                     std::uint64_t& bits, FieldReadContext& ctx);

template <Enumeration E>
struct FieldCodec<E> {
    static bool Read(const nlohmann::json& j, E& v, FieldReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        static_assert(WholeNumber<U>, "an enumeration field needs a whole-number underlying type");
        const EnumByName byName = [](std::string_view name, std::uint64_t& bits) {
            const std::optional<E> e = EnumFromName<E>(name);
            if (e) bits = static_cast<std::uint64_t>(static_cast<U>(*e));
            return e.has_value();
        };
        std::uint64_t bits = 0;
        if (!ReadEnumeration(j, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                             static_cast<std::uint64_t>(std::numeric_limits<U>::max()), byName, bits, ctx))
            return false;
        v = static_cast<E>(static_cast<U>(bits));
        return true;
    }
};

template <class T>
T* RefTargetOf(Entity* g) {
    if (!g) return nullptr;
    if constexpr (std::is_same_v<T, Entity>) {
        return g;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return g->transform();
    } else {
        static_assert(std::is_base_of_v<Component, T>, "a Ref field holds an Entity or a component");
        T* c = g->GetComponent<T>();
        if (!c) {
            const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(T)));
            ReportRefTargetMissing(type ? type->name : std::string("component of the field's type"));
        }
        return c;
    }
}

// The path of a reference ("@a/b", "@"), or empty for null; false after reporting anything else.
bool ReadRefPath(const nlohmann::json& j, std::string& path, FieldReadContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& v, FieldReadContext& ctx) {
        std::string path;
        if (!ReadRefPath(j, path, ctx)) return false;
        v = nullptr;
        if (path.empty()) return true;
        Ref<T>* field = &v;
        ctx.DeferRef(std::move(path), [field](Entity* g) { *field = RefTargetOf<T>(g); });
        return true;
    }
};

// Reads an array: `resize(target, n)` once, then `element(target, i, value, ctx)` for each element with
// its place ("[3]") in messages. False after reporting a value that is no array or a bad element.
using ArrayResize = void (*)(void* target, size_t count);
using ArrayElementReader = bool (*)(void* target, size_t index, const nlohmann::json& value,
                                    FieldReadContext& ctx);
bool ReadArray(const nlohmann::json& j, void* target, ArrayResize resize, ArrayElementReader element,
               FieldReadContext& ctx);

template <class X, class A>
struct FieldCodec<std::vector<X, A>> {
    static bool Read(const nlohmann::json& j, std::vector<X, A>& v, FieldReadContext& ctx) {
        using Vector = std::vector<X, A>;
        // Sized first so that references read into elements keep their addresses.
        const ArrayResize resize = [](void* t, size_t n) {
            auto& vec = *static_cast<Vector*>(t);
            vec.clear();
            vec.resize(n);
        };
        const ArrayElementReader element = [](void* t, size_t i, const nlohmann::json& value,
                                              FieldReadContext& sub) {
            auto& vec = *static_cast<Vector*>(t);
            if constexpr (std::is_same_v<X, bool>) {
                bool b = false;
                const bool ok = FieldCodec<bool>::Read(value, b, sub);
                vec[i] = b;
                return ok;
            } else {
                return FieldCodec<X>::Read(value, vec[i], sub);
            }
        };
        return ReadArray(j, &v, resize, element, ctx);
    }
};

// ---- remapping references when a live object is copied

template <class M>
struct FieldRemap {
    static bool Needed() { return false; }
    static void Apply(M&, const RefRemap&) {}
};

template <class T>
struct FieldRemap<Ref<T>> {
    static bool Needed() { return true; }
    static void Apply(Ref<T>& r, const RefRemap& remap) {
        if (T* p = r.Get()) r = dynamic_cast<T*>(remap(p));
    }
};

template <class X, class A>
struct FieldRemap<std::vector<X, A>> {
    static bool Needed() { return FieldRemap<X>::Needed(); }
    static void Apply(std::vector<X, A>& v, const RefRemap& remap) {
        if constexpr (!std::is_same_v<X, bool>)
            for (auto& x : v) FieldRemap<X>::Apply(x, remap);
    }
};

// ---- field declarations

template <class C, class M>
struct MemberField {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr MemberField<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

// A field whose every number must lie within [-limit, limit]: a size of 1e30 would otherwise reach the
// renderer and make the object vanish. A value beyond it is reported and the field keeps its value.
template <class C, class M>
struct BoundedField {
    const char* name;
    M C::*member;
    float limit;
};

template <class C, class M>
constexpr BoundedField<C, M> FieldWithin(const char* name, M C::*member, float limit) {
    return {name, member, limit};
}

inline bool WithinLimit(float v, float limit) {
    return std::fabs(v) <= limit;
}
inline bool WithinLimit(const Vec3& v, float limit) {
    return WithinLimit(v.x, limit) && WithinLimit(v.y, limit) && WithinLimit(v.z, limit);
}
void ReportBeyondLimit(FieldReadContext& ctx, float limit, const nlohmann::json& got);

template <class S>
struct StructField {
    std::string name;
    std::function<bool(S&, const nlohmann::json&, FieldReadContext&)> read;
    std::function<void(S&, const RefRemap&)> remap;  // only for members holding Refs
};

template <class S>
struct StructFields {
    std::vector<StructField<S>> fields;
    bool hasRefs = false;

    const StructField<S>* Find(std::string_view name) const {
        for (auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

template <class S, class C, class M>
StructField<S> MakeStructField(const MemberField<C, M>& f) {
    static_assert(std::is_base_of_v<C, S> || std::is_same_v<C, S>);
    StructField<S> out;
    out.name = f.name;
    auto m = f.member;
    out.read = [m](S& s, const nlohmann::json& j, FieldReadContext& ctx) {
        return FieldCodec<M>::Read(j, s.*m, ctx);
    };
    if (FieldRemap<M>::Needed()) out.remap = [m](S& s, const RefRemap& r) { FieldRemap<M>::Apply(s.*m, r); };
    return out;
}

template <class S, class... F>
StructFields<S> MakeStructFields(const F&... f) {
    StructFields<S> out;
    (out.fields.push_back(MakeStructField<S>(f)), ...);
    for (auto& x : out.fields) out.hasRefs = out.hasRefs || static_cast<bool>(x.remap);
    return out;
}

template <class S>
concept ReflectedStruct = requires(const S* p) {
    { DeskraidStructFields(p) } -> std::same_as<const StructFields<S>&>;
};

// Reads an object member by member: `member(target, key, value, ctx)` with the member's place
// (".key") in messages; it returns nullopt for a key it does not know, which is reported and does not
// fail the read. False after reporting a value that is no object or a bad member.
using ObjectMemberReader = std::optional<bool> (*)(void* target, std::string_view key,
                                                   const nlohmann::json& value, FieldReadContext& ctx);
bool ReadObject(const nlohmann::json& j, void* target, ObjectMemberReader member, FieldReadContext& ctx);

template <ReflectedStruct S>
struct FieldCodec<S> {
    static bool Read(const nlohmann::json& j, S& v, FieldReadContext& ctx) {
        const ObjectMemberReader member = [](void* t, std::string_view key, const nlohmann::json& value,
                                             FieldReadContext& sub) -> std::optional<bool> {
            const StructField<S>* f = DeskraidStructFields(static_cast<const S*>(nullptr)).Find(key);
            if (!f) return std::nullopt;
            return f->read(*static_cast<S*>(t), value, sub);
        };
        return ReadObject(j, &v, member, ctx);
    }
};

template <ReflectedStruct S>
struct FieldRemap<S> {
    static bool Needed() { return DeskraidStructFields(static_cast<const S*>(nullptr)).hasRefs; }
    static void Apply(S& s, const RefRemap& remap) {
        for (auto& f : DeskraidStructFields(static_cast<const S*>(nullptr)).fields)
            if (f.remap) f.remap(s, remap);
    }
};

// ---- component registration

template <class T, class C, class M>
FieldInfo MakeFieldInfo(const MemberField<C, M>& f) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo out;
    out.name = f.name;
    auto m = f.member;
    out.read = [m](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
        FieldCodec<M>::Read(j, static_cast<T&>(c).*m, ctx);
    };
    if (FieldRemap<M>::Needed())
        out.remap = [m](Component& c, const RefRemap& r) { FieldRemap<M>::Apply(static_cast<T&>(c).*m, r); };
    return out;
}

template <class T, class C, class M>
FieldInfo MakeFieldInfo(const BoundedField<C, M>& f) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo out;
    out.name = f.name;
    auto m = f.member;
    const float limit = f.limit;
    out.read = [m, limit](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
        M value = static_cast<T&>(c).*m;
        if (!FieldCodec<M>::Read(j, value, ctx)) return;
        if (!WithinLimit(value, limit)) return ReportBeyondLimit(ctx, limit, j);
        static_cast<T&>(c).*m = value;
    };
    return out;
}

// Adds the type unless it is known already; links it to its registered base whatever the order.
void RegisterComponentTypeOnce(ComponentType type, std::optional<std::type_index> base);

template <class T, class Base, class... F>
void RegisterComponentType(const char* name, const F&... fields) {
    static_assert(std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, T>);
    static_assert(!std::is_same_v<T, Transform>, "the Transform is given by a prefab's \"transform\" block");
    if (ComponentRegistry::Find(std::type_index(typeid(T)))) return;
    ComponentType type{name, std::type_index(typeid(T)), nullptr, nullptr, {}, nullptr};
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        type.create = [] { return std::unique_ptr<Component>(Component::Make<T>()); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
        type.clone = [](const Component& c) {
            return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
        };
    (type.fields.push_back(MakeFieldInfo<T>(fields)), ...);
    std::optional<std::type_index> base;
    if constexpr (!std::is_same_v<Base, Component>) base = std::type_index(typeid(Base));
    RegisterComponentTypeOnce(std::move(type), base);
}

// Adds a component of a registered type by its content name; null (and an error) when the name is
// unknown or the type cannot be created.
Component* AddComponentByName(Entity& obj, std::string_view typeName);

}  // namespace engine

// clang-format off
#define DESKRAID_FIELD(member) ::engine::Field(#member, &DeskraidSelf::member)
#define DESKRAID_FIELD_AS(name, member) ::engine::Field(name, &DeskraidSelf::member)
#define DESKRAID_FIELD_WITHIN(member, limit) ::engine::FieldWithin(#member, &DeskraidSelf::member, limit)

#define DESKRAID_COMPONENT(Type, Base, ...)                                                 \
    void DeskraidRegister_##Type();                                                         \
    void DeskraidRegister_##Type() {                                                        \
        using DeskraidSelf [[maybe_unused]] = Type;                                         \
        ::engine::RegisterComponentType<Type, Base>(#Type __VA_OPT__(, ) __VA_ARGS__);      \
    }

#define DESKRAID_STRUCT(Type, ...)                                                          \
    inline const ::engine::StructFields<Type>& DeskraidStructFields(const Type*) {          \
        using DeskraidSelf [[maybe_unused]] = Type;                                         \
        static const ::engine::StructFields<Type> fields =                                  \
            ::engine::MakeStructFields<Type>(__VA_ARGS__);                                  \
        return fields;                                                                      \
    }

#define DESKRAID_REGISTER(Type)                                                             \
    do {                                                                                    \
        void DeskraidRegister_##Type();                                                     \
        DeskraidRegister_##Type();                                                          \
    } while (false)
// clang-format on
