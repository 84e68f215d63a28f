#include "game/ui/UIFPS.h"

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"
#include "game/foundation/Format.h"

namespace game {

DESKRAID_COMPONENT(UIFPS, UIWindow, DESKRAID_FIELD(label), DESKRAID_FIELD(updateInterval))

void UIFPS::Update() {
    if (engine::Input::KeyReleased(engine::KeyCode::F3) && label) {
        engine::Entity* shown = label->entity();
        shown->SetActive(!shown->IsActiveSelf());
    }

    frames += 1;
    const float now = engine::Time::realTime();
    const float delta = now - lastSample;
    lastSample = now;
    timeleft -= delta;
    // Two frames on one clock reading (a virtual clock can do that) add no rate rather than infinity.
    if (delta > 0) accum += 1.0f / delta;
    if (timeleft > 0) return;

    fps = frames > 0 ? accum / static_cast<float>(frames) : 0;
    if (label) {
        label->text = Format::Apply("FPS : {0:F2}", {fps});
        label->color = fps > 40   ? engine::Color{0, 1, 0, 1}
                       : fps < 20 ? engine::Color{1, 0, 0, 1}
                                  : engine::Color::white();
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
    gotIntervals += 1;
}

}  // namespace game
