#pragma once
#include <cstdint>

namespace platform {

// Switches of a local ad network. A network copies them when it is built and keeps its copy reachable
// through options(), so a test can change them while it runs.
struct AdNetworkOptions {
    // Percent of finished loads that get an ad (drawn 0..99 from the network's own source, see AdRandom);
    // 0 never fills.
    int fillRate = 100;
    // Real seconds from a load request to its outcome.
    float loadDelay = 1.0f;
    // Real seconds an ad plays when the player watches it to the end: adLength, or a length drawn
    // between adLength and adLengthMax when that is longer.
    float adLength = 5.0f;
    float adLengthMax = 0.0f;
    // Seeds the network's own random source.
    uint64_t seed = 0x5eed'ad5;
    // The next show fails (reported as failed by the network) and the switch clears itself.
    bool failNextShow = false;

    // What the game's default networks are built with; the command line sets it before the first
    // network exists (--no-ads: fillRate = 0).
    static AdNetworkOptions& Defaults();
};

}  // namespace platform
