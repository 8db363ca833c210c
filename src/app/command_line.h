// The command line of the zdays program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zd {

struct Options {
    bool headless = false;
    std::string scene;   // empty: the game's first scene
    double seconds = 0;  // headless: game seconds to run (0 = until the game quits)
    double dt = 0.02;    // headless: the fixed frame time
    uint64_t seed = 0;   // 0: seeded from the clock
    bool seed_given = false;
    std::string prefs;  // preference store path; empty = the default place
    std::string log;    // diagnostic log: a file, "-" for stderr, empty = off
    bool bot = false;
    bool auto_turret = false;
    long frames = 0;  // desktop: render this many frames then stop (with --screenshot)
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string bindings;  // desktop: a file of key bindings
};

// Parses argv. Returns the exit code to stop with (0 after --help), or nullopt to run.
std::optional<int> parse_command_line(int argc, char** argv, Options& out);

}  // namespace zd
