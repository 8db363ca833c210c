/*
 * Connects the settings controls to the player's options. A click flips or swaps one option
 * through change_options and then calls show, which rewrites the labels from the options as they
 * stand. A slider handler stores the slider's value and touches no label. The sliders are filled
 * only in start, so an option changed elsewhere does not move them afterwards.
 */
#include "menu/option_switches.h"

#include "platform/log.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Edits a copy of the whole option set and hands it back through set, so a caller touches just its
// own option and the others return as they were. A refused set is reported, not thrown, and the
// caller carries on.
template <class Change>
void change_options(Change change) {
    PlayerOptions v = player_options().values();
    change(v);
    std::string error;
    if (!player_options().set(v, error)) report_error(error);
}

void show_switch(UiText* t, bool on) {
    if (t) t->text = on ? "Bật" : "Tắt";
}

}  // namespace

void option_switches::fields(FieldVisitor& v) {
    v.field("text_language", text_language);
    v.field("text_invert", text_invert);
    v.field("text_shake", text_shake);
    v.field("text_flashes", text_flashes);
    v.field("text_captions", text_captions);
    v.field("text_colours", text_colours);
    v.field("s_aim_look", s_aim_look);
    v.field("s_stick_look", s_stick_look);
}

void option_switches::methods(MethodVisitor& v) {
    v.method("click_language", [this] { click_language(); });
    v.method("click_invert", [this] { click_invert(); });
    v.method("click_shake", [this] { click_shake(); });
    v.method("click_flashes", [this] { click_flashes(); });
    v.method("click_captions", [this] { click_captions(); });
    v.method("click_colours", [this] { click_colours(); });
    v.method("update_aim_look", [this] { update_aim_look(); });
    v.method("update_stick_look", [this] { update_stick_look(); });
    v.method("click_layout", [this] { click_layout(); });
}

void option_switches::start() {
    // Set silently, so that loading the stored value does not count as a move by the player and
    // come back through update_aim_look.
    if (s_aim_look) s_aim_look->set_value_silently(player_options().values().aim_look);
    if (s_stick_look) s_stick_look->set_value_silently(player_options().values().stick_look);
    show();
}

void option_switches::show() {
    const PlayerOptions& o = player_options().values();
    // A language's name is written in that language, whichever is shown.
    // The language shown now (a launch with --lang may differ from the saved choice).
    if (text_language)
        text_language->text = shown_language().code() == "en" ? "English" : "Tiếng Việt";
    show_switch(text_invert, o.invert_look);
    show_switch(text_shake, o.reduce_shake);
    show_switch(text_flashes, o.reduce_flashes);
    show_switch(text_captions, o.captions);
    show_switch(text_colours, o.safe_colours);
}

void option_switches::click_language() {
    // The next language follows from the one on screen, not the saved one: with "vi" saved but
    // "en" shown, a click picks "vi".
    const std::string next = shown_language().code() == "en" ? "vi" : "en";
    change_options([&](PlayerOptions& v) { v.language = next; });
    std::string error;
    // Saving and switching are separate steps with separate errors, so a failed save still lets
    // the screen change language.
    if (!shown_language().choose(next, error)) report_error(error);
    show();
}

void option_switches::click_invert() {
    change_options([](PlayerOptions& v) { v.invert_look = !v.invert_look; });
    show();
}

void option_switches::click_shake() {
    change_options([](PlayerOptions& v) { v.reduce_shake = !v.reduce_shake; });
    show();
}

void option_switches::click_flashes() {
    change_options([](PlayerOptions& v) { v.reduce_flashes = !v.reduce_flashes; });
    show();
}

void option_switches::click_captions() {
    change_options([](PlayerOptions& v) { v.captions = !v.captions; });
    show();
}

void option_switches::click_colours() {
    change_options([](PlayerOptions& v) { v.safe_colours = !v.safe_colours; });
    show();
}

void option_switches::update_aim_look() {
    // Without its slider the handler has no value to store, so the option keeps what it had.
    if (!s_aim_look) return;
    change_options([&](PlayerOptions& v) { v.aim_look = s_aim_look->value(); });
}

void option_switches::update_stick_look() {
    if (!s_stick_look) return;
    change_options([&](PlayerOptions& v) { v.stick_look = s_stick_look->value(); });
}

void option_switches::click_layout() {
    load_scene("controls_layout");
}

}  // namespace zd
