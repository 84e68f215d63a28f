/*
 * Runs the entries of event lists, where an entry is either a callable or a method looked up by
 * name on a target object. Adding an entry gives it an id from one shared counter, and running a
 * list numbers the entries that still lack one, then finds and calls a copy of each by id. A call
 * by name picks its component when it runs, not when it is added. The JSON reader turns a content
 * value into the call's parameter.
 */
#include "engine/ui/MethodCall.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by every list; it starts at 1 because id 0 means "not added" or "not numbered yet".
int nextId = 1;
}

MethodCall::MethodCall(Callback fn) : callback(std::move(fn)) {}

MethodCall::MethodCall(Component* t, std::string m, MethodArgument p)
    : target(t ? t->entity() : nullptr), method(std::move(m)), parameter(std::move(p)), targetComponent(t) {}

bool MethodCall::isValid() const {
    return callback ? true : (!method.empty() && target);
}

bool MethodCall::Execute() {
    if (callback) {
        // A copy: the callable may clear the list that holds this entry.
        Callback fn = callback;
        fn();
        return true;
    }
    if (method.empty()) return false;
    Entity* g = target.Get();
    if (!g) return false;
    Component* c = targetComponent.Get();
    // A component bound from code is used as it is; with none bound, or when the reference yields
    // null, the target's components are searched in order.
    if (!c) {
        for (auto& comp : g->components()) {
            if (!component.empty()) {
                const ComponentType* type = ComponentRegistry::Find(*comp);
                bool named = false;
                // Climbs from the component's own type through its bases, so naming a base type
                // also matches components derived from it.
                for (; type && !named; type = type->base) named = type->name == component;
                if (!named) continue;
            }
            if (ComponentMethods::Has(*comp, method)) {
                c = comp.get();
                break;
            }
        }
    }
    if (c && ComponentMethods::Invoke(*c, method, parameter)) return true;
    if (!warned_) {
        warned_ = true;
        Log::Error("{}: no method '{}'{}{} to call, or its parameter does not fit", PathOf(g), method,
                   component.empty() ? "" : " on component ", component);
    }
    return false;
}

int MethodCall::Add(std::vector<MethodCall>& list, Callback fn, bool oneShot) {
    if (!fn) return 0;
    MethodCall d(std::move(fn));
    d.oneShot = oneShot;
    return Add(list, std::move(d));
}

bool MethodCall::SameCall(const MethodCall& o) const {
    // Two std::function objects cannot be compared, so adding the same callable twice gives two
    // entries.
    if (callback || o.callback) return false;
    return target.SameAs(o.target) && targetComponent.SameAs(o.targetComponent) && method == o.method &&
           component == o.component && parameter == o.parameter;
}

int MethodCall::Add(std::vector<MethodCall>& list, MethodCall d) {
    if (!d.callback && d.method.empty()) return 0;
    // An equal call keeps its place in the list and its id is returned; an entry from content that
    // has none yet gets one here.
    for (MethodCall& e : list)
        if (e.SameCall(d)) return e.id_ ? e.id_ : (e.id_ = nextId++);
    d.id_ = nextId++;
    list.push_back(std::move(d));
    return list.back().id_;
}

int MethodCall::Set(std::vector<MethodCall>& list, Callback fn) {
    // The list is cleared before Add can refuse the entry, so an empty callable leaves an empty
    // list and returns 0.
    list.clear();
    return Add(list, std::move(fn));
}

int MethodCall::Set(std::vector<MethodCall>& list, MethodCall d) {
    list.clear();
    return Add(list, std::move(d));
}

bool MethodCall::Remove(std::vector<MethodCall>& list, int id) {
    // Entries from content that have not run yet all hold id 0, so erasing by 0 would remove every
    // one of them.
    if (id == 0) return false;
    return std::erase_if(list, [id](const MethodCall& e) { return e.id_ == id; }) > 0;
}

bool MethodCall::Remove(std::vector<MethodCall>& list, const Component* t, std::string_view m) {
    return std::erase_if(list, [&](const MethodCall& e) {
               if (e.callback || e.method != m) return false;
               // An entry bound to a component must match that very component; one that holds just
               // a target matches any component of that object. The parameter is not compared, so
               // one call can remove several entries.
               if (e.targetComponent) return e.targetComponent.Get() == t;
               return t && e.target.Get() == t->entity();
           }) > 0;
}

void MethodCall::Execute(std::vector<MethodCall>& list) {
    // Entries from content have no id until now; give them one so the walk below can find them again.
    for (MethodCall& e : list)
        if (e.id_ == 0) e.id_ = nextId++;
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const MethodCall& e : list) ids.push_back(e.id_);
    // Walk by id: handlers may add to, remove from or clear the list while it runs.
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const MethodCall& e) { return e.id_ == id; });
        if (it == list.end()) continue;
        MethodCall copy = *it;
        // Erased before the call, so a handler that runs the same list again does not fire this
        // entry twice.
        if (copy.oneShot) list.erase(it);
        copy.Execute();
        // The warning flag was set on the copy, so it is carried back to the entry; the handler
        // may have shifted the list, hence the second search.
        if (!copy.oneShot && copy.warned_) {
            auto again =
                std::find_if(list.begin(), list.end(), [id](const MethodCall& e) { return e.id_ == id; });
            if (again != list.end()) again->warned_ = true;
        }
    }
}

bool MethodCall::IsValid(const std::vector<MethodCall>& list) {
    return std::any_of(list.begin(), list.end(), [](const MethodCall& e) { return e.isValid(); });
}

std::string MethodCall::PathOf(const Entity* g) {
    if (!g) return "(no object)";
    std::string path = g->name;
    for (Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->entity()->name + "/" + path;
    return path;
}

bool FieldCodec<MethodArgument>::Read(const nlohmann::json& j, MethodArgument& v, FieldReadContext& ctx) {
    if (j.is_null()) {
        v = std::monostate{};
    } else if (j.is_boolean()) {
        v = j.get<bool>();
    } else if (j.is_number_unsigned()) {
        // Unsigned is tested first because is_number_integer is also true for unsigned values.
        // With a 32-bit int, 3000000000 is refused here instead of wrapping to a negative number,
        // and v keeps its old value.
        if (!std::in_range<int>(j.get<std::uint64_t>()))
            return ExpectedValue(ctx, "a whole number in range", j);
        v = static_cast<int>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        if (!std::in_range<int>(j.get<std::int64_t>()))
            return ExpectedValue(ctx, "a whole number in range", j);
        v = static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number_float()) {
        v = static_cast<float>(j.get<double>());
    } else if (j.is_string()) {
        v = j.get<std::string>();
    } else {
        return ExpectedValue(ctx, "null, true/false, a number or a string", j);
    }
    return true;
}

}  // namespace engine
