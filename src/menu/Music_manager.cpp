/*
 * The sliders sit between the store and the mixer. start() moves them to the saved volumes, and
 * each update_*_value() handler passes its slider's position through apply() to the mixer and back
 * into the store. The static instance lets panels on other objects play the click sound.
 */
#include "menu/Music_manager.h"

#include <limits>

#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"

namespace zd {

namespace keys = prefs_keys;

// Clears the shared pointer only if it still names this object; a newer manager may already have
// taken it over in its own start().
Music_manager::~Music_manager() {
    if (instance == this) instance = nullptr;
}

void Music_manager::on_detach() {
    if (instance == this) instance = nullptr;
}

void Music_manager::fields(FieldVisitor& v) {
    v.field("s_master", s_master);
    v.field("s_music", s_music);
    v.field("s_sfx", s_sfx);
    v.field("source", source);
    v.field("clip_click", clip_click);
    v.field("clip_select", clip_select);
}

void Music_manager::methods(MethodVisitor& v) {
    v.method("update_master_value", [this] { update_master_value(); });
    v.method("update_music_value", [this] { update_music_value(); });
    v.method("update_sfx_value", [this] { update_sfx_value(); });
    v.method("sound_click", [this] { sound_click(); });
    v.method("sound_select", [this] { sound_select(); });
}

void Music_manager::start() {
    // Set before set_value(), because moving a slider can call the update handlers, and apply()
    // skips the mixer while mix is null.
    mix = &engine_audio();
    instance = this;
    set_value();
}

namespace {

// A saved volume that is not a finite number (a damaged file) is reported and left out; the
// slider clamps any other into its range.
void show_stored(UiSlider* slider, const char* key) {
    if (!slider) return;
    constexpr float big = std::numeric_limits<float>::max();
    // The limits span all finite floats, so an out-of-range volume still reaches the slider and is
    // clamped there.
    slider->set_value(read_float_setting(prefs(), key, -big, big, slider->value()));
}

}  // namespace

void Music_manager::set_value() {
    show_stored(s_master, keys::s_master);
    show_stored(s_music, keys::s_music);
    show_stored(s_sfx, keys::s_sfx);
}

// Takes the value from the slider after clamping, so mixer and store receive the same number.
void Music_manager::apply(UiSlider* slider, const char* parameter, const char* key) {
    if (!slider) return;
    const float value = slider->value();
    if (mix) mix->set_mixer(parameter, value);
    prefs().set_float(key, value);
}

void Music_manager::update_master_value() {
    apply(s_master, "Master", keys::s_master);
}
void Music_manager::update_music_value() {
    apply(s_music, "Music", keys::s_music);
}
void Music_manager::update_sfx_value() {
    apply(s_sfx, "Sfx", keys::s_sfx);
}

void Music_manager::sound_click() {
    if (source && clip_click) source->play_one_shot(clip_click);
}
void Music_manager::sound_select() {
    if (source && clip_select) source->play_one_shot(clip_select);
}

}  // namespace zd
