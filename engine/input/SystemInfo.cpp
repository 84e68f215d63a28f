/*
 * Keeps one device type for the whole process, read and replaced through static methods.
 */
#include "engine/input/SystemInfo.h"

namespace engine {

namespace {
DeviceType device = DeviceType::Desktop;
}

DeviceType SystemInfo::deviceType() { return device; }
void SystemInfo::SetDeviceType(DeviceType type) { device = type; }
void SystemInfo::Reset() { device = DeviceType::Desktop; }

}  // namespace engine
