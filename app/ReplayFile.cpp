/*
 * Turns a recorded game into lines of text and back. The writing half is a set of static
 * functions, each returning one piece of the text, so a recorder can put the pieces out while the
 * game runs. The reading half is one pass over the lines, with a section marker that only moves
 * forward. In memory a game is three lists: frames, events and screen changes. Events and screen
 * changes go to the last frame, so a frame has to be added before what belongs to it; FrameAt
 * joins the lists again for one frame.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <system_error>

#include "engine/input/KeyCode.h"

namespace app {

namespace {

using engine::InputEvent;

// Runs of spaces give no empty words, so "f  0.5" is still two words. Only the space separates: a
// carriage return stays on its word, and a file with CRLF line ends fails at the version word
// "1\r". The views point into the caller's line and last only as long as it does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return words;
}

// The whole word has to be the number: "12x" fails, though `out` is already 12 by then, so callers
// must not use `out` after a false. A minus sign fails for unsigned types, which is how "seed -1"
// is refused.
template <typename T>
bool Parse(std::string_view s, T& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", which would pass through every later range check or
// sum, so they are stopped here.
bool ParseFloat(std::string_view s, float& out) {
    return Parse(s, out) && std::isfinite(out);
}

bool ParseFlag(std::string_view s, bool& out) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
}

// Reads back what Hex writes: "4a6f" becomes the bytes "Jo", and "-" stands for no bytes. After a
// false, `out` may hold the pairs read before the bad one.
bool Unhex(std::string_view s, std::string& out) {
    if (s == "-") {
        out.clear();
        return true;
    }
    if (s.size() % 2 != 0) return false;
    out.clear();
    out.reserve(s.size() / 2);
    for (size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        // The end check catches a pair like "4g", where from_chars reads the 4 and stops without
        // an error. `v` is unsigned so that "-4" is no number either.
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        if (ec != std::errc() || p != s.data() + i + 2) return false;
        out.push_back(static_cast<char>(v));
    }
    return true;
}

// A piece of a line fit for an error message: no control bytes, not too long.
std::string Shown(std::string_view line) {
    // Cuts by bytes, not characters, so each byte of a UTF-8 letter turns into its own question
    // mark.
    std::string out(line.substr(0, 40));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
    return out;
}

// Checks the codes of keys and mouse buttons only; key code 0 is refused, while button 0 is the
// first of three. Other event types pass with whatever code they carry.
bool ValidEvent(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            return e.code > 0 && e.code < static_cast<int>(engine::KeyCode::Count);
        case InputEvent::Type::MouseButton:
            return e.code >= 0 && e.code < 3;
        default:
            return true;
    }
}

}  // namespace

// An empty string needs the "-": Words drops empty words, so a preference with an empty value
// would otherwise come back as two words and fail the count of three.
std::string ReplayFile::Hex(const std::string& bytes) {
    if (bytes.empty()) return "-";
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned, because a negative char shifted right would index before
    // the digits. 0xe9 gives 14 and 9, so "e9".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// to_chars without a precision gives the shortest text that reads back as the same float: 0.1f is
// written "0.1", not a rounded or padded form.
std::string ReplayFile::Number(float value) {
    char text[32];
    auto [p, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, p) : "0";
}

// Takes only the starting state from `start`; its frames and profile are not written. The "frames"
// line has to come last, since it moves the reader out of the header.
std::string ReplayFile::HeaderText(const ReplayFile& start) {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n'
        << "seed " << start.seed << '\n'
        << "clock " << start.clockTicks << '\n'
        << "offline " << (start.offline ? 1 : 0) << '\n'
        << "no-ads " << (start.noAds ? 1 : 0) << '\n';
    for (const auto& [key, value] : start.prefs) out << "pref " << Hex(key) << ' ' << Hex(value) << '\n';
    out << "frames\n";
    return out.str();
}

// The "f" line comes first because the reader gives "s" and "e" lines to the last frame begun.
// Half a second with a new 1280 by 720 screen and no input is "f 0.5", then "s 1280 720".
std::string ReplayFile::FrameText(const Frame& frame) {
    std::string out = "f " + Number(frame.dt) + '\n';
    if (frame.screen)
        out += "s " + std::to_string(frame.screen->first) + ' ' + std::to_string(frame.screen->second) + '\n';
    // The type and code are stored as bare enum numbers, so reordering those enums changes what
    // existing recordings mean unless kVersion changes too.
    for (const InputEvent& e : frame.events) {
        out += "e " + std::to_string(static_cast<int>(e.type)) + ' ' + std::to_string(e.code) + ' ' +
               (e.down ? "1 " : "0 ") + Number(e.position.x) + ' ' + Number(e.position.y) + '\n';
    }
    return out;
}

// No profile writes no line, while an empty one writes "profile -", so the reader can tell the two
// apart.
std::string ReplayFile::EndText(const std::optional<std::string>& profile) {
    std::string out;
    if (profile) out += "profile " + Hex(*profile) + '\n';
    return out + "end\n";
}

// `index` must be below FrameCount(). A frame's events start where the previous frame's end: with
// ends of 2, 2 and 5, frame 1 has none and frame 2 has events 2 to 4.
ReplayFile::Frame ReplayFile::FrameAt(size_t index) const {
    Frame frame;
    frame.dt = frames_[index].dt;
    const uint32_t begin = index == 0 ? 0 : frames_[index - 1].eventsEnd;
    for (uint32_t i = begin; i < frames_[index].eventsEnd; ++i) {
        const PackedEvent& p = events_[i];
        InputEvent e;
        e.type = static_cast<InputEvent::Type>(p.type);
        e.code = p.code;
        e.down = p.down;
        e.position = {p.x, p.y};
        frame.events.push_back(e);
    }
    // The search finds the first change at or after this frame, so the equality test is needed to
    // keep a later frame's change out of this one.
    const auto at = std::lower_bound(screens_.begin(), screens_.end(), index,
                                     [](const ScreenChange& c, size_t i) { return c.frame < i; });
    if (at != screens_.end() && at->frame == index) frame.screen = std::pair{at->width, at->height};
    return frame;
}

void ReplayFile::AddFrame(const Frame& frame) {
    frames_.push_back({frame.dt, static_cast<uint32_t>(events_.size())});
    if (frame.screen) SetScreen(frame.screen->first, frame.screen->second);
    for (const InputEvent& e : frame.events) AddEvent(e);
}

// Fails before the first frame, and once the count would no longer fit the 32 bits of eventsEnd.
bool ReplayFile::AddEvent(const InputEvent& e) {
    if (frames_.empty() || events_.size() >= UINT32_MAX) return false;
    events_.push_back({e.position.x, e.position.y, e.code, static_cast<uint8_t>(e.type), e.down});
    // Without this step the event would fall into the next frame, which begins at this frame's
    // end.
    frames_.back().eventsEnd = static_cast<uint32_t>(events_.size());
    return true;
}

// A second size within one frame replaces the first, so each frame has at most one entry and the
// list stays sorted for FrameAt's search.
bool ReplayFile::SetScreen(int width, int height) {
    if (frames_.empty()) return false;
    const auto frame = static_cast<uint32_t>(frames_.size() - 1);
    if (!screens_.empty() && screens_.back().frame == frame)
        screens_.back() = {frame, width, height};
    else
        screens_.push_back({frame, width, height});
    return true;
}

std::optional<ReplayFile> ReplayFile::Read(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ReplayFile> {
        if (error) *error = "replay '" + path + "': " + why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail("no such file");
    if (std::filesystem::is_directory(status)) return fail("is a folder, not a replay file");
    // Links are followed, so a link to a regular file passes. A pipe or device has no useful size
    // for the limit below and could block the read.
    if (!std::filesystem::is_regular_file(status)) return fail("is not a regular file");
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > kMaxBytes) return fail("is too large to be a replay");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    return ReadFrom(in, path, error);
}

// Header lines may come in any order, and one that is left out keeps its default. A repeated
// switch or number takes the last value, while repeated "pref" lines are all kept in file order.
std::optional<ReplayFile> ReplayFile::ReadFrom(std::istream& in, const std::string& name,
                                               std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ReplayFile> {
        if (error) *error = "replay '" + name + "': " + why;
        return std::nullopt;
    };
    ReplayFile r;
    enum class Section { Magic, Header, Frames, Profile, End } at = Section::Magic;
    size_t lineNo = 0;
    bool anyBytes = false;
    std::string text;
    while (std::getline(in, text)) {
        anyBytes = true;
        // A crash may cut the last line short; only whole lines count.
        if (in.eof()) break;
        const std::string_view line(text);
        ++lineNo;
        const auto bad = [&](const std::string& why) {
            return fail("line " + std::to_string(lineNo) + ": " + why);
        };
        const std::vector<std::string_view> w = Words(line);
        if (at == Section::Magic) {
            const std::string_view magic(kMagic);
            // The magic is itself two words, so the version is the third. Any version but kVersion
            // is refused, older or newer.
            if (line.substr(0, magic.size()) != magic || w.size() != 3)
                return fail("is not a desk-raid replay");
            int version = 0;
            if (!Parse(w[2], version)) return fail("is not a desk-raid replay");
            if (version != kVersion)
                return fail("was written in replay format " + std::string(w[2]) +
                            "; this game reads format " + std::to_string(kVersion));
            at = Section::Header;
            continue;
        }
        if (at == Section::End) return bad("text after the end");
        if (w.empty()) return bad("empty line");
        const std::string_view tag = w[0];
        if (at == Section::Header) {
            // A known tag with a bad value matches none of these tests and ends at the "is not a
            // header line" error below.
            if (tag == "seed" && w.size() == 2 && Parse(w[1], r.seed)) continue;
            if (tag == "clock" && w.size() == 2 && Parse(w[1], r.clockTicks) && r.clockTicks >= 0) continue;
            if (tag == "offline" && w.size() == 2 && ParseFlag(w[1], r.offline)) continue;
            if (tag == "no-ads" && w.size() == 2 && ParseFlag(w[1], r.noAds)) continue;
            if (tag == "pref" && w.size() == 3) {
                std::string key, value;
                if (!Unhex(w[1], key) || !Unhex(w[2], value) || key.empty())
                    return bad("a damaged preference");
                r.prefs.emplace_back(std::move(key), std::move(value));
                continue;
            }
            if (tag == "frames" && w.size() == 1) {
                at = Section::Frames;
                continue;
            }
            return bad("'" + Shown(line) + "' is not a header line");
        }
        if (tag == "f" && w.size() == 2 && at == Section::Frames) {
            float dt = 0;
            if (!ParseFloat(w[1], dt) || dt < 0 || dt > 3600) return bad("a damaged frame time");
            if (r.frames_.size() >= UINT32_MAX) return bad("too many frames");
            r.frames_.push_back({dt, static_cast<uint32_t>(r.events_.size())});
            continue;
        }
        if (tag == "s" && w.size() == 3 && at == Section::Frames) {
            int width = 0, height = 0;
            if (r.frames_.empty() || !Parse(w[1], width) || !Parse(w[2], height) || width < 1 || height < 1 ||
                width > 16384 || height > 16384)
                return bad("a damaged screen size");
            r.SetScreen(width, height);
            continue;
        }
        if (tag == "e" && w.size() == 6 && at == Section::Frames) {
            int type = 0;
            InputEvent e;
            if (r.frames_.empty() || !Parse(w[1], type) || type < 0 ||
                type >= static_cast<int>(InputEvent::Type::Count) || !Parse(w[2], e.code) ||
                !ParseFlag(w[3], e.down) || !ParseFloat(w[4], e.position.x) ||
                !ParseFloat(w[5], e.position.y))
                return bad("a damaged input event");
            // The cast waits until the number has been checked against Count; ValidEvent then
            // needs the type to know which codes to allow.
            e.type = static_cast<InputEvent::Type>(type);
            if (!ValidEvent(e)) return bad("an input event with an unknown key or button");
            if (!r.AddEvent(e)) return bad("too many input events");
            continue;
        }
        if (tag == "profile" && w.size() == 2 && at == Section::Frames) {
            std::string profile;
            if (!Unhex(w[1], profile)) return bad("a damaged profile");
            r.profile = std::move(profile);
            // Moving on here means only "end" may follow: a second profile or another frame is
            // refused.
            at = Section::Profile;
            continue;
        }
        if (tag == "end" && w.size() == 1 && (at == Section::Frames || at == Section::Profile)) {
            r.finished = true;
            at = Section::End;
            continue;
        }
        return bad("'" + Shown(line) + "' does not belong here");
    }
    // A read error also ends the loop, so it is tested first; otherwise a failing disk would look
    // like a recording cut short by a crash.
    if (in.bad()) return fail("cannot be read");
    if (at == Section::Magic) return fail(anyBytes ? "is not a desk-raid replay" : "is empty");
    // A file cut right after its "frames" line does pass, with no frames in it.
    if (at == Section::Header) return fail("ends before its first frame");
    return r;
}

}  // namespace app
