#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace engine {

// Lays its children out in cells of cellWidth x cellHeight (UI units, local to the grid), the first at
// the grid's origin, filling rows to the right (Horizontal) or columns downwards (Vertical) with at
// most perLine per line (0 = one line). Children are taken in hierarchy order, or sorted by name
// (Alphabetic); with skipInactive set inactive children take no cell. LayOut() runs on Start and
// whenever asked; setting layOutNow asks for it at the next Update.
class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200;
    float cellHeight = 200;
    int perLine = 0;
    bool skipInactive = true;
    bool layOutNow = false;
    std::function<void()> onReposition;

    void LayOut();

    void Start() override;
    void Update() override;
};

}  // namespace engine
