/*
 * Collects the references and errors met while a prefab's fields are read. A codec defers a
 * reference with the place it was read at; when the copy is whole, ResolveRefs looks each path up
 * and calls its callback. During that call the file-level current names the reference, which lets
 * ReportRefTargetMissing report the right place without being passed a context.
 */
#include "engine/resources/PrefabReadContext.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
// The reference being handed out, so that a callback can say what it did not find there.
struct Resolving {
    PrefabReadContext* ctx = nullptr;
    const PrefabReadContext::PendingRef* ref = nullptr;
};
Resolving current;
}  // namespace

void PrefabReadContext::DeferRef(std::string path, std::function<void(Entity*)> assign) {
    pending_.push_back({std::move(path), std::string(place_), std::move(assign)});
}

void PrefabReadContext::ErrorAt(const std::string& place, const std::string& message) {
    // Counts each fault, even one whose text Report has logged before.
    ++errors_;
    std::string text = prefab_.displayName() + ": ";
    if (place.empty())
        text += message;
    else if (!message.empty() && (message[0] == '[' || message[0] == '.'))
        text += place + message;
    else
        text += place + ": " + message;
    prefab_.Report(text);
}

void PrefabReadContext::ResolveRefs(const std::function<Entity*(std::string_view)>& find) {
    std::vector<PendingRef> list;
    // Takes the list first, so a callback that defers another reference adds to pending_ without
    // disturbing this loop.
    list.swap(pending_);
    for (auto& ref : list) {
        Entity* g = find(ref.path);
        if (!g) {
            ErrorAt(ref.place, fmt::format("'{}' names no object of this prefab", ref.path));
            continue;
        }
        // Saved and restored so that a nested ResolveRefs, started from a callback, leaves the
        // outer reference in place.
        Resolving saved = current;
        current = {this, &ref};
        ref.assign(g);
        current = saved;
    }
}

void ReportRefTargetMissing(std::string_view what) {
    if (current.ctx)
        current.ctx->ErrorAt(current.ref->place, fmt::format("'{}' has no {}", current.ref->path, what));
    else
        Log::Error("a reference found no {}", what);
}

}  // namespace engine
