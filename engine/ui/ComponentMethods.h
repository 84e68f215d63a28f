#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/scene/Component.h"

namespace engine {

// The optional argument a named call carries from content: none, a bool, an int, a float or a string.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

// Methods of component types that content may call by name (click lists, tween ends). Declare them
// next to the class, in its .cpp at namespace scope:
//
//     DESKRAID_METHOD(UIIntro, ShowIntro)    // void ShowIntro(int)
//     DESKRAID_METHOD(UIIntro, CloseIntro)   // void CloseIntro()
//
// The .cpp is linked whenever its DESKRAID_COMPONENT is registered, so the declarations always run.
// A method takes no argument or one bool, int, float or string; an int argument also accepts a float
// parameter (truncated) and the other way round. An overloaded method is named through
// ComponentMethods::Add with a cast or a lambda taking (Type&, Arg).
class ComponentMethods {
public:
    // Calls `c`'s method `name` with `arg`; false when no type of c (or of its bases) declares it or the
    // argument does not fit.
    static bool Invoke(Component& c, std::string_view name, const MethodArgument& arg);
    static bool Has(const Component& c, std::string_view name);

    using Invoker = std::function<bool(Component&, const MethodArgument&)>;
    using Matcher = bool (*)(const Component&);
    static bool Register(std::string name, const std::type_info& type, Matcher matches, Invoker call);

    template <class T, class F>
    static bool Add(std::string name, F fn) {
        static_assert(std::is_base_of_v<Component, T>);
        Matcher m = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return Register(std::move(name), typeid(T), m, [fn](Component& c, const MethodArgument& a) {
            return CallWith<T>(fn, static_cast<T&>(c), a);
        });
    }

private:
    template <class A>
    static bool Convert(const MethodArgument& a, A& out) {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, int>) {
            if (auto* i = std::get_if<int>(&a)) return out = *i, true;
            if (auto* f = std::get_if<float>(&a)) return out = static_cast<int>(*f), true;
        } else if constexpr (std::is_same_v<D, float>) {
            if (auto* f = std::get_if<float>(&a)) return out = *f, true;
            if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
        } else if constexpr (std::is_same_v<D, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
        } else if constexpr (std::is_same_v<D, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
        }
        return false;
    }

    template <class T, class R, class C>
    static bool CallWith(R (C::*fn)(), T& t, const MethodArgument&) {
        (t.*fn)();
        return true;
    }
    template <class T, class R, class C, class A>
    static bool CallWith(R (C::*fn)(A), T& t, const MethodArgument& a) {
        std::remove_cvref_t<A> v{};
        if (!Convert(a, v)) return false;
        (t.*fn)(v);
        return true;
    }
    template <class T, class F>
    requires std::is_invocable_v<F, T&>
    static bool CallWith(const F& fn, T& t, const MethodArgument&) {
        fn(t);
        return true;
    }
    template <class T, class F>
    requires(!std::is_invocable_v<F, T&>) &&
        (!std::is_member_function_pointer_v<F>)static bool CallWith(const F& fn, T& t,
                                                                    const MethodArgument& a) {
        // The lambda's second parameter type decides the conversion.
        return CallLambda(fn, t, a, &F::operator());
    }
    template <class T, class F, class L, class R, class A>
    static bool CallLambda(const F& fn, T& t, const MethodArgument& a, R (L::*)(T&, A) const) {
        std::remove_cvref_t<A> v{};
        if (!Convert(a, v)) return false;
        fn(t, v);
        return true;
    }
};

}  // namespace engine

#define DESKRAID_METHOD_JOIN2(a, b) a##b
#define DESKRAID_METHOD_JOIN(a, b) DESKRAID_METHOD_JOIN2(a, b)
#define DESKRAID_METHOD(Type, Name)                                                                     \
    [[maybe_unused]] static const bool DESKRAID_METHOD_JOIN(deskraidMethod_##Type##_##Name, __LINE__) = \
        ::engine::ComponentMethods::Add<Type>(#Name, &Type::Name)
