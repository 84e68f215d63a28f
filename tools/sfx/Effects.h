#pragma once
#include <string>
#include <vector>

#include "Synth.h"

namespace sfx {

struct Effect {
    std::string name;
    Buffer samples;  // mono at kRate, finished (peak set, tail faded)
};

// Every effect of the game, in eSoundType order, under its eSoundType name.
std::vector<Effect> MakeEffects(double peak);

}  // namespace sfx
