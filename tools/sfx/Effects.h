#pragma once
#include <string>
#include <vector>

#include "Synth.h"

namespace sfx {

struct Effect {
    std::string name;
    Buffer samples;  // mono at kRate, finished (peak set, tail faded)
};

// Every effect of the game under its eSoundType name, and the extra takes of the frequent ones
// ("Attack_2").
std::vector<Effect> MakeEffects(double peak);

}  // namespace sfx
