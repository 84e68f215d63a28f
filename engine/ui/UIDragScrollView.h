#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {

class UIScrollView;

// Passes presses and drags on an item to its scroll view (`scrollView`, else the nearest one above),
// so a list scrolls wherever it is touched. A drag that a drag-and-drop item on the same object took
// over does not scroll.
class UIDragScrollView : public Component, public UIEventReceiver {
public:
    Ref<UIScrollView> scrollView;

    void Start() override;
    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

private:
    UIScrollView* view();
};

}  // namespace engine
