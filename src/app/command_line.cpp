#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace zd {

std::optional<int> parse_command_line(int argc, char** argv, Options& o) {
    CLI::App app{"ZDays - survive the nights. Runs in a window, or headless for tests and bots."};
    app.add_flag("--headless", o.headless, "Run with no window, GPU or sound card");
    app.add_option("--scene", o.scene, "Scene to start in (e.g. yard)");
    app.add_option("--seconds", o.seconds, "Headless: game seconds to run")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.dt, "Headless: frame time in seconds")->check(CLI::Range(0.001, 1.0));
    auto* seed = app.add_option("--seed", o.seed, "Random seed (default: from the clock)");
    app.add_option("--prefs", o.prefs,
                   "Saved-progress store file (default: $XDG_DATA_HOME/zdays/prefs.sqlite3)");
    app.add_option("--log", o.log, "Write the game's diagnostic log to FILE ('-' for stderr)");
    app.add_flag("--bot", o.bot, "Let the bot play through the touch controls");
    app.add_flag("--auto-turret", o.auto_turret,
                 "Test aid: every second, damage each living zombie within 15 m of the player");
    app.add_option("--frames", o.frames, "Render this many frames, then stop")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame rendered");
    std::string size;
    app.add_option("--size", size, "Window size WxH (default 1280x720)");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_option("--bindings", o.bindings, "Key and gamepad bindings file");
    try {
        app.parse(argc, argv);
        if (!size.empty()) {
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
                w < 64 || h < 64 || w > 16384 || h > 16384)
                throw CLI::ValidationError("--size",
                                           "expected WxH such as 1280x720, got '" + size + "'");
            o.width = w;
            o.height = h;
        }
        if (!o.screenshot.empty() && o.headless)
            throw CLI::ValidationError("--screenshot", "needs a window; drop --headless");
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    o.seed_given = seed->count() > 0;
    return std::nullopt;
}

}  // namespace zd
