#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

// The sun of the scene: a directional light shining along its object's +z, with a soft shadow map,
// and the sky/ground ambient that fills the sides facing away from it.
//
//   { "type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.85, "shadowStrength": 0.6 }
//
// The first enabled light is used; a scene without one is lit by a default sun from the upper left,
// a little behind the camera, so standing figures throw their shadows up the floor.
class Light : public Component {
public:
    static constexpr Color kDefaultColor{1, 0.97f, 0.92f, 1};
    static constexpr float kDefaultIntensity = 0.7f, kDefaultShadowStrength = 0.6f;
    static constexpr Color kDefaultSky{0.5f, 0.53f, 0.6f, 1}, kDefaultGround{0.3f, 0.28f, 0.26f, 1};

    Color color = kDefaultColor;
    float intensity = kDefaultIntensity;
    float shadowStrength = kDefaultShadowStrength;  // 0: no shadow, 1: the light's share goes black
    bool shadows = true;
    Color skyColor = kDefaultSky;
    Color groundColor = kDefaultGround;

    Light();
    Light(const Light& other);
    ~Light() override;

    static Light* main();
};

}  // namespace engine
