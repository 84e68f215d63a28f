/*
 * Maps the play controls to keys and answers whether a control is held, pressed or released. A
 * control listens to its bound key, its pad key and, for some, fixed keyboard keys; only the bound
 * key can change. The bindings sit in one shared state, loaded from the preferences on first use
 * and again when the store changes. Rebind and ResetToDefaults update that state and the
 * preferences together, while Parse and Format translate between the key table and its stored
 * text.
 */
#include "game/ui/Controls.h"

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/input/NavKeys.h"
#include "engine/prefs/Preferences.h"

namespace game {

using engine::Input;
using engine::KeyCode;

namespace {

using Keys = std::array<KeyCode, Controls::kCount>;

// Indexed by Control's value, as are kNames and kPad, so the three must keep one order: entry 4
// holds Space, "Attack" and PadA.
constexpr Keys kDefaults = {KeyCode::W, KeyCode::S,      KeyCode::A,      KeyCode::D,     KeyCode::Space,
                            KeyCode::E, KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3};
// These names are part of the stored text; renaming one makes saved bindings that use it fail to
// parse.
constexpr std::array<std::string_view, Controls::kCount> kNames = {
    "Up", "Down", "Left", "Right", "Attack", "Sit", "Skill1", "Skill2", "Skill3"};
constexpr Keys kPad = {
    KeyCode::PadUp,          KeyCode::PadDown, KeyCode::PadLeft,         KeyCode::PadRight,
    KeyCode::PadA,           KeyCode::PadX,    KeyCode::PadLeftShoulder, KeyCode::PadRightShoulder,
    KeyCode::PadRightTrigger};
// CanBind refuses these, so no control can take a key that goes back.
constexpr KeyCode kBack[] = {KeyCode::Escape, KeyCode::Backspace, KeyCode::PadB, KeyCode::PadStart};

// The keyboard keys that always work beside the bound one.
std::span<const KeyCode> FixedKeys(Control c) {
    // Static, because the returned span still points into these arrays after the call.
    static constexpr KeyCode up[] = {KeyCode::UpArrow}, down[] = {KeyCode::DownArrow},
                             left[] = {KeyCode::LeftArrow}, right[] = {KeyCode::RightArrow},
                             attack[] = {KeyCode::Return, KeyCode::KeypadEnter};
    switch (c) {
        case Control::Up:
            return up;
        case Control::Down:
            return down;
        case Control::Left:
            return left;
        case Control::Right:
            return right;
        case Control::Attack:
            return attack;
        default:
            return {};
    }
}

struct State {
    Keys keys = kDefaults;
    bool loaded = false;
    const engine::PrefsStore* store = nullptr;  // the store they were read from
    std::string seenText;                       // the stored text last read, so a bad one is reported once
};
State state;

// Read once per preferences store: a frame asks a dozen times and must not query the database each time.
Keys& Current() {
    // The caller gets a reference to the shared table, so writing through it, as Rebind does,
    // changes the live bindings.
    if (!state.loaded || state.store != engine::Preferences::Store()) Controls::Load();
    return state.keys;
}

size_t Index(Control c) {
    return static_cast<size_t>(c);
}

// Tries the bound key, then the pad key, then the fixed ones; by default Attack tests Space, PadA,
// Return and KeypadEnter. The control must be a real one, below Count, since it indexes the tables
// unchecked.
template <class Test>
bool Any(Control c, Test test) {
    if (test(Current()[Index(c)]) || test(kPad[Index(c)])) return true;
    for (KeyCode k : FixedKeys(c))
        if (test(k)) return true;
    return false;
}

}  // namespace

bool Controls::Held(Control c) {
    return Any(c, [](KeyCode k) { return Input::KeyHeld(k); });
}
bool Controls::Pressed(Control c) {
    return Any(c, [](KeyCode k) { return Input::KeyPressed(k); });
}
// One key let go is enough, even while another key of the same control is down, so Released and
// Held can both be true in a frame.
bool Controls::Released(Control c) {
    return Any(c, [](KeyCode k) { return Input::KeyReleased(k); });
}

bool Controls::BackReleased() {
    return engine::NavKeys::BackReleased() || Input::KeyReleased(KeyCode::PadStart);
}

KeyCode Controls::KeyOf(Control c) {
    return Current()[Index(c)];
}
KeyCode Controls::DefaultKeyOf(Control c) {
    return kDefaults[Index(c)];
}
KeyCode Controls::PadKeyOf(Control c) {
    return kPad[Index(c)];
}

bool Controls::CanBind(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count || engine::IsPadKey(key)) return false;
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return false;  // F3 shows the frame rate, F11 fullscreen
    if (std::find(std::begin(kBack), std::end(kBack), key) != std::end(kBack)) return false;
    // A fixed key is refused for every control, its own included: Return can go neither to Sit nor
    // to Attack.
    for (size_t i = 0; i < kCount; ++i)
        for (KeyCode k : FixedKeys(static_cast<Control>(i)))
            if (k == key) return false;
    return true;
}

bool Controls::Rebind(Control c, KeyCode key) {
    if (c >= Control::Count || !CanBind(key)) return false;
    Keys& keys = Current();
    const KeyCode old = keys[Index(c)];
    // The control that had the key gets the old one in exchange, so no key serves two controls and
    // none is left without one. From the defaults, giving Space to Sit moves E to Attack.
    for (KeyCode& k : keys)
        if (k == key) k = old;
    keys[Index(c)] = key;
    // The whole table is written, not just the change, so these bindings do not depend on later
    // defaults.
    state.seenText = Format(keys);
    engine::Preferences::SetString(kPrefsKey, state.seenText);
    engine::Preferences::Save();
    return true;
}

void Controls::ResetToDefaults() {
    state.keys = kDefaults;
    // Marked as loaded from this store, so Current does not read again. The stored key is deleted,
    // and a later Load then falls back to kDefaults.
    state.loaded = true;
    state.store = engine::Preferences::Store();
    state.seenText.clear();
    engine::Preferences::DeleteKey(kPrefsKey);
    engine::Preferences::Save();
}

void Controls::Load() {
    // Set before the early return, so a missing or bad text is not read again at the next call.
    state.loaded = true;
    state.store = engine::Preferences::Store();
    state.keys = kDefaults;
    if (!engine::Preferences::HasKey(kPrefsKey)) return;
    const std::string text = engine::Preferences::GetString(kPrefsKey);
    std::string why;
    // All or nothing: one bad entry leaves every control on its default key.
    if (auto keys = Parse(text, &why)) {
        state.keys = *keys;
    } else if (text != state.seenText) {
        engine::Log::Warning("Settings: {} holds '{}': {}; the default keys play", kPrefsKey, text, why);
    }
    state.seenText = text;
}

std::optional<Keys> Controls::Parse(std::string_view text, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<Keys> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Controls the text leaves out keep their defaults, and an empty text is valid.
    Keys keys = kDefaults;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        // The last entry needs no comma, and one trailing comma is accepted. A doubled comma
        // yields an empty part, which fails for want of '='.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(part) + "' is not control=key");
        const std::string_view name = part.substr(0, eq);
        const auto it = std::find(kNames.begin(), kNames.end(), name);
        if (it == kNames.end()) return fail("'" + std::string(name) + "' is no control");
        const auto key = engine::KeyCodeFromName(part.substr(eq + 1));
        if (!key || !CanBind(*key))
            return fail("'" + std::string(part.substr(eq + 1)) + "' is not a key to play with");
        // The name's position is the control's index; a control named twice keeps the later key.
        keys[static_cast<size_t>(it - kNames.begin())] = *key;
    }
    // Checked only after the whole text is read, so entries may swap keys in any order. Defaults
    // count too: a text that only gives Space to Sit fails, because Attack still has it.
    for (size_t i = 0; i < kCount; ++i)
        for (size_t j = i + 1; j < kCount; ++j)
            if (keys[i] == keys[j])
                return fail(std::string(engine::KeyCodeName(keys[i])) + " is given to both " +
                            std::string(kNames[i]) + " and " + std::string(kNames[j]));
    return keys;
}

std::string Controls::Format(const Keys& keys) {
    std::string out;
    for (size_t i = 0; i < kCount; ++i) {
        // Must stay in step with Parse: commas between entries, '=' within one.
        if (i) out += ',';
        out += kNames[i];
        out += '=';
        out += engine::KeyCodeName(keys[i]);
    }
    return out;
}

std::string Controls::KeyCaption(KeyCode key) {
    // Relies on the digit codes being consecutive: Digit3 gives '0' + 3, so "3".
    if (key >= KeyCode::Digit0 && key <= KeyCode::Digit9)
        return std::string(
            1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Digit0))));
    // For display only, since Format stores KeyCodeName. Left and right modifiers share a caption
    // although they bind as separate keys.
    switch (key) {
        case KeyCode::Return:
            return "Enter";
        case KeyCode::LeftShift:
        case KeyCode::RightShift:
            return "Shift";
        case KeyCode::LeftControl:
        case KeyCode::RightControl:
            return "Ctrl";
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt:
            return "Alt";
        case KeyCode::Escape:
            return "Esc";
        case KeyCode::Minus:
            return "-";
        case KeyCode::Equals:
            return "=";
        case KeyCode::Comma:
            return ",";
        case KeyCode::Period:
            return ".";
        case KeyCode::Slash:
            return "/";
        case KeyCode::PageUp:
            return "PgUp";
        case KeyCode::PageDown:
            return "PgDn";
        case KeyCode::Delete:
            return "Del";
        case KeyCode::Insert:
            return "Ins";
        case KeyCode::PadA:
            return "A";
        case KeyCode::PadB:
            return "B";
        case KeyCode::PadX:
            return "X";
        case KeyCode::PadY:
            return "Y";
        case KeyCode::PadLeftShoulder:
            return "LB";
        case KeyCode::PadRightShoulder:
            return "RB";
        case KeyCode::PadLeftTrigger:
            return "LT";
        case KeyCode::PadRightTrigger:
            return "RT";
        case KeyCode::PadUp:
        case KeyCode::PadDown:
        case KeyCode::PadLeft:
        case KeyCode::PadRight:
            return "D-pad";
        default:
            return std::string(engine::KeyCodeName(key));
    }
}

std::string Controls::Caption(Control c, engine::InputKind kind) {
    // Any kind but Pad shows the bound keyboard key; the fixed keys are not mentioned.
    return KeyCaption(kind == engine::InputKind::Pad ? PadKeyOf(c) : KeyOf(c));
}

std::string_view Controls::Name(Control c) {
    // Unlike KeyOf, this and TextKey accept Count and answer with a fallback.
    return c < Control::Count ? kNames[Index(c)] : "None";
}

std::string_view Controls::TextKey(Control c) {
    static constexpr std::array<std::string_view, kCount> kText = {
        "text_ui_control_up",     "text_ui_control_down",   "text_ui_control_left",
        "text_ui_control_right",  "text_ui_control_attack", "text_ui_control_sit",
        "text_ui_control_skill1", "text_ui_control_skill2", "text_ui_control_skill3"};
    // Follows the same order as kNames.
    return c < Control::Count ? kText[Index(c)] : std::string_view{};
}

}  // namespace game
