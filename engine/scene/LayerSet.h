#pragma once
#include <string>
#include <string_view>

namespace engine {

// The named layers (0 to 31) that objects sit on; cameras and ray casts select by them.
class LayerSet {
public:
    // -1 for a name no layer has.
    static int IndexOf(std::string_view name);
    static std::string NameOf(int layer);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
