#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of everything drawn in the world. Opaque shapes meet in the depth buffer; what is blended
// (transparent colour, a material at render queue 2500 or more, world text) is drawn after them in this
// order: sorting layer, then order, then render queue, then depth (far first).
//
// Every renderer alive is listed (all()), so the renderer finds them without walking the scene, and
// those running (enabled, on an active object, not yet torn down) again in the same order (running()),
// kept up to date as they start and stop, so the draw list never reads the ones that cannot draw.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool visible = true;

    // What the world pass makes of it, told without a cast.
    enum class Kind : uint8_t { Other, Mesh, Text };

    Renderer() : sharedMaterial_(std::make_shared<Material>()) { Register(); }
    Renderer(const Renderer& o)
        : Component(o),
          sortingLayerName(o.sortingLayerName),
          sortingOrder(o.sortingOrder),
          visible(o.visible),
          kind_(o.kind_),
          sharedMaterial_(o.sharedMaterial_) {
        Register();
    }
    ~Renderer() override;

    static const std::vector<Renderer*>& all();
    // The running ones, in the order of all(); a renderer destroyed this frame stays until the frame
    // ends, so check destroyed() as well.
    static const std::vector<Renderer*>& running();
    // Layers drawn in this order; a name not listed draws with "Default".
    static inline std::vector<std::string> sortingLayers = {"Background", "Default", "Foreground"};
    static int SortingLayerIndex(std::string_view name);
    // SortingLayerIndex(sortingLayerName), looked up again only when the name or the list moved.
    int sortingLayerIndex() const;
    Kind kind() const { return kind_; }
    // transform(), kept from when it started running, so the draw list need not read the object.
    Transform* placedTransform() const { return placedOn_ ? placedOn_ : transform(); }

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

protected:
    Kind kind_ = Kind::Other;

private:
    void Register();
    void RunningChanged(bool running) override;
    std::shared_ptr<Material> sharedMaterial_;
    uint64_t sequence_ = 0;  // its place in all(): a renderer made later comes later
    bool listedRunning_ = false;
    Transform* placedOn_ = nullptr;
    bool ownsMaterial_ = false;
    mutable int layerIndex_ = -1;  // where sortingLayerName was last found in sortingLayers
};

// Text drawn in the world (salary pop-ups, name tags), centred on its object in the object's x-y plane,
// through the same font system as the UI's labels. `fontSize` is in glyph pixels and
// `worldUnitsPerPixel` turns those into world units, so a 24 px text at 0.02 stands about half a unit
// high. It is drawn blended, with the transparent shapes.
class TextMesh : public Renderer {
public:
    TextMesh() { kind_ = Kind::Text; }

    std::string text;
    int fontSize = 24;
    Color color = Color::white();
    std::string font;
    float worldUnitsPerPixel = 0.02f;
};

}  // namespace engine
