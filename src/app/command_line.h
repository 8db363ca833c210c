// The command line of the zdays program.
//
// Every flag is read as text and checked after parsing (command_line.cpp), so a bad value gets a
// sentence that says what the flag means and what it accepts, and flags that do not apply to the
// chosen mode (a window or --headless) are refused rather than ignored. To add a flag: declare
// it in parse_command_line, and give its value check and its mode rule in check_options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zd {

struct Options {
    bool headless = false;
    std::string scene;   // empty: the game's first scene
    double seconds = 0;  // stop after this many game seconds (0: not given)
    long frames = 0;     // stop after this many frames (0: not given)
    double dt = 0.02;    // headless: the fixed frame time
    uint64_t seed = 0;   // with seed_given false: seeded from the clock
    bool seed_given = false;
    std::string prefs;  // preference store path; empty = the default place (a window) or memory
    std::string log;    // diagnostic log: a file, "-" for stderr, empty = off
    bool bot = false;
    bool auto_turret = false;
    std::string screenshot;  // window: a PNG of the last of --frames frames
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string bindings;        // window: a file of key bindings
    std::string record_audio;    // write what the mixer plays to this WAV file (window or headless)
    std::string touch_controls;  // window: "fade" or "always", remembered; empty: as last set
    std::string lang;            // "vi" or "en" for this launch; empty: as the options say
    std::string record;          // write the seed and every input event to this replay file
    std::string replay;          // play the inputs of this replay file (instead of a player)
    std::string options;         // the options file; empty: the default place or memory

    // A headless run with no end given plays this many game seconds.
    static constexpr double kDefaultHeadlessSeconds = 10;
    // Whether the run stops by itself (and then prints its one-line report).
    bool bounded() const { return headless || seconds > 0 || frames > 0; }
};

// The limits of the numeric flags, for the checks and their messages.
struct OptionLimits {
    static constexpr double kMaxSeconds = 1e6;  // about eleven and a half days of game time
    static constexpr long kMaxFrames = 100'000'000;
    static constexpr double kMinDt = 0.001, kMaxDt = 1.0;
};

// The program's version, as --version prints it.
const char* version();

// Parses argv. Returns the exit code to stop with (0 after --help or --version, 2 after a bad
// command line, with the reason on stderr), or nullopt to run.
std::optional<int> parse_command_line(int argc, char** argv, Options& out);

}  // namespace zd
