#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Mat4.h"
#include "engine/scene/Component.h"

namespace engine {

// The world camera: orthographic, looking along its object's +z (larger z is farther), +y up.
//
//   Camera* cam = Camera::main();
//   Vec3 px = cam->WorldToScreen(head);   // screen pixels, origin bottom-left; z = depth
//
// `orthographicSize` is half the view's height in world units; the width follows `aspect`, which stays
// at 16:9 because the window letterboxes the picture to it. The main camera is the enabled one on an
// object tagged "MainCamera", else the first enabled camera. A scene whose "MainCamera" object carries
// no Camera is drawn through a camera with these defaults placed at that object.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    static constexpr float kDefaultSize = 6, kDefaultAspect = 16.0f / 9.0f, kDefaultNear = 0.3f,
                           kDefaultFar = 1000;
    static constexpr Color kDefaultBackground = Color::FromRGBA32(0x3b, 0x44, 0x52);

    float orthographicSize = kDefaultSize;
    float aspect = kDefaultAspect;
    float nearClipPlane = kDefaultNear;
    float farClipPlane = kDefaultFar;
    Color backgroundColor = kDefaultBackground;

    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    static Camera* main();
    static const std::vector<Camera*>& all();

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // View and projection for a camera with these settings at any transform.
    static Mat4 ViewProjection(const Transform& at, float orthographicSize, float aspect, float nearZ,
                               float farZ);

    // World point to screen pixels of the current Screen (x right, y up, origin bottom-left); z is the
    // distance along the view.
    Vec3 WorldToScreen(const Vec3& world) const;
};

}  // namespace engine
