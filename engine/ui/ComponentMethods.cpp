/*
 * Lets a component's method be called by name at run time. Register fills a shared table of
 * entries per name, one for each type, and Invoke and Has both search it through Lookup. An
 * unknown name gives false.
 */
#include "engine/ui/ComponentMethods.h"

#include <map>
#include <typeindex>
#include <vector>

namespace engine {

namespace {

struct Entry {
    std::type_index type;
    ComponentMethods::Matcher matches;
    ComponentMethods::Invoker call;
};

// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

// The entry for c's own type wins over one for a base, so a hiding method in a derived type is the one
// content reaches.
const Entry* Lookup(const Component& c, std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    const Entry* found = nullptr;
    for (const Entry& e : it->second) {
        if (e.type == std::type_index(typeid(c))) return &e;
        // The first matching base is only remembered, since an exact match may still follow.
        if (!found && e.matches(c)) found = &e;
    }
    return found;
}

}  // namespace

bool ComponentMethods::Invoke(Component& c, std::string_view name, const MethodArgument& arg) {
    const Entry* e = Lookup(c, name);
    return e && e->call(c, arg);
}

bool ComponentMethods::Has(const Component& c, std::string_view name) {
    return Lookup(c, name) != nullptr;
}

bool ComponentMethods::Register(std::string name, const std::type_info& type, Matcher matches, Invoker call) {
    auto& list = Table()[std::move(name)];
    for (Entry& e : list)
        if (e.type == std::type_index(type)) {
            // Registering the same name and type again replaces the call and adds no second entry.
            e.call = std::move(call);
            return true;
        }
    list.push_back({std::type_index(type), matches, std::move(call)});
    return true;
}

}  // namespace engine
