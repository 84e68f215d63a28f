#pragma once
#include "engine/scene/Component.h"

namespace engine {

// The ears of the scene, usually on the camera: 3-D sources are attenuated by their distance to it
// and panned by its right-hand direction.
class AudioListener : public Component {
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;
};

}  // namespace engine
