/*
 * Turns the program's arguments into an AppOptions by way of one table, with a row per option that
 * holds its name, value kind, range, help and a function that stores it. ParseCommandLine walks
 * the words, finds each row, reads and checks its value and calls the row's function, then hands
 * over to CheckCombination for the rules between options. The first refusal ends the parse and
 * travels back in the CommandLine as an error line and exit code. UsageText prints the same table,
 * and PrintIfExiting writes out whatever a finished or refused parse left to say.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

namespace hh {

namespace {

// Bounds --mission only. The texts that say 14, in the help and in CheckCombination, are written
// by hand and have to change with it.
constexpr int kLastMission = 14;

// What follows an option on the command line.
enum class Value {
    None,  // a switch
    Int,   // a whole decimal number in [min, max]
    Text,  // any non-empty text
};

// Rows are filled by position, so the field order matters; min and max come last so that switches
// and texts can leave them out. The views point at string literals, which live as long as the
// program.
struct Option {
    std::string_view name;
    Value value = Value::None;
    std::string_view placeholder;  // shown in the help text: "N", "DIR"
    std::string_view help;
    // Stores a switch (`text` empty, `number` 0), a number or a text in the options.
    // Returns what the option accepts when the value is refused (a number's range is
    // checked before this is called), else an empty view.
    std::string_view (*apply)(AppOptions&, std::string_view text, int number);
    // Both ends are inclusive and are read only for Value::Int. An Int row that omits them would
    // accept nothing but 0.
    int min = 0;
    int max = 0;
};

// Captureless lambdas keep each option's effect next to its name and help.
const Option kOptions[] = {
    {"--help", Value::None, "", "print this help and exit (also -h)", nullptr},
    {"--version", Value::None, "", "print the game's version and exit",
     [](AppOptions& o, std::string_view, int) { o.version = true; return std::string_view(); }},
    {"--verbose", Value::None, "", "print the developers' log lines on stderr (as HH_DEBUG=1 does)",
     [](AppOptions& o, std::string_view, int) { o.verbose = true; return std::string_view(); }},
    {"--data-dir", Value::Text, "DIR",
     "keep progress and settings here (default $XDG_DATA_HOME/hitchhaul and $XDG_CONFIG_HOME/hitchhaul)",
     [](AppOptions& o, std::string_view v, int) { o.dataDir = v; return std::string_view(); }},
    {"--assets", Value::Text, "DIR", "where the game's data files are (default: found beside the program)",
     [](AppOptions& o, std::string_view v, int) { o.assetsDir = v; return std::string_view(); }},
    {"--fullscreen", Value::None, "", "start in fullscreen",
     [](AppOptions& o, std::string_view, int) { o.fullscreen = true; return std::string_view(); }},
    {"--windowed", Value::None, "", "start in a window",
     [](AppOptions& o, std::string_view, int) { o.windowed = true; return std::string_view(); }},
    {"--size", Value::Text, "WxH", "window size (default 1280x720)",
     [](AppOptions& o, std::string_view v, int) {
         const std::string_view accepts = "a size WxH in whole pixels, from 320x240 to 16384x16384";
         // The first lowercase x splits the text: "1280x720" gives "1280" and "720". In "1x2x3"
         // the second half is "2x3", which fails as a number.
         const size_t x = v.find('x');
         if (x == std::string_view::npos) return accepts;
         int w = 0, h = 0;
         const std::string_view ws = v.substr(0, x), hs = v.substr(x + 1);
         auto whole = [](std::string_view s, int& out) {
             // Six characters are more than 16384 needs, so overlong input is dropped before it is
             // converted.
             if (s.empty() || s.size() > 6) return false;
             const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
             // from_chars stops at the first character that is no digit, so the end check is what
             // refuses "720p".
             return ec == std::errc() && end == s.data() + s.size() && s[0] != '-' && s[0] != '+';
         };
         // The minimum differs by side: 320x240 passes, while 240x320 is refused for its width.
         if (!whole(ws, w) || !whole(hs, h) || w < 320 || h < 240 || w > 16384 || h > 16384) return accepts;
         // Stored only once both halves have passed, so a refused size leaves the defaults as they
         // were. sizeGiven tells an explicit 1280x720 from the default of the same value.
         o.width = w;
         o.height = h;
         o.sizeGiven = true;
         return std::string_view();
     }},
    {"--max-fps", Value::Int, "N", "frame cap where vsync does not hold, 1 to 1000 (default: the frame cap setting, 60)",
     [](AppOptions& o, std::string_view, int n) { o.maxFps = n; return std::string_view(); }, 1, 1000},
    {"--quality", Value::Text, "PRESET", "graphics preset: low, medium or high (default: the one last chosen)",
     [](AppOptions& o, std::string_view v, int) {
         // The match is exact, so "High" is refused. The preset stays text here and is parsed in
         // PrepareWindowedGame.
         if (v != "low" && v != "medium" && v != "high") return std::string_view("low, medium or high");
         o.quality = v;
         return std::string_view();
     }},
    {"--mute", Value::None, "", "no sound",
     [](AppOptions& o, std::string_view, int) { o.mute = true; return std::string_view(); }},
    {"--font", Value::Text, "FILE", "use this font for interface text",
     [](AppOptions& o, std::string_view v, int) { o.font = v; return std::string_view(); }},
    {"--simulate-ads", Value::None, "", "the desktop host grants rewarded videos after 2 s",
     [](AppOptions& o, std::string_view, int) { o.simulateAds = true; return std::string_view(); }},
    {"--scene", Value::Text, "NAME", "scene to show first (default MainMenu; GamePlay with --mission)",
     [](AppOptions& o, std::string_view v, int) {
         // The name is not checked here, as the scenes are known only once the engine has booted.
         o.scene = v;
         o.sceneGiven = true;
         return std::string_view();
     }},
    {"--mission", Value::Int, "N", "mission to play, 0 to 14",
     [](AppOptions& o, std::string_view, int n) {
         // Mission 0 is also the field's default, so the flag is what shows that a mission was
         // asked for.
         o.mission = n;
         o.missionGiven = true;
         return std::string_view();
     },
     0, kLastMission},
    {"--screenshot", Value::Text, "FILE", "render --frames N frames, save a PNG, exit",
     [](AppOptions& o, std::string_view v, int) { o.screenshot = v; return std::string_view(); }},
    {"--frames", Value::Int, "N", "frames to render before the screenshot, 1 to 100000 (default 60)",
     [](AppOptions& o, std::string_view, int n) { o.frames = n; return std::string_view(); }, 1, 100000},
    {"--headless", Value::None, "", "no window and no sound device; with one of --demo, --autopilot, --buy/--select",
     [](AppOptions& o, std::string_view, int) { o.headless = true; return std::string_view(); }},
    {"--demo", Value::None, "", "  set up progress and mission 0 and print what exists",
     [](AppOptions& o, std::string_view, int) { o.demo = true; return std::string_view(); }},
    {"--autopilot", Value::None, "", "  the autopilot plays --mission N (without --headless: in the window, for "
                                     "watching), or --all missions",
     [](AppOptions& o, std::string_view, int) { o.autopilot = true; return std::string_view(); }},
    {"--all", Value::None, "", "  with --autopilot: missions 0 to 14 in one go (not with --mission)",
     [](AppOptions& o, std::string_view, int) { o.allMissions = true; return std::string_view(); }},
    {"--buy", Value::Int, "N", "  in the garage, buy truck N (1 to 6) as its buy button does",
     [](AppOptions& o, std::string_view, int n) { o.buyTruck = n; return std::string_view(); }, 1, 6},
    {"--select", Value::Int, "N", "  in the garage, select truck N (1 to 6) as its select button does",
     [](AppOptions& o, std::string_view, int n) { o.selectTruck = n; return std::string_view(); }, 1, 6},
};

// Matches whole names only, so "--miss" finds nothing. The result points into the static table and
// stays valid; nullptr means no such option.
const Option* Find(std::string_view name) {
    for (const Option& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// A whole decimal number: an optional minus and digits, nothing else (no spaces, no
// plus sign, no fraction), that fits an int.
bool ParseWhole(std::string_view s, int& out) {
    if (s.empty() || s[0] == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // "12.5" stops at the point and "99999999999" overflows an int, so both are refused. "-1" does
    // parse, and is left to the caller's range check.
    return ec == std::errc() && end == s.data() + s.size();
}

// Adds the program name and the newline, so callers pass a bare sentence. Options stored before
// the refusal stay in the result.
CommandLine UsageError(CommandLine result, const std::string& line) {
    result.exitNow = true;
    result.exitCode = 2;
    result.error = "hitchhaul: " + line + "\n";
    return result;
}

// Checks that hold between options.
CommandLine CheckCombination(CommandLine result) {
    // Refers to the by-value parameter, so changes made through it reach the returned result.
    AppOptions& o = result.options;
    // Truck numbers start at 1, so any non-zero value means the option was given.
    const bool garage = o.buyTruck || o.selectTruck;
    if (o.allMissions && !o.autopilot) return UsageError(result, "--all works only with --autopilot");
    if (o.allMissions && o.missionGiven)
        return UsageError(result, "--all plays every mission from 0; leave out --mission, or drop --all to play one");
    // Counts the modes: --demo with --buy 2 makes two and is refused, while --buy 2 with --select
    // 3 is one garage run.
    if (int(o.demo) + int(o.autopilot) + int(garage) > 1)
        return UsageError(result, "choose one of --demo, --autopilot and --buy/--select");
    if (o.autopilot && !o.allMissions && !o.missionGiven)
        return UsageError(result, "--autopilot needs --mission N (0 to 14) or --all");
    // The autopilot plays one mission in the window for watching; the whole run of
    // --all is a headless one.
    if (o.demo || garage || (o.autopilot && o.allMissions)) o.headless = true;
    // Has to follow the line that switches headless on for the modes implying it. What is caught
    // here is --headless with no mode to run.
    if (o.headless && !o.demo && !o.autopilot && !garage)
        return UsageError(result, "--headless needs --demo, --autopilot or --buy/--select");
    if (o.fullscreen && o.windowed) return UsageError(result, "choose one of --fullscreen and --windowed");
    // --mission 3 alone opens GamePlay; with --scene MainMenu as well, the menu stays.
    if (o.missionGiven && !o.sceneGiven) o.scene = "GamePlay";
    return result;
}

}  // namespace

// Rows appear in table order, so an indented option must stay below the one it belongs to.
std::string UsageText() {
    std::string text = "usage: hitchhaul [options]\nHitch & Haul " HH_VERSION ", a 3D truck-and-trailer delivery game\n";
    for (const Option& option : kOptions) {
        std::string left = "  ";
        std::string_view help = option.help;
        // A help text starting with two spaces belongs to the option above it.
        if (help.starts_with("  ")) {
            left += "    ";
            help.remove_prefix(2);
        }
        // The short form is no table row; it exists only here and in ParseCommandLine.
        if (option.name == "--help") left += "-h, ";
        left += option.name;
        if (!option.placeholder.empty()) left += " " + std::string(option.placeholder);
        // Help starts at column 24: "  --data-dir DIR" is 16 characters and gets 8 spaces. A
        // longer left part gets two spaces, so the texts never touch.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        text += left + std::string(help) + "\n";
    }
    return text;
}

// Skips argv[0] and reads left to right, so a repeated option overwrites the earlier one:
// --mission 2 --mission 5 plays 5.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h") arg = "--help";
        // --name=value gives the value in the same word.
        std::optional<std::string_view> attached;
        // Splits at the first equals sign only, so --data-dir=a=b gives the value "a=b".
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            attached = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* option = Find(arg);
        if (!option) return UsageError(result, "unknown option " + std::string(arg) + " (--help lists them)");
        // An empty attached value counts too, so "--mute=" is refused.
        if (option->value == Value::None && attached)
            return UsageError(result, std::string(arg) + " takes no value, not \"" + std::string(*attached) + "\"");
        // Must come before the call to apply, which is null in this row. Later words are not read
        // and the combination checks are skipped, but a bad word before --help is still reported.
        if (option->name == "--help") {
            result.exitNow = true;
            result.out = UsageText();
            return result;
        }
        std::string_view text;
        int number = 0;
        if (option->value != Value::None) {
            const std::string needs = std::string(arg) + " needs a value: " + std::string(option->placeholder);
            // Taking the next word also advances the loop, so the value is not read again as an
            // option. A single dash is let through, so "--mission -1" gets the range message.
            if (attached) text = *attached;
            else if (i + 1 < argc) text = argv[++i];
            else return UsageError(result, needs);
            // An option where the value should be is a forgotten value, not a folder or
            // file of that name (a path may start with ./ to mean one).
            if (text.starts_with("--"))
                return UsageError(result, needs + ", not the option " + std::string(text));
            if (option->value == Value::Int &&
                (!ParseWhole(text, number) || number < option->min || number > option->max)) {
                return UsageError(result, std::string(arg) + " wants a whole number from " +
                                              std::to_string(option->min) + " to " + std::to_string(option->max) +
                                              ", not \"" + std::string(text) + "\"");
            }
            // Catches "--font=": an empty string in AppOptions stands for an option not given.
            if (option->value == Value::Text && text.empty()) return UsageError(result, needs);
        }
        // The value has passed the general checks by now; the row's function may still refuse it
        // and then changes nothing.
        const std::string_view accepts = option->apply(result.options, text, number);
        if (!accepts.empty())
            return UsageError(result, std::string(arg) + " wants " + std::string(accepts) + ", not \"" +
                                          std::string(text) + "\"");
    }
    return CheckCombination(std::move(result));
}

// --version sets only options.version, so this returns false for it and main prints the version
// itself.
bool PrintIfExiting(const CommandLine& line) {
    if (!line.exitNow) return false;
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.error.c_str(), stderr);
    return true;
}

}  // namespace hh
