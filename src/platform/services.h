// The engine's services to the game: everything a behaviour may ask of the engine, one line each.
// Behaviours include this header, plus the headers of the components they touch (scene objects,
// physics, animation, audio sources, UI, input, render); they never hold the Engine itself, and
// .ci/check_layers refuses platform/engine.h in a behaviour folder. The frame loop, scene
// registration and the launch aids are the engine's and main()'s business (platform/engine.h).
//
// Everything here is deterministic for a given seed and sequence of frames: none of it reads the
// wall clock, except that unscaled time is whatever real time the frontend measured.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/text.h"

namespace zd {

// ---- time: scaled time counts gameplay timers; unscaled time is the frames' real length --------
// Scaled seconds of this frame (0.02 inside a physics step's hooks).
inline float delta_time() {
    return engine().clock.delta_time();
}
// Real seconds of this frame, whatever the time scale (the run clock, the rest countdown).
inline float unscaled_delta_time() {
    return engine().clock.unscaled_delta_time();
}
// Scaled seconds since the engine started.
inline float time_since_start() {
    return engine().clock.time_since_start();
}
// The global time scale: 1 is normal speed, 0 stops scaled time (a negative value counts as 0).
inline float time_scale() {
    return engine().clock.time_scale();
}
inline void set_time_scale(float s) {
    engine().clock.set_time_scale(s);
}

// ---- random -----------------------------------------------------------------------------------
// The one seeded source: an integer range excludes its top, a float range includes both ends.
inline Random& rng() {
    return engine().random;
}

// ---- saved progress ---------------------------------------------------------------------------
// Money, records, purchases, settings: every write is kept at once; an absent key reads as 0.
// Use the keys of progress/prefs_keys.h.
inline PreferenceStore& prefs() {
    return engine().prefs();
}

// ---- scenes -----------------------------------------------------------------------------------
// The scene whose hooks are running.
inline Scene& current_scene() {
    return *engine().scene();
}
// Asks for another scene by name; the change takes effect after the current frame.
inline void load_scene(const std::string& name) {
    engine().request_scene(name);
}

// ---- sound ------------------------------------------------------------------------------------
// Mixer groups, one-shot sounds, the place's acoustics (sources are components: AudioSource).
inline AudioSystem& engine_audio() {
    return engine().audio;
}

// ---- the view ---------------------------------------------------------------------------------
// Ambient light, fog and sky of the current scene; each scene starts from its file's settings.
inline RenderSettings& render_settings() {
    return engine().render;
}

// ---- input ------------------------------------------------------------------------------------
// Keys and pointer of this frame (touch controls are components: VirtualJoystick, UiButton...).
inline const InputState& input() {
    return engine().input;
}

// ---- the program ------------------------------------------------------------------------------
// Quitting, opening an http(s) link in the browser, the pointer's visibility and lock.
inline AppServices& app() {
    return engine().app;
}

// ---- the diagnostic log -----------------------------------------------------------------------
// A fixed line for tests and --log; never shown to the player.
inline void debug_log(std::string_view line) {
    engine().log.write(line);
}

// ---- whether there is an engine ---------------------------------------------------------------
// has_engine() (platform/engine.h): false only for a behaviour made in a test without an engine.

}  // namespace zd
