#pragma once
#include <string>
#include <string_view>

namespace engine {

// The named layers (0 to 31) that objects sit on; cameras and ray casts select by them.
class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
