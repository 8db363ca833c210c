#include "platform/desktop/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/desktop/desktop_session.h"
#include "platform/log.h"

namespace zd {

namespace {

using WallClock = std::chrono::steady_clock;

// The shortest time one frame may take: the display's refresh period, or 1/60 s when the
// display does not say.
WallClock::duration frame_period(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int rate = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) rate = mode.refresh_rate;
    if (rate < 24 || rate > 1000) rate = 60;
    return std::chrono::duration_cast<WallClock::duration>(
        std::chrono::duration<double>(1.0 / rate));
}

bool window_shown(SDL_Window* window) {
    return !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

}  // namespace

bool touch_controls_always(Engine& engine, const std::string& mode) {
    PlayerOptions v = engine.options.values();
    // Older versions kept the choice with the saved progress: it is taken over once, and the
    // options file is the source from then on.
    constexpr const char* kOldKey = "desktop_touch_controls_always";
    bool changed = false;
    if (!v.touch_controls_always && engine.prefs().has_key(kOldKey)) {
        v.touch_controls_always = engine.prefs().get_int(kOldKey) != 0;
        changed = true;
    }
    if (!mode.empty() && v.touch_controls_always != (mode == "always")) {
        v.touch_controls_always = mode == "always";
        changed = true;
    }
    std::string error;
    if (changed && !engine.options.set(v, error))
        report_error(error + "; the on-screen controls' setting lasts this launch");
    return v.touch_controls_always.value_or(false);
}

DesktopRun run_desktop(Engine& engine, const DesktopOptions& o) {
    SDL_SetMainReady();
    DesktopRun run;
    DesktopSession session(engine);
    SessionConfig config;
    config.width = o.width, config.height = o.height;
    config.fullscreen = o.fullscreen;
    config.bindings = o.bindings;
    config.touch_controls_always = touch_controls_always(engine, o.touch_controls);
    config.pictures_dir = o.pictures;
    config.record_audio = o.record_audio;
    std::string error;
    if (!session.open(config, error)) {
        report_error(error);
        run.code = 2;
        return run;
    }
    run.played = true;
    const auto wall_start = WallClock::now();
    auto finish = [&](int code) {
        run.code = code;
        run.wall_seconds = std::chrono::duration<double>(WallClock::now() - wall_start).count();
        return run;
    };

    // A fixed number of frames (fixed 1/60 s each, for repeatable pictures), then a screenshot.
    if (o.frames > 0) {
        for (long i = 0; i < o.frames && engine.scene(); ++i) {
            if (!session.handle_events()) break;
            session.step(1.0f / 60.0f);
            ++run.frames;
            run.game_seconds = static_cast<double>(run.frames) / 60.0;
            if (i + 1 < o.frames) session.present();
        }
        int rc = 0;
        if (!o.screenshot.empty()) {
            Image img = session.capture();
            if (!write_png(o.screenshot, img, error)) {
                report_error(error);
                rc = 1;
            }
        }
        session.present();
        return finish(rc);
    }

    // Real time: each frame advances the game by the time the last one took, at most 0.1 s (the
    // engine runs its fixed physics steps inside, up to its step cap).
    const WallClock::duration period = frame_period(session.sdl_window());
    auto last = WallClock::now();
    while (engine.scene() && session.handle_events()) {
        if (!window_shown(session.sdl_window())) {
            // Nothing to draw: sleep until something happens; the game waits meanwhile.
            SDL_WaitEventTimeout(nullptr, 100);
            last = WallClock::now();
            continue;
        }
        const auto start = WallClock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        dt = std::clamp(dt, 1e-4f, 0.1f);
        session.step(dt);
        session.present();
        ++run.frames;
        run.game_seconds += dt;
        if (o.seconds > 0 && run.game_seconds >= o.seconds) break;
        // Where vsync does not hold the swap (no vsync, software GL), hold the frame here.
        std::this_thread::sleep_until(start + period);
    }
    return finish(engine.scene() ? 0 : 1);
}

}  // namespace zd
