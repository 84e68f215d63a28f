/*
 * Keeps one process-wide list of existing cameras and turns a camera's settings into matrices and
 * screen positions. Constructors add to the list and the destructor removes, so lookups never meet
 * a destroyed camera. World points pass through the view matrix, then the orthographic projection,
 * then a scaling to the screen's size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

DESKRAID_COMPONENT(Camera, Component, DESKRAID_FIELD(orthographicSize), DESKRAID_FIELD(aspect),
                   DESKRAID_FIELD(nearClipPlane), DESKRAID_FIELD(farClipPlane),
                   DESKRAID_FIELD(backgroundColor))

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}
// The copy has to register itself as well, or main() and all() would miss it.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize(other.orthographicSize),
      aspect(other.aspect),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor) {
    Cameras().push_back(this);
}
Camera::~Camera() {
    std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::all() {
    return Cameras();
}

// The list is in construction order, so among several running tagged cameras the oldest wins; null
// when none is running.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsRunning()) continue;
        if (c->HasTag(kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

Mat4 Camera::ViewProjection(const Transform& at, float size, float aspect, float nearZ, float farZ) {
    const float halfH = std::max(1e-4f, size), halfW = halfH * std::max(1e-4f, aspect);
    return Mat4::Ortho(-halfW, halfW, -halfH, halfH, nearZ, farZ) * Mat4::View(at.position(), at.rotation());
}

Mat4 Camera::viewMatrix() const {
    return Mat4::View(transform()->position(), transform()->rotation());
}

Mat4 Camera::projectionMatrix() const {
    // The 1e-4 floors keep the box from collapsing at a zero or negative size or aspect. Size 6 at
    // 16:9 gives half extents 6 and about 10.67.
    const float halfH = std::max(1e-4f, orthographicSize), halfW = halfH * std::max(1e-4f, aspect);
    return Mat4::Ortho(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
    const Vec3 view = viewMatrix().MultiplyPoint(world);
    const Vec3 ndc = projectionMatrix().MultiplyPoint(view);
    // Maps -1..1 to 0..width, so ndc.x = 0 on a 1920-pixel screen gives 960.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height()), view.z};
}

}  // namespace engine
