/*
 * Turns the program's words into an Options value in one pass from left to right, then refuses
 * options that contradict each other. The first problem found ends the work: its message goes into
 * ParseResult::error, and an empty error means the rest of the result can be used. The word
 * "profile" cuts the pass short and hands the words after it on unparsed. The help text and the
 * check of --show both ask ShowState for the names.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/ShowState.h"
#include "game/audio/VolumeSettings.h"

namespace app {

namespace {
// Reads the whole of s as an unsigned-looking decimal number. The caller's choice of T sets the
// range, since from_chars reports a number too large for T as an error. After a false return out
// may still have changed: "12x" leaves 12 in it.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    // from_chars accepts a minus for signed types, so "-0" would otherwise pass as zero.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text as well, because from_chars stops without an
    // error at the first character that is no digit.
    return ec == std::errc() && p == s.data() + s.size();
}
// The --show names, wrapped under the option's text.
std::string ShowNames() {
    // The indent is one space short of the column of the option texts, as each name brings its own
    // leading space.
    std::string out, line = "                 ";
    for (const std::string& name : ShowState::Names()) {
        // The 1 counts that leading space, so a line may be exactly 104 characters long: at 96, a
        // name of 7 still fits and one of 8 starts a new line.
        if (line.size() + 1 + name.size() > 104) {
            out += line + "\n";
            line = "                 ";
        }
        line += " " + name;
    }
    // The loop only stores a line when the next name overflows it, so the last one is added here.
    return out + line + "\n";
}
}  // namespace

// The figures are written out by hand: 3 to 1000 repeats kMinFps and kMaxFps, and the frame
// defaults 60 and 1800 repeat those in PlayCountedFrames. Change them together.
std::string Usage() {
    return "usage: desk-raid [--headless] [--frames N] [--fps N] [--seed S] [--data-dir DIR] [--offline] "
           "[--no-ads]\n"
           "                 [--window WxH] [--fullscreen] [--screenshot FILE.png] [--volume "
           "music=N,effects=N]\n"
           "                 [--lang ko|en|ja] [--autoplay [careful|careless]] [--record FILE] [--replay "
           "FILE] [--help] "
           "[--version]\n"
           "                 [--show NAME]\n"
           "       desk-raid [--data-dir DIR] profile show|export FILE|import FILE|reset|restore [KEY]\n"
           "  --headless      run without a window or sound, on a virtual clock (60 Hz unless --fps says)\n"
           "  --frames N      stop after N frames\n"
           "  --fps N         frames a second of the virtual clock of --headless, --frames and --screenshot\n"
           "                  (3 to 1000, default 60): the same game, stepped in longer or shorter frames\n"
           "  --seed S        seed the game's random source (default: from the clock)\n"
           "  --data-dir DIR  where the profile and settings are kept\n"
           "                  (default: $XDG_DATA_HOME/desk-raid or ~/.local/share/desk-raid)\n"
           "  --offline       play signed out of the game services\n"
           "  --no-ads        the ad networks never have an ad to show\n"
           "  --window WxH    window size (default 1280x720)\n"
           "  --fullscreen    start in desktop fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --screenshot F  render --frames frames (default 60), write the last one to the PNG file F\n"
           "                  and exit; with SDL_VIDEODRIVER=offscreen no display is needed\n"
           "  --volume music=N,effects=N\n"
           "                  set and keep the music and effects volumes (0 to 100; either alone)\n"
           "  --lang ko|en|ja play in Korean, English or Japanese and keep it, as the settings' flags do\n"
           "                  (default: the profile's language; a new one takes the system's)\n"
           "  --autoplay [careful|careless]\n"
           "                  the game plays itself through the screen and the keys (default: careful)\n"
           "  --record FILE   write the seed and every frame's input to FILE, to be played back\n"
           "  --replay FILE   play a recorded game back (with --headless or in the window) and check\n"
           "                  that it ends in the recorded profile; the profile starts in memory, or in\n"
           "                  --data-dir DIR when that folder holds no profile yet\n"
           "developer options:\n"
           "  --show NAME     bring the game to the window or stage NAME as a player would, hold it until\n"
           "                  it has settled, then end (with --screenshot, draw it); status 1 when it\n"
           "                  never got there within --frames (default 1800); the profile in --data-dir\n"
           "                  decides what it shows. NAME is one of:\n" +
           ShowNames();
}

// Expects the words without the program's name, since args[0] is already read as an option. --help
// and --version are only noted, so a mistake after them is still reported.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // Writes into the shared r and returns a copy of it, so a failed result still carries the
    // options read before the mistake. Callers have to look at error first.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "profile") {
            // Only the data folder means anything to the profile tool; it reads its own options after.
            const Options& o = r.options;
            // The optional fields are tested for presence, not value, so "--seed 0" counts as
            // given. A new option has to be added to this list to be refused here too.
            if (o.headless || o.frames || o.fps || o.seed || o.offline || o.noAds || o.help || o.version ||
                o.window || o.fullscreen || o.screenshot || o.musicVolume || o.effectsVolume || o.record ||
                o.replay || o.autoplay || o.language || o.show)
                return fail("only --data-dir may come before 'profile'");
            r.profile = true;
            // For example, "--data-dir d profile export f" becomes "--data-dir", "d", "export",
            // "f".
            if (o.dataDir) r.profileArgs = {"--data-dir", *o.dataDir};
            r.profileArgs.insert(r.profileArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                 args.end());
            // Leaves before the checks of combinations below, which the list above has already
            // made pointless.
            return ParseResult(r);
        }
        std::string value;
        bool hasInline = false;
        // Only the first equals sign splits the word, so "--volume=music=10" gives the option
        // "--volume" and the value "music=10".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value must be copied out before the next line cuts it off a.
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Moving i here makes the loop skip the value, so in "--data-dir profile" the second word
        // is a folder and not the profile command. An inline value may be empty, as in
        // "--record=", which is why callers test for that themselves.
        auto needValue = [&]() -> bool {
            if (hasInline) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        // A switch given a value, such as "--headless=1", matches no branch and ends as an unknown
        // option.
        if (a == "--headless" && !hasInline) {
            r.options.headless = true;
        } else if (a == "--offline" && !hasInline) {
            r.options.offline = true;
        } else if (a == "--no-ads" && !hasInline) {
            r.options.noAds = true;
        } else if (a == "--fullscreen" && !hasInline) {
            r.options.fullscreen = true;
        } else if (a == "--window") {
            if (!needValue()) return fail("--window needs a size such as 1280x720");
            const auto x = value.find('x');
            int w = 0, h = 0;
            // The missing x has to be tested first, because npos + 1 wraps to 0 and the height
            // would be read from the whole text. "1280x720x2" fails as "720x2" is no number.
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) ||
                !ParseNumber(value.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return fail("--window: '" + value + "' is not a size such as 1280x720");
            r.options.window = std::pair{w, h};
        } else if (a == "--screenshot") {
            if (!needValue() || value.empty()) return fail("--screenshot needs a PNG file name");
            r.options.screenshot = value;
        } else if ((a == "--help" || a == "-h") && !hasInline) {
            r.options.help = true;
        } else if (a == "--version" && !hasInline) {
            r.options.version = true;
        } else if (a == "--autoplay") {
            // The style is optional: taken when the next word names one.
            if (!hasInline && i + 1 < args.size() && (args[i + 1] == "careful" || args[i + 1] == "careless"))
                value = args[++i];
            else if (!hasInline)
                value = "careful";
            // Only the inline form can fail here. In "--autoplay fast" the style becomes careful
            // and "fast" is then refused as an unknown option.
            if (value != "careful" && value != "careless")
                return fail("--autoplay: '" + value + "' is neither careful nor careless");
            r.options.autoplay = value;
        } else if (a == "--record" || a == "--replay") {
            if (!needValue() || value.empty()) return fail(a + " needs a file name");
            (a == "--record" ? r.options.record : r.options.replay) = value;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!needValue()) return fail("--frames needs a number");
            // With at least one frame, PlayCountedFrames has a last frame in which to take a
            // screenshot.
            if (!ParseNumber(value, n) || n <= 0)
                return fail("--frames: '" + value + "' is not a positive whole number");
            r.options.frames = n;
        } else if (a == "--fps") {
            int n = 0;
            if (!needValue()) return fail("--fps needs a number of frames a second");
            // RunGame's helpers divide by this number, so zero must not get through.
            if (!ParseNumber(value, n) || n < kMinFps || n > kMaxFps)
                return fail("--fps: '" + value + "' is not a whole number of frames a second from " +
                            std::to_string(kMinFps) + " to " + std::to_string(kMaxFps));
            r.options.fps = n;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!needValue()) return fail("--seed needs a number");
            // The full unsigned 64-bit range is accepted, zero included; 18446744073709551616 is
            // one too many and fails.
            if (!ParseNumber(value, s)) return fail("--seed: '" + value + "' is not a whole number");
            r.options.seed = s;
        } else if (a == "--data-dir") {
            if (!needValue()) return fail("--data-dir needs a directory");
            if (value.empty()) return fail("--data-dir: the directory must not be empty");
            r.options.dataDir = value;
        } else if (a == "--volume") {
            if (!needValue()) return fail("--volume needs music=N,effects=N");
            std::string why;
            auto change = game::VolumeSettings::Parse(value, &why);
            if (!change) return fail("--volume: " + why);
            r.options.musicVolume = change->music;
            r.options.effectsVolume = change->effects;
        } else if (a == "--show") {
            if (!needValue() || value.empty()) return fail("--show needs the name of a window or stage");
            // Checked here because RunGame passes the name straight to ShowState::Begin.
            if (!ShowState::Known(value))
                return fail("--show: '" + value + "' is no window or stage it knows (--help lists them)");
            r.options.show = value;
        } else if (a == "--lang") {
            if (!needValue()) return fail("--lang needs ko, en or ja");
            if (value == "ko")
                r.options.language = game::eLanguageType::KOR;
            else if (value == "en")
                r.options.language = game::eLanguageType::ENG;
            else if (value == "ja")
                r.options.language = game::eLanguageType::JPN;
            else
                return fail("--lang: '" + value + "' is none of ko, en and ja");
        } else {
            // Shows the word as typed, where a has lost its "=value" part. No branch took a value,
            // so i still points at it.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    // Combinations are checked after the loop so that the order of the options does not matter.
    if (r.options.screenshot && r.options.headless)
        return fail(
            "--screenshot draws a real frame and cannot be used with --headless "
            "(use SDL_VIDEODRIVER=offscreen to run without a display)");
    // --replay is let through here because the replay check below refuses --fps with a more
    // fitting message.
    if (r.options.fps && !r.options.headless && !r.options.frames && !r.options.screenshot &&
        !r.options.replay)
        return fail(
            "--fps sets the virtual clock and needs --headless, --frames or --screenshot "
            "(the window runs on the real clock)");
    if (r.options.show && (r.options.autoplay || r.options.record || r.options.replay))
        return fail(std::string("--show drives the game itself and cannot be used with ") +
                    (r.options.autoplay ? "--autoplay"
                     : r.options.record ? "--record"
                                        : "--replay"));
    // The first match in the chain is the one named: with both --seed and --fps given, the message
    // speaks of --seed. Options absent from the chain, such as --headless, --data-dir and
    // --volume, may go with a replay, and --show was refused just above.
    if (r.options.replay) {
        // What a replay plays with comes from its file.
        const char* clash = r.options.record       ? "--record"
                            : r.options.autoplay   ? "--autoplay"
                            : r.options.seed       ? "--seed"
                            : r.options.offline    ? "--offline"
                            : r.options.noAds      ? "--no-ads"
                            : r.options.frames     ? "--frames"
                            : r.options.fps        ? "--fps"
                            : r.options.screenshot ? "--screenshot"
                            : r.options.language   ? "--lang"
                                                   : nullptr;
        if (clash)
            return fail(std::string("--replay cannot be used with ") + clash +
                        " (the replay file decides it)");
    }
    // Returned as a copy: were r built in the caller's result, a failure path's copy of r would read
    // from the very place it writes to (the address sanitizer caught it).
    return ParseResult(r);
}

}  // namespace app
