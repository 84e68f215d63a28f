/*
 * Keeps one process-wide table of 32 layer names, five of them filled in on first use, and serves
 * look-ups in both directions from it.
 */
#include "engine/scene/LayerSet.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerSet::IndexOf(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // by default layer 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerSet::NameOf(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

void LayerSet::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

}  // namespace engine
