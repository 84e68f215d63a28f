#pragma once
#include <optional>

#include "engine/core/Vec2.h"

namespace engine {
class Entity;
}

namespace game {

// Input as a person gives it, for the autoplay player and for tests that play by clicks: touches at
// screen pixels, through the same queue the window backend fills, so the UI camera's ray-casts decide
// what is hit. A tap goes down and up between two frames; the click reaches its object in the second
// frame after the tap.
class ScreenInput {
public:
    // The finger the autoplay uses (real fingers are numbered from 1, the mouse is 0).
    static constexpr int kFinger = 7;

    // Where the object's widget (or its transform) shows on the screen; empty without a UI camera.
    static std::optional<engine::Vec2> ScreenPointOf(const engine::Entity* g);
    // Whether a touch at the object's centre would reach it (nothing lies over it).
    static bool IsHittable(engine::Entity* g);

    static void Tap(engine::Vec2 pixel);
    // Taps the object's centre; false when it is missing, hidden or has no place on the screen.
    static bool Tap(engine::Entity* g);

    static void Down(engine::Vec2 pixel);
    static void Move(engine::Vec2 pixel);
    static void Up(engine::Vec2 pixel);
};

}  // namespace game
