/*
 * Turns JSON text into a checked tree of nodes that can be copied into a scene many times. Parse
 * strips the layout, parses, and refuses trees that are too deep or too large; the constructor
 * then runs Compile, which walks the JSON recursively and fills root_. Faults inside the content
 * are counted and reported through a PrefabReadContext and do not stop the load, whereas text that
 * is not a JSON object within bounds makes Parse return null. Component fields keep pointers into
 * tree_, so the JSON must stay unchanged for as long as the nodes are used. References are checked
 * last, once every node has its name.
 */
#include "engine/resources/Prefab.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/PrefabReadContext.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {

// The root's place is empty, so its keys stand alone: "" and "transform" give "transform", while
// "children[2]" and "name" give "children[2].name".
std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

std::string Indexed(const std::string& place, std::string_view key, size_t i) {
    return fmt::format("{}[{}]", Join(place, key), i);
}

// Sets the place before the codec runs, so that an error raised inside Read names this value.
template <class T>
void ReadAt(PrefabReadContext& ctx, std::string place, const nlohmann::json& value, T& out) {
    ctx.SetPlace(std::move(place));
    FieldCodec<T>::Read(value, out, ctx);
}

// Fills entry and returns true when the component can be kept. A false return means the caller
// drops the entry; an unknown field is only reported, and the rest of the component stays.
bool CompileComponent(const nlohmann::json& j, const std::string& place, PrefabReadContext& ctx,
                      Prefab::ComponentEntry& entry) {
    if (!j.is_object()) {
        ctx.ErrorAt(place, "expected a component object, got " + JsonSnippet(j));
        return false;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        ctx.ErrorAt(place, "a component needs a \"type\" name");
        return false;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    // Refused ahead of the registry lookup, so the message can point to the block that does the
    // job.
    if (typeName == "Transform") {
        ctx.ErrorAt(place, "the Transform is set by the object's \"transform\" block");
        return false;
    }
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        ctx.ErrorAt(place, fmt::format("unknown component type '{}'", typeName));
        return false;
    }
    // A type can be registered without a create function; its name is then known, but content
    // cannot use it directly.
    if (!type->create) {
        ctx.ErrorAt(place, fmt::format("'{}' cannot be created on its own", typeName));
        return false;
    }
    entry.type = type;
    entry.place = place;
    // Read once into a scratch instance so that bad values are reported when the prefab loads.
    std::unique_ptr<Component> scratch = type->create();
    // The context is shared by the whole prefab, so this marks where the references of this
    // component begin in its pending list.
    size_t firstRef = ctx.pending().size();
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            // Goes into the entry and not through the type's fields, so the scratch instance never
            // sees it.
            ReadAt(ctx, Join(place, key), value, entry.enabled);
            continue;
        }
        const FieldInfo* info = type->FindField(key);
        if (!info || !info->read) {
            ctx.ErrorAt(place, fmt::format("'{}' has no field '{}'", typeName, key));
            continue;
        }
        std::string fieldPlace = Join(place, key);
        // Passes a copy, because the entry takes fieldPlace itself once the read is done.
        ctx.SetPlace(fieldPlace);
        info->read(*scratch, value, ctx);
        // Kept even if the read reported an error. The value pointer refers to an element inside
        // tree_, not to a copy.
        entry.fields.push_back({info, &value, std::move(fieldPlace)});
    }
    // Only the paths are checked at load; the callbacks point into the scratch instance.
    for (size_t i = firstRef; i < ctx.pending().size(); ++i) ctx.pending()[i].assign = nullptr;
    return true;
}

// Keys that are absent leave the node's defaults: scale, for one, stays at one on each axis.
void CompileTransform(const nlohmann::json& j, const std::string& place, PrefabReadContext& ctx,
                      Prefab::Node& node) {
    if (!j.is_object()) {
        ctx.ErrorAt(place,
                    "expected an object with \"position\", \"rotation\", \"scale\", got " + JsonSnippet(j));
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (key == "position")
            ReadAt(ctx, Join(place, key), value, node.position);
        else if (key == "rotation")
            ReadAt(ctx, Join(place, key), value, node.rotation);
        else if (key == "scale")
            ReadAt(ctx, Join(place, key), value, node.scale);
        else
            ctx.ErrorAt(place, fmt::format("unknown key '{}'", key));
    }
}

// Expects j to be an object and node.place to be set already, since each message and each child's
// place is built from it. The recursion has no limit of its own and relies on BoundsProblem having
// passed the tree.
void CompileNode(const nlohmann::json& j, Prefab::Node& node, PrefabReadContext& ctx) {
    const std::string& place = node.place;
    for (auto& [key, value] : j.items()) {
        if (key == "name") {
            ReadAt(ctx, Join(place, key), value, node.name);
        } else if (key == "tag") {
            ReadAt(ctx, Join(place, key), value, node.tag);
        } else if (key == "layer") {
            ReadAt(ctx, Join(place, key), value, node.layer);
        } else if (key == "active") {
            ReadAt(ctx, Join(place, key), value, node.active);
        } else if (key == "transform") {
            CompileTransform(value, Join(place, key), ctx, node);
        } else if (key == "components") {
            if (!value.is_array()) {
                ctx.ErrorAt(Join(place, key), "expected an array, got " + JsonSnippet(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                // A fresh entry for each element, so a component that fails halfway leaves nothing
                // behind for the next one.
                Prefab::ComponentEntry entry{};
                if (CompileComponent(value[i], Indexed(place, key, i), ctx, entry))
                    node.components.push_back(std::move(entry));
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                ctx.ErrorAt(Join(place, key), "expected an array, got " + JsonSnippet(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                std::string childPlace = Indexed(place, key, i);
                if (!value[i].is_object()) {
                    ctx.ErrorAt(childPlace, "expected an object, got " + JsonSnippet(value[i]));
                    // A skipped child adds no node, so a node's index in children can be lower
                    // than the JSON index in its place.
                    continue;
                }
                // The reference holds through the recursive call, which grows only the child's own
                // list. The next emplace_back may move the siblings, so it must not be kept beyond
                // this turn of the loop.
                Prefab::Node& child = node.children.emplace_back();
                child.place = std::move(childPlace);
                CompileNode(value[i], child, ctx);
            }
        } else {
            ctx.ErrorAt(place, fmt::format("unknown key '{}'", key));
        }
    }
}

// Walks the tree without recursion, so a hostile file cannot exhaust the stack before it is refused.
std::string BoundsProblem(const nlohmann::json& tree) {
    struct Item {
        const nlohmann::json* value;
        size_t nesting;  // JSON levels
        size_t level;    // object levels; meaningful for objects only
        bool isObject;   // a node of the tree (the root or an entry of "children")
    };
    // The root starts at nesting 1 and level 0. A child is two JSON levels further down, the array
    // and then the object, so it has nesting 3 and level 1, and its own child has nesting 5 and
    // level 2. At the full 64 levels of children the nesting is 1 + 2 * 64 = 129, which leaves
    // room under 256 for component data.
    std::vector<Item> todo{{&tree, 1, 0, true}};
    size_t nodes = 0;
    while (!todo.empty()) {
        const Item item = todo.back();
        todo.pop_back();
        // The limits themselves are allowed: nesting 256 passes and 257 is refused.
        if (item.nesting > Prefab::MaxNesting)
            return fmt::format("nests deeper than {} levels of JSON", Prefab::MaxNesting);
        if (item.isObject) {
            if (item.level > Prefab::MaxDepth)
                return fmt::format("has objects more than {} levels of \"children\" deep", Prefab::MaxDepth);
            // Counts tree nodes only; components and field values are bounded by nesting alone.
            if (++nodes > Prefab::MaxObjects)
                return fmt::format("has more than {} objects", Prefab::MaxObjects);
        }
        const nlohmann::json& v = *item.value;
        if (v.is_object()) {
            for (auto& [key, member] : v.items()) {
                // Only a node's own "children" array makes nodes. The same key inside a component
                // is plain data, and an entry that is not an object is not counted because
                // CompileNode skips it.
                if (item.isObject && key == "children" && member.is_array()) {
                    for (const auto& child : member)
                        todo.push_back({&child, item.nesting + 2, item.level + 1, child.is_object()});
                } else {
                    todo.push_back({&member, item.nesting + 1, 0, false});
                }
            }
        } else if (v.is_array()) {
            for (const auto& entry : v) todo.push_back({&entry, item.nesting + 1, 0, false});
        }
    }
    return {};
}

}  // namespace

std::string WithoutLayout(std::string_view text) {
    // What each byte is to the copy: the marks are the only characters a space may be dropped next to;
    // anything else may be part of a word (a number, true, a comment's end), so a run of spaces between
    // two such characters stays one space: "[1 2]" must not become "[12]".
    enum : unsigned char { Word, Space, Mark, Quote, Slash };
    // Built at compile time. Bytes not listed stay 0, which is Word, so letters, digits and the
    // bytes of UTF-8 text are copied unchanged.
    static constexpr auto kinds = [] {
        std::array<unsigned char, 256> k{};
        for (unsigned char c : {' ', '\t', '\n', '\r'}) k[c] = Space;
        for (unsigned char c : {'{', '}', '[', ']', ',', ':'}) k[c] = Mark;
        k['"'] = Quote;
        k['/'] = Slash;
        return k;
    }();
    // The cast matters where char is signed: a byte of 128 or more would otherwise become a
    // negative index.
    const auto kind = [&](char c) { return kinds[static_cast<unsigned char>(c)]; };
    // Never longer than the text: written in place, then cut to length.
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* to = begin;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        switch (kind(c)) {
            case Quote: {  // a string as it is, escapes included
                // A backslash skips two bytes, so an escaped quote does not end the string. In
                // unfinished text that skip can pass the end, and the min below brings i back to
                // n.
                const size_t start = i++;
                while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
                i = std::min(i + 1, n);
                to = std::copy(text.data() + start, text.data() + i, to);
                break;
            }
            case Slash:
                if (i + 1 < n && (text[i + 1] == '/' || text[i + 1] == '*')) {
                    // A comment as it is, with the line end that closes a line comment.
                    const bool line = text[i + 1] == '/';
                    size_t end = line ? text.find('\n', i + 2) : text.find("*/", i + 2);
                    end = end == std::string_view::npos ? n : end + (line ? 1 : 2);
                    to = std::copy(text.data() + i, text.data() + end, to);
                    i = end;
                } else {
                    *to++ = c;
                    ++i;
                }
                break;
            case Space: {
                while (i < n && kind(text[i]) == Space) ++i;
                const auto word = [&](char w) { return kind(w) != Mark && kind(w) != Quote; };
                // Looks at the last byte written and the next one to read. In "[1, 2 3]" the space
                // after the comma goes, because a mark is on its left, and the one between 2 and 3
                // stays, giving "[1,2 3]". Spaces at the start or end of the text are dropped.
                if (to != begin && i < n && word(to[-1]) && word(text[i])) *to++ = ' ';
                break;
            }
            default:
                *to++ = c;
                ++i;
        }
    }
    out.resize(static_cast<size_t>(to - begin));
    return out;
}

namespace {

// 1-based line and column of a byte offset.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}

}  // namespace

std::unique_ptr<Prefab> Prefab::Parse(std::string_view text, std::string displayName,
                                      std::filesystem::path file) {
    nlohmann::json tree;
    try {
        // The scenes are written indented, three quarters of them spaces: the parser goes through
        // them a character at a time, so it reads a copy without them. A fault is read again from
        // the text as written, for a message with its line and column.
        try {
            tree = nlohmann::json::parse(WithoutLayout(text), nullptr, true, /*ignore_comments=*/true);
        } catch (const nlohmann::json::exception&) {
            // Throws again for text that really is bad, this time with a position in the original,
            // and the handlers of the outer try catch it.
            tree = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
        }
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message starts with its own position; keep only what it says went wrong.
        std::string what = e.what();
        if (size_t col = what.find("column "); col != std::string::npos)
            if (size_t colon = what.find(": ", col); colon != std::string::npos)
                what = what.substr(colon + 2);
        // The parser counts bytes from 1 and LineAndColumn from 0; a byte of 0 is kept at 0 so
        // that the subtraction cannot wrap.
        auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        Log::Error("{}: malformed JSON at line {}, column {} (byte {}): {}", displayName, line, column,
                   e.byte, what);
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // The rest of the family (a number too large for a double) has no place to quote.
        Log::Error("{}: unreadable JSON: {}", displayName, e.what());
        return nullptr;
    }
    if (!tree.is_object()) {
        Log::Error("{}: expected a JSON object at the top, got {}", displayName, JsonSnippet(tree));
        return nullptr;
    }
    // Must come before the constructor, which is told that the bounds are checked and compiles
    // without testing them again.
    if (std::string problem = BoundsProblem(tree); !problem.empty()) {
        Log::Error("{}: {}, far beyond any layout, scene or prefab; nothing of it is loaded", displayName,
                   problem);
        return nullptr;
    }
    // The constructor taking BoundsChecked is private, so make_unique could not call it.
    return std::unique_ptr<Prefab>(
        new Prefab(BoundsChecked{}, std::move(tree), std::move(displayName), std::move(file)));
}

Prefab::Prefab(nlohmann::json tree, std::string displayName, std::filesystem::path file)
    : tree_(std::move(tree)), displayName_(std::move(displayName)), file_(std::move(file)) {
    Compile(/*boundsChecked=*/false);
}

Prefab::Prefab(BoundsChecked, nlohmann::json tree, std::string displayName, std::filesystem::path file)
    : tree_(std::move(tree)), displayName_(std::move(displayName)), file_(std::move(file)) {
    Compile(/*boundsChecked=*/true);
}

// Runs from the constructor body, when tree_ has reached its final home, so the pointers taken
// into it stay good. Compiling the JSON before that move could leave them dangling.
void Prefab::Compile(bool boundsChecked) {
    // Has to precede CompileNode, which looks each component type up by name.
    RegisterEngineComponents();
    PrefabReadContext ctx(*this);
    std::string stem = std::filesystem::path(displayName_).stem().string();
    // A default only: "Prefab/NPC/Enemy.json" gives "Enemy", and a "name" key in the file replaces
    // it.
    if (!stem.empty()) root_.name = stem;
    std::string problem = tree_.is_object() && !boundsChecked ? BoundsProblem(tree_) : std::string();
    if (!problem.empty())
        ctx.ErrorAt("", problem + ", far beyond any layout, scene or prefab; nothing of it is loaded");
    else if (tree_.is_object())
        CompileNode(tree_, root_, ctx);
    else
        ctx.ErrorAt("", "expected a JSON object at the top, got " + JsonSnippet(tree_));
    // Waits for the whole tree, because a reference may name an object that is compiled after the
    // component holding it.
    for (auto& ref : ctx.pending())
        if (!FindNode(ref.path))
            ctx.ErrorAt(ref.place, fmt::format("'{}' names no object of this prefab", ref.path));
    errorCount_ = ctx.errors();
}

void Prefab::Report(const std::string& message) const {
    // The set remembers the full text, so the same fault at two places is logged twice, once for
    // each place.
    if (reported_.insert(message).second) Log::Error("{}", message);
}

// Goes down one child name at a time from the root. "@a/b" looks for "a" among the root's
// children, then for "b" among that node's. An empty path gives the root, and a name not found
// gives null.
const Prefab::Node* Prefab::FindNode(std::string_view refPath) const {
    if (!refPath.empty() && refPath.front() == '@') refPath.remove_prefix(1);
    const Node* cur = &root_;
    while (!refPath.empty()) {
        size_t slash = refPath.find('/');
        std::string_view part = refPath.substr(0, slash);
        refPath = slash == std::string_view::npos ? std::string_view{} : refPath.substr(slash + 1);
        // Doubled, leading and trailing slashes make empty parts, which are ignored: "a//b" equals
        // "a/b".
        if (part.empty()) continue;
        const Node* next = nullptr;
        // Among siblings of the same name the first one wins, and the search does not come back to
        // try the others.
        for (auto& c : cur->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

}  // namespace engine
