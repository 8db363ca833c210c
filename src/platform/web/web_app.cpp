/*
 * Runs the game on a web page. run_web builds the one WebApp, opens its session, registers the
 * page's listeners and hands frame to Emscripten's main loop. The event callbacks get no user
 * data, so they reach the session through g_app and pass on its answer on whether the event was
 * used. frame steps the session until the game quits or has no scene, and then stop ends the loop
 * for good. zd_web_state reads the same g_app whenever the page asks.
 */
#include "platform/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "platform/web/web_js.h"
#include "platform/web/web_session.h"

namespace zd {

namespace {

struct WebApp {
    Engine* engine = nullptr;
    std::unique_ptr<WebSession> session;
    WebStateSource state;
    // In milliseconds, as emscripten_get_now gives them.
    double last = 0;
    long frames = 0;
    bool stopped = false;
};
// Null until run_web starts. The event callbacks do not check it, so they may be registered only
// once the session is open.
WebApp* g_app = nullptr;

// The flag outlasts the cancelled loop: zd_web_state reports it, and frame returns at once if it
// is still called.
void stop(const std::string& why) {
    g_app->stopped = true;
    emscripten_cancel_main_loop();
    zd_js_notice(why.c_str());
}

void frame(void*) {
    WebApp& a = *g_app;
    if (a.stopped) return;
    const double now = emscripten_get_now();
    // Each frame advances the game by the time the last one took, at most 0.1 s (a hidden page
    // gets no frames; on its return the game does not leap ahead).
    float dt = static_cast<float>((now - a.last) / 1000.0);
    a.last = now;
    // The lower bound keeps time moving when two frames carry the same timestamp: 0 ms steps
    // 0.0001 s, 250 ms steps 0.1 s.
    a.session->step(std::clamp(dt, 1e-4f, 0.1f));
    ++a.frames;
    if (a.engine->app.quit_requested()) {
        stop("The game has ended. Reload the page to play again.");
    } else if (!a.engine->scene()) {
        stop("The game stopped: a scene could not be loaded (see the console).");
    }
}

// A true result makes Emscripten suppress the browser's default action for the event.
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
    return g_app->session->on_touch(type, *e);
}
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    return g_app->session->on_mouse(type, *e);
}
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    return g_app->session->on_key(type, *e);
}
EM_BOOL on_lock(int, const EmscriptenPointerlockChangeEvent* e, void*) {
    g_app->session->on_pointer_lock(e->isActive);
    return EM_FALSE;
}
EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_app->session->on_hidden(e->hidden);
    return EM_FALSE;
}
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    g_app->session->on_blur();
    return EM_FALSE;
}

void listen() {
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, on_touch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, on_touch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, on_mouse);
    // On the window, not the canvas, so that a button released outside the canvas still ends its
    // press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                              on_lock);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_blur);
}

}  // namespace

// The page's view of the game, as one JSON text (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zd_web_state() {
    // Static, so the returned pointer stays good after the call.
    static std::string text;
    nlohmann::json out;
    if (!g_app) {
        out["running"] = false;
    } else {
        Engine& e = *g_app->engine;
        out["running"] = !g_app->stopped;
        out["frames"] = g_app->frames;
        out["scene"] = e.scene() ? e.scene()->name() : "";
        out["time"] = e.clock.time_since_start();
        if (g_app->session) g_app->session->describe(out);
        if (g_app->state) g_app->state(e, out);
    }
    // Invalid UTF-8 in a name or text is replaced; the default handler would throw.
    text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

int run_web(Engine& engine, WebStateSource state) {
    g_app = new WebApp;  // lives as long as the page
    g_app->engine = &engine;
    g_app->state = std::move(state);
    g_app->session = std::make_unique<WebSession>(engine);
    std::string error;
    if (!g_app->session->open(error)) {
        report_error(error);
        zd_js_notice(("The game cannot start here: " + error + ".").c_str());
        // Destroying the session undoes whatever part of open succeeded.
        g_app->session.reset();
        return 2;
    }
    listen();
    // Set last, so that the first frame does not count the time spent opening.
    g_app->last = emscripten_get_now();
    // A rate of 0 follows the browser's animation frames. EM_TRUE leaves by throwing out of the
    // caller, so nothing after this runs.
    emscripten_set_main_loop_arg(frame, nullptr, 0, EM_TRUE);
    return 0;  // not reached: the loop takes over
}

}  // namespace zd
