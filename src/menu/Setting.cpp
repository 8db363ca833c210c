#include "menu/Setting.h"

#include <limits>

#include "menu/Music_manager.h"
#include "menu/manager_money.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/saturating.h"

namespace zd {

namespace keys = prefs_keys;

void Setting::fields(FieldVisitor& v) {
    v.field("giftcode", giftcode);
    v.field("text_field", text_field);
    v.field("si_horizontal_sentivity", si_horizontal_sentivity);
    v.field("delete_phrase", delete_phrase);
    v.field("link_fb", link_fb);
    v.field("link_chplay", link_chplay);
    v.field("link_steam", link_steam);
}

void Setting::methods(MethodVisitor& v) {
    v.method("update_horizontal_sentivity", [this] { update_horizontal_sentivity(); });
    v.method("click_checked", [this] { click_checked(); });
    v.method("click_delete", [this] { click_delete(); });
    v.method("click_fb", [this] { click_fb(); });
    v.method("click_chplay", [this] { click_chplay(); });
    v.method("click_steam", [this] { click_steam(); });
}

void Setting::start() {
    if (!prefs().has_key(keys::sensi) && si_horizontal_sentivity) {
        UiSlider& s = *si_horizontal_sentivity;
        s.set_value((s.min_value + s.max_value) * 0.5f);
        // The slider reports no change when it already stood in the middle, or when the scene
        // bound nothing to it; the camera still needs a stored sensitivity.
        if (!prefs().has_key(keys::sensi)) update_horizontal_sentivity();
    }
    set_value();
    giftcode_count = prefs_keys::read_progress(prefs(), keys::giftcode_count);
}

// A saved sensitivity that is not a finite number (a damaged file) is reported and left out: the
// slider keeps its place and the next change stores a good value. The slider clamps the rest.
void Setting::set_value() {
    if (!si_horizontal_sentivity) return;
    UiSlider& s = *si_horizontal_sentivity;
    constexpr float big = std::numeric_limits<float>::max();
    s.set_value(read_float_setting(prefs(), keys::sensi, -big, big, s.value()));
}

void Setting::update_horizontal_sentivity() {
    if (!si_horizontal_sentivity) return;
    prefs().set_float(keys::sensi, si_horizontal_sentivity->value());
    debug_log("co" + label(prefs().get_float(keys::sensi)));
}

bool Setting::typed(const std::string& expected) const {
    return text_field && !expected.empty() && text_field->text == expected;
}

void Setting::sound_click() {
    Music_manager* m = object().get<Music_manager>();
    if (!m) m = Music_manager::instance;
    if (m) m->sound_click();
}

void Setting::click_checked() {
    if (!typed(giftcode) || giftcode_count > 0) return;
    sound_click();
    // The gift and the mark that it was taken, together: a kill in the middle must not leave
    // the gift without the mark (taken twice) or the mark without the gift.
    PreferenceGroup gift(prefs());
    add_to(manager_money::money, 100000);
    add_to(manager_money::pill, 10);
    add_to(manager_money::potion1, 10);
    add_to(manager_money::potion2, 10);
    add_to(manager_money::dna, 10);
    giftcode_count += 1;
    manager_money::save_dna();
    manager_money::save_money();
    manager_money::save_potion1();
    manager_money::save_potion2();
    manager_money::save_pill();
    prefs().set_int(keys::giftcode_count, giftcode_count);
}

void Setting::click_delete() {
    if (!typed(delete_phrase)) return;
    sound_click();
    giftcode_count = 0;
    {
        PreferenceGroup wipe(prefs());
        prefs().delete_all();
        manager_money::money = prefs_keys::read_progress(prefs(), keys::money);
        prefs().set_int(keys::pick_chac, 0);
    }
    load_scene("menu_fps");
}

void Setting::click_fb() {
    app().open_url(link_fb);
}
void Setting::click_chplay() {
    app().open_url(link_chplay);
}
void Setting::click_steam() {
    app().open_url(link_steam);
}

}  // namespace zd
