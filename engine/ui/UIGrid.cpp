/*
 * Lays the children out in one pass: gather those that get a cell, sort them if asked, set each
 * local position, then call onReposition. Start runs the pass once and Update repeats it while
 * repositionNow is set, so several requests within a frame cost one layout.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/resources/Reflect.h"

namespace engine {

void UIGrid::Reposition() {
    // Cleared before the work, so a request made from inside onReposition survives until the next
    // Update.
    repositionNow = false;
    std::vector<Transform*> children;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->destroyed()) continue;
        // activeSelf reads the child's own switch, so a grid under a hidden parent still gives its
        // children cells.
        if (hideInactive && !c->gameObject()->activeSelf()) continue;
        children.push_back(c);
    }
    // The sort is stable: children with equal names keep their hierarchy order.
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(children.begin(), children.end(), [](Transform* a, Transform* b) {
            return a->gameObject()->name < b->gameObject()->name;
        });
    int x = 0, y = 0;
    for (Transform* c : children) {
        const float z = c->localPosition().z;
        if (arrangement == Arrangement::Horizontal)
            c->SetLocalPosition({cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z});
        else
            c->SetLocalPosition({cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
        // x counts along the line and y counts lines. With maxPerLine 3 and 200 x 200 cells the
        // fourth child has x 0, y 1: (0, -200) when Horizontal, (200, 0) when Vertical. Zero or
        // less means no wrap.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (onReposition) onReposition();
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

template <>
struct EnumNames<UIGrid::Arrangement> {
    static std::optional<UIGrid::Arrangement> FromName(std::string_view s) {
        if (s == "Horizontal") return UIGrid::Arrangement::Horizontal;
        if (s == "Vertical") return UIGrid::Arrangement::Vertical;
        return std::nullopt;
    }
};

template <>
struct EnumNames<UIGrid::Sorting> {
    static std::optional<UIGrid::Sorting> FromName(std::string_view s) {
        if (s == "None") return UIGrid::Sorting::None;
        if (s == "Alphabetic") return UIGrid::Sorting::Alphabetic;
        return std::nullopt;
    }
};

DESKRAID_COMPONENT(UIGrid, Component, DESKRAID_FIELD(arrangement), DESKRAID_FIELD(sorting),
                   DESKRAID_FIELD(cellWidth), DESKRAID_FIELD(cellHeight), DESKRAID_FIELD(maxPerLine),
                   DESKRAID_FIELD(hideInactive), DESKRAID_FIELD(repositionNow))

}  // namespace engine
