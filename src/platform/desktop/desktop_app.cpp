#include "platform/desktop/desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/desktop/desktop_session.h"
#include "platform/log.h"

namespace zd {

int run_desktop(Engine& engine, const Options& o) {
    SDL_SetMainReady();
    DesktopSession session(engine);
    SessionConfig config;
    config.width = o.width, config.height = o.height;
    config.fullscreen = o.fullscreen;
    config.bindings = o.bindings;
    if (!o.screenshot.empty() && o.frames <= 0) {
        report_error("--screenshot needs --frames N (the frame to take)");
        return 2;
    }
    std::string error;
    BindingConfig checked;
    if (!o.bindings.empty() && !load_bindings_file(o.bindings, checked, error)) {
        report_error(error);
        return 2;
    }
    if (!session.open(config, error)) {
        report_error(error + "; no window can be shown here, run with --headless instead");
        return 2;
    }

    // A fixed number of frames (fixed 1/60 s each, for repeatable pictures), then a screenshot.
    if (o.frames > 0) {
        for (long i = 0; i < o.frames && engine.scene(); ++i) {
            if (!session.handle_events()) break;
            session.step(1.0f / 60.0f);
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
        return rc;
    }

    // Real time: each frame advances the game by the time the last one took, at most 0.1 s (the
    // engine runs its fixed physics steps inside, up to its step cap).
    auto last = std::chrono::steady_clock::now();
    while (engine.scene() && session.handle_events()) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        session.step(std::clamp(dt, 1e-4f, 0.1f));
        session.present();
    }
    return engine.scene() ? 0 : 1;
}

}  // namespace zd
