/*
 * Places a grid's children by writing their local positions, and tells `onReposition` when done.
 * LayOut gathers the children that count, sorts them if asked, then walks them with a position in
 * the line and a line number. Start runs it once, and Update repeats it when `layOutNow` was set.
 */
#include "engine/ui/Grid.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/resources/Reflect.h"

namespace engine {

void Grid::LayOut() {
    // Cleared first, so a request made from `onReposition` survives until the next Update.
    layOutNow = false;
    std::vector<Transform*> children;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->entity()->destroyed()) continue;
        if (skipInactive && !c->entity()->IsActiveSelf()) continue;
        children.push_back(c);
    }
    // Sorts only the local list: sibling order stays, and equal names keep it.
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(children.begin(), children.end(),
                         [](Transform* a, Transform* b) { return a->entity()->name < b->entity()->name; });
    int x = 0, y = 0;
    for (Transform* c : children) {
        const float z = c->localPosition().z;
        if (arrangement == Arrangement::Horizontal)
            c->SetLocalPosition({cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z});
        else
            c->SetLocalPosition({cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
        // With perLine 3 the fourth child has x = 0, y = 1: one row down when Horizontal, one
        // column right when Vertical. At 0 the line never breaks.
        if (++x >= perLine && perLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (onReposition) onReposition();
}

void Grid::Start() {
    LayOut();
}

void Grid::Update() {
    if (layOutNow) LayOut();
}

template <>
struct EnumNames<Grid::Arrangement> {
    static std::optional<Grid::Arrangement> FromName(std::string_view s) {
        if (s == "Horizontal") return Grid::Arrangement::Horizontal;
        if (s == "Vertical") return Grid::Arrangement::Vertical;
        return std::nullopt;
    }
};

template <>
struct EnumNames<Grid::Sorting> {
    static std::optional<Grid::Sorting> FromName(std::string_view s) {
        if (s == "None") return Grid::Sorting::None;
        if (s == "Alphabetic") return Grid::Sorting::Alphabetic;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(Grid, Component, DESKRAID_FIELD(arrangement), DESKRAID_FIELD(sorting),
                   DESKRAID_FIELD(cellWidth), DESKRAID_FIELD(cellHeight), DESKRAID_FIELD(perLine),
                   DESKRAID_FIELD(skipInactive), DESKRAID_FIELD(layOutNow))

}  // namespace engine
