#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of everything drawn in the world. Drawing order: sorting layer, then order, then render queue,
// then depth (far first).
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool visible = true;

    Renderer() : sharedMaterial_(std::make_shared<Material>()) {}
    Renderer(const Renderer& o)
        : Component(o), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder), visible(o.visible),
          sharedMaterial_(o.sharedMaterial_) {}

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = m ? std::move(m) : std::make_shared<Material>();
        ownsMaterial_ = false;
    }
    // This renderer's own material: copied from the shared one on first use.
    Material& material() {
        if (!ownsMaterial_) {
            sharedMaterial_ = std::make_shared<Material>(*sharedMaterial_);
            ownsMaterial_ = true;
        }
        return *sharedMaterial_;
    }

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

// Text drawn in the world (salary pop-ups, name tags).
class TextMesh : public Renderer {
public:
    std::string text;
    int fontSize = 24;
    Color color = Color::white();
};

}  // namespace engine
