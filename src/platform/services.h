// The engine's services to the game: everything a behaviour may ask of the engine, one line each.
// Behaviours include this header, plus the headers of the components they touch (scene objects,
// physics, animation, audio sources, UI, input, render); they never hold the Engine itself, and
// .ci/check_layers refuses platform/engine.h in a behaviour folder. The frame loop, scene
// registration and the launch aids are the engine's and main()'s business (platform/engine.h);
// this header does not include it, so a behaviour cannot reach them.
//
// Everything here is deterministic for a given seed and sequence of frames: none of it reads the
// wall clock, except that unscaled time is whatever real time the frontend measured.
#pragma once

#include <string>
#include <string_view>

#include "platform/app_services.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/lang/catalogue.h"
#include "platform/options/options_file.h"
#include "platform/prefs/preference_store.h"
#include "platform/random.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/text.h"

namespace zd {

// ---- time: scaled time counts gameplay timers; unscaled time is the frames' real length --------
// Scaled seconds of this frame (0.02 inside a physics step's hooks).
float delta_time();
// Real seconds of this frame, whatever the time scale (the run clock, the rest countdown).
float unscaled_delta_time();
// Scaled seconds since the engine started.
float time_since_start();
// The global time scale: 1 is normal speed, 0 stops scaled time (a negative value counts as 0).
float time_scale();
void set_time_scale(float s);

// ---- random -----------------------------------------------------------------------------------
// The one seeded source: an integer range excludes its top, a float range includes both ends.
Random& rng();

// ---- saved progress ---------------------------------------------------------------------------
// Money, records, purchases, settings: every write is kept at once; an absent key reads as 0.
// Use the keys of progress/prefs_keys.h.
PreferenceStore& prefs();

// ---- scenes -----------------------------------------------------------------------------------
// The scene whose hooks are running.
Scene& current_scene();
// Asks for another scene by name; the change takes effect after the current frame.
void load_scene(const std::string& name);

// ---- sound ------------------------------------------------------------------------------------
// Mixer groups, one-shot sounds, the place's acoustics (sources are components: AudioSource).
AudioSystem& engine_audio();

// ---- the view ---------------------------------------------------------------------------------
// Ambient light, fog and sky of the current scene; each scene starts from its file's settings.
RenderSettings& render_settings();

// ---- input ------------------------------------------------------------------------------------
// Keys and pointer of this frame (touch controls are components: VirtualJoystick, UiButton...).
const InputState& input();

// ---- the program ------------------------------------------------------------------------------
// Quitting, opening an http(s) link in the browser, the pointer's visibility and lock, and the
// player's files where the program's own are not the player's (a download, a picked file).
AppServices& app();

// ---- the player's options ---------------------------------------------------------------------
// The options file (language, look, accessibility), apart from the saved progress, and the
// language the texts are shown in (the game keeps writing its own Vietnamese texts).
OptionsFile& player_options();
Language& shown_language();

// ---- the diagnostic log -----------------------------------------------------------------------
// A fixed line for tests and --log; never shown to the player.
void debug_log(std::string_view line);

// ---- whether there is an engine ---------------------------------------------------------------
// False only for a behaviour made in a test without an engine.
bool has_engine();

}  // namespace zd
