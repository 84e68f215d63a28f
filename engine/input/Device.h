#pragma once

namespace engine {

enum class DeviceKind { Handheld, Desktop, Console, Unknown };

// What kind of machine the game runs on. A desktop build reports Desktop unless told otherwise
// (tests and a handheld option set it).
class Device {
public:
    static DeviceKind kind();
    static void SetKind(DeviceKind type);
    static void Reset();  // back to Desktop
};

}  // namespace engine
