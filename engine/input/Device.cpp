/*
 * Remembers a single program-wide device kind, which starts as Desktop and changes only through
 * SetKind and Reset.
 */
#include "engine/input/Device.h"

namespace engine {

namespace {
DeviceKind device = DeviceKind::Desktop;
}

DeviceKind Device::kind() {
    return device;
}
void Device::SetKind(DeviceKind type) {
    device = type;
}
void Device::Reset() {
    device = DeviceKind::Desktop;
}

}  // namespace engine
