#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace game {

// What the keyboard and a gamepad do in the game, one table for both:
//
//   if (Controls::Pressed(Control::Sit)) player->Sitdown();
//
// Each control has one keyboard key the player may change in the settings (kept in the preferences
// under kPrefsKey as "Up=W,Down=S,..."), plus fixed inputs that always work: the arrow keys walk, Enter
// attacks like Space, and the pad is fixed (d-pad or stick walk, A attacks and stands up, X sits down,
// LB, RB and RT use the skills). The back key (Escape, Backspace, the pad's B or Start) is fixed.
//
// Rules worth knowing:
// - No key serves two controls: Rebind swaps with the control that had the key.
// - Keys that mean something fixed (Escape, Backspace, Enter, the arrows, F-keys, pad buttons) cannot
//   be given to a control.
// - Stored bindings that cannot be read (an unknown name, a key used twice) are reported once with the
//   key and value, and the defaults play.
enum class Control { Up, Down, Left, Right, Attack, Sit, Skill1, Skill2, Skill3, Count };

class Controls {
public:
    static constexpr const char* kPrefsKey = "Settings.Controls";
    static constexpr size_t kCount = static_cast<size_t>(Control::Count);

    static bool Held(Control c);
    static bool Pressed(Control c);
    static bool Released(Control c);
    // The back key: released this frame.
    static bool BackReleased();

    static engine::KeyCode KeyOf(Control c);
    static engine::KeyCode DefaultKeyOf(Control c);
    static engine::KeyCode PadKeyOf(Control c);
    static bool CanBind(engine::KeyCode key);
    // Gives `key` to `c` (the control that had it takes c's old key) and stores the bindings.
    // False, changing nothing, for a key that cannot be bound.
    static bool Rebind(Control c, engine::KeyCode key);
    static void ResetToDefaults();
    // Reads the stored bindings again (after the preferences store changed).
    static void Load();

    // What the player presses for `c` with this device: "Space", "1", "E" or "A", "LB".
    static std::string Caption(Control c, engine::InputKind kind);
    // A key's name as a player reads it: "1" for Digit1, "Shift" for LeftShift, "Enter" for Return.
    static std::string KeyCaption(engine::KeyCode key);
    // The text id of the control's name in TextData.
    static std::string_view TextKey(Control c);
    static std::string_view Name(Control c);

    // Parses a stored value; nothing (and the reason) when it cannot be played.
    static std::optional<std::array<engine::KeyCode, kCount>> Parse(std::string_view text, std::string* why);
    static std::string Format(const std::array<engine::KeyCode, kCount>& keys);
};

}  // namespace game
