/*
 * Forwards each call to the object that `engine()` returns, looked up anew every time, so no state
 * is kept here. References handed out are to the engine's own members or to what its accessors
 * return, so changes made through them reach the engine directly.
 */
#include "platform/services.h"

#include "platform/engine.h"

namespace zd {

float delta_time() {
    return engine().clock.delta_time();
}

float unscaled_delta_time() {
    return engine().clock.unscaled_delta_time();
}

float time_since_start() {
    return engine().clock.time_since_start();
}

float time_scale() {
    return engine().clock.time_scale();
}

void set_time_scale(float s) {
    engine().clock.set_time_scale(s);
}

Random& rng() {
    return engine().random;
}

PreferenceStore& prefs() {
    return engine().prefs();
}

Scene& current_scene() {
    // Dereferenced without a check: a scene must exist before this is called.
    return *engine().scene();
}

void load_scene(const std::string& name) {
    engine().request_scene(name);
}

AudioSystem& engine_audio() {
    return engine().audio;
}

RenderSettings& render_settings() {
    return engine().render;
}

const InputState& input() {
    return engine().input;
}

AppServices& app() {
    return engine().app;
}

OptionsFile& player_options() {
    return engine().options;
}

Language& shown_language() {
    return engine().language;
}

void debug_log(std::string_view line) {
    engine().log.write(line);
}

}  // namespace zd
