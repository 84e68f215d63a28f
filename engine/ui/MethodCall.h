#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/Reflect.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ComponentMethods.h"

namespace engine {

// One entry of a click list (or any other event list): either a C++ callable, or a call by name of a
// method that a component type declared with DESKRAID_METHOD. From content an entry reads
//
//     {"target": "@Panel/Page0", "method": "ShowIntro", "parameter": 1}
//
// with the optional "component" naming the component type on the target (else the first component on
// it that has the method) and the optional "oneShot" (removed from its list after its first call). An
// unknown method is logged once per delegate, naming the object's path, and then does nothing.
//
// Lists are plain vectors. Execute(list) is safe while the list changes under it: entries added during
// the run wait for the next run, entries removed during it are not called.
class MethodCall {
public:
    using Callback = std::function<void()>;

    MethodCall() = default;
    MethodCall(Callback fn);  // NOLINT: lists of lambdas read better without the type
    MethodCall(Component* target, std::string method, MethodArgument parameter = {});
    // A text parameter (without this a literal would turn into a bool).
    MethodCall(Component* target, std::string method, const char* parameter)
        : MethodCall(target, std::move(method), MethodArgument(std::string(parameter ? parameter : ""))) {}

    // Content fields.
    Ref<Entity> target;
    std::string component;
    std::string method;
    MethodArgument parameter;
    bool oneShot = false;

    Callback callback;
    Ref<Component> targetComponent;  // set when bound from code to a component

    // A callable, or a name with a live target.
    bool isValid() const;
    // Runs it; false when it could not (no target, unknown method).
    bool Execute();
    int id() const { return id_; }

    // Adds and returns the entry's id (0 for an empty callable, which is not added). A call by name that
    // is in the list already is not added twice.
    static int Add(std::vector<MethodCall>& list, Callback fn, bool oneShot = false);
    static int Add(std::vector<MethodCall>& list, MethodCall d);
    // Replaces the whole list with one entry.
    static int Set(std::vector<MethodCall>& list, Callback fn);
    static int Set(std::vector<MethodCall>& list, MethodCall d);
    static bool Remove(std::vector<MethodCall>& list, int id);
    static bool Remove(std::vector<MethodCall>& list, const Component* target, std::string_view method);
    static void Execute(std::vector<MethodCall>& list);
    static bool IsValid(const std::vector<MethodCall>& list);

    // An object's path from its scene root, for log lines.
    static std::string PathOf(const Entity* g);

private:
    bool SameCall(const MethodCall& o) const;
    int id_ = 0;
    bool warned_ = false;
};

template <>
struct FieldCodec<MethodArgument> {
    static bool Read(const nlohmann::json& j, MethodArgument& v, FieldReadContext& ctx);
};

DESKRAID_STRUCT(MethodCall, DESKRAID_FIELD(target), DESKRAID_FIELD(component), DESKRAID_FIELD(method),
                DESKRAID_FIELD(parameter), DESKRAID_FIELD(oneShot))

}  // namespace engine
