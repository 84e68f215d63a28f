#include "game/ui/UIFPS.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"

namespace game {

namespace {

// "FPS : 59.94", rounded half away from zero as the game's number format does, written into the
// label's own text so the display allocates nothing twice a second.
void WriteRate(std::string& text, float fps) {
    const long long cents = std::llround(static_cast<double>(std::clamp(fps, 0.0f, 1e6f)) * 100.0);
    char buf[48] = "FPS : ";
    char* end = std::to_chars(buf + 6, buf + sizeof buf - 4, cents / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + cents % 100 / 10);
    *end++ = static_cast<char>('0' + cents % 10);
    text.assign(buf, end);
}

}  // namespace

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
        WriteRate(label->text, fps);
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
