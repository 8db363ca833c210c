/*
 * Feeds the page's audio callback from one Mixer: open creates it at the browser's sample rate and
 * publishes it in g_mixer, and without one the callback gets silence, two floats per frame.
 */
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "platform/web/web_js.h"

namespace zd {

namespace {
Mixer* g_mixer = nullptr;  // the mixer the page's audio callback pulls from
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zd_web_audio_mix(float* out, int frames) {
    if (g_mixer)
        g_mixer->mix(out, frames);
    else
        std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
}

WebAudio::~WebAudio() {
    // Cleared before mixer_ is freed, so a later callback finds no dangling pointer; another
    // instance's mixer stays.
    if (g_mixer == mixer_.get()) g_mixer = nullptr;
    zd_js_audio_run(0);
}

bool WebAudio::open(std::string& why) {
    int rate = zd_js_audio_open();
    if (rate <= 0) {
        why = "this browser offers no Web Audio";
        return false;
    }
    mixer_ = std::make_unique<Mixer>(rate);
    g_mixer = mixer_.get();
    return true;
}

void WebAudio::set_running(bool running) {
    zd_js_audio_run(running ? 1 : 0);
}

std::string WebAudio::state() const {
    char buf[32] = "";
    zd_js_audio_state(buf, sizeof buf);
    return buf;
}

}  // namespace zd
