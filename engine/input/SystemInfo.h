#pragma once

namespace engine {

enum class DeviceType { Handheld, Desktop, Console, Unknown };

// What kind of machine the game runs on. A desktop build reports Desktop unless told otherwise
// (tests and a handheld option set it).
class SystemInfo {
public:
    static DeviceType deviceType();
    static void SetDeviceType(DeviceType type);
    static void Reset();  // back to Desktop
};

}  // namespace engine
