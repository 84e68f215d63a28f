#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

// Lets code subscribe to the UI events of an object without a component class of its own: Get(g)
// finds or adds the listener; each Add returns an id for Remove. Handlers added or removed while an
// event is delivered take effect from the next event.
class PointerHooks : public Component, public PointerTarget {
public:
    using PressHandler = std::function<void(Entity*, bool)>;
    using ObjectHandler = std::function<void(Entity*)>;
    using DragHandler = std::function<void(Entity*, Vec2)>;
    using DropHandler = std::function<void(Entity*, Entity*)>;

    static PointerHooks* Get(Entity* g);

    int AddPress(PressHandler h);
    int AddClick(ObjectHandler h);
    int AddDrag(DragHandler h);
    int AddDrop(DropHandler h);
    int AddHover(PressHandler h);
    // Removes a handler of any kind by its id.
    bool Remove(int id);

    void OnPress(bool down) override;
    void OnClick() override;
    void OnDrag(Vec2 delta) override;
    void OnDrop(Entity* dragged) override;
    void OnHover(bool over) override;

private:
    template <class H>
    using List = std::vector<std::pair<int, H>>;
    List<PressHandler> press_, hover_;
    List<ObjectHandler> click_;
    List<DragHandler> drag_;
    List<DropHandler> drop_;
    int nextId_ = 1;
};

}  // namespace engine
