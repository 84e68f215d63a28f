#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class ScrollView;

// Passes presses and drags on an item to its scroll view (`scrollView`, else the nearest one above),
// so a list scrolls wherever it is touched. A drag that a drag-and-drop item on the same object took
// over does not scroll.
class DragScrolls : public Component, public PointerTarget {
public:
    Ref<ScrollView> scrollView;

    void Start() override;
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

private:
    ScrollView* view();
};

}  // namespace engine
