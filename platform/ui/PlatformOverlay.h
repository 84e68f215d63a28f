#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {
class Entity;
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace platform {

// A full-screen layer of the platform over the game, drawn with the engine's UI kit: its own UI root
// and UI camera (asked before the game's), a dimming backdrop that takes every touch so nothing below
// reacts, and a panel to put labels and buttons on. The layer outlives scene loads; it is hidden
// (its root inactive) whenever it shows nothing, so the game's own UI root stays the first one.
//
// Usage:
//     engine::Entity* panel = PlatformOverlay::Create("AdScreen", {0.05f, 0.05f, 0.08f, 0.96f});
//     PlatformOverlay::AddLabel(panel, "Title", "Advertisement", {0, 250}, 40);
//     PlatformOverlay::AddButton(panel, "Button_Close", "Close", {0, -250}, [] { ... });
//     PlatformOverlay::SetShown(panel, true);
//
// The back key belongs to a platform screen while one is up: BackKeyTaken() is true while a layer is
// shown and in the frame one was closed, and the game's own back-key handlers check it first.
namespace PlatformOverlay {

// The panel of a new hidden layer named `name`; `backdrop` colours the whole screen behind it.
engine::Entity* Create(std::string_view name, engine::Color backdrop);
void SetShown(engine::Entity* panel, bool shown);
bool IsShown(const engine::Entity* panel);
// The most recently made layer that is shown now (the one keys and the pad work); null when none is.
engine::Entity* ShownRoot();

engine::Label* AddLabel(engine::Entity* parent, std::string_view name, std::string text, engine::Vec2 at,
                        int fontSize, int width = 900, int height = 48);
engine::Sprite* AddBox(engine::Entity* parent, std::string_view name, engine::Vec2 at, int width, int height,
                       engine::Color color, int depth = 1);
engine::Button* AddButton(engine::Entity* parent, std::string_view name, std::string caption, engine::Vec2 at,
                          std::function<void()> onClick, int width = 260, int height = 64);
// Removes every child of `parent` (the rows of a list being rebuilt).
void Clear(engine::Entity* parent);

// Marks the back key as used by a platform screen in this frame.
void TakeBackKey();
bool BackKeyTaken();

}  // namespace PlatformOverlay

}  // namespace platform
