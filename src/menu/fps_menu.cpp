/*
 * A gun button goes through pick(), which writes an index straight into the store, so a choice is
 * kept without a confirm step. The tabs only set num, and update() shows the matching list on each
 * frame. start() releases the pointer so that the buttons can be clicked.
 */
#include "menu/fps_menu.h"

#include "menu/Music_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "progress/prefs_keys.h"

namespace zd {

namespace keys = prefs_keys;

void fps_menu::fields(FieldVisitor& v) {
    v.field("panel_secondary", panel_secondary);
    v.field("panel_primary", panel_primary);
    v.field("num", num);
}

void fps_menu::methods(MethodVisitor& v) {
    v.method("click_scot_s2", [this] { click_scot_s2(); });
    v.method("click_eagle_s2", [this] { click_eagle_s2(); });
    v.method("click_smg_s3", [this] { click_smg_s3(); });
    v.method("click_ak47_3", [this] { click_ak47_3(); });
    v.method("click_shotgun_3", [this] { click_shotgun_3(); });
    v.method("click_m60_s4", [this] { click_m60_s4(); });
    v.method("click_m700_s4", [this] { click_m700_s4(); });
    v.method("click_secondary", [this] { click_secondary(); });
    v.method("click_primary", [this] { click_primary(); });
}

// The menu is played with a free, visible pointer.
void fps_menu::start() {
    app().set_pointer_locked(false);
    app().set_pointer_visible(true);
}

void fps_menu::update() {
    check_num();
}

// The gun buttons sound through the picker's own sound manager.
void fps_menu::pick(const char* key, int value) {
    if (Music_manager* m = object().get<Music_manager>()) m->sound_click();
    prefs().set_int(key, value);
}

void fps_menu::click_scot_s2() {
    pick(keys::slot2, 0);
}
void fps_menu::click_eagle_s2() {
    pick(keys::slot2, 1);
}
void fps_menu::click_smg_s3() {
    pick(keys::slot3, 0);
}
void fps_menu::click_ak47_3() {
    pick(keys::slot3, 1);
}
void fps_menu::click_shotgun_3() {
    pick(keys::slot3, 2);
}
// Despite the s4 in their names, this gun and the next share slot3 with the three above, as
// indexes 3 and 4, so picking one replaces a pick of those.
void fps_menu::click_m60_s4() {
    pick(keys::slot3, 3);
}
void fps_menu::click_m700_s4() {
    pick(keys::slot3, 4);
}

// The tabs sound through the shared instance, whereas pick() looks on its own object.
void fps_menu::click_secondary() {
    if (Music_manager::instance) Music_manager::instance->sound_click();
    num = 0;
}
void fps_menu::click_primary() {
    if (Music_manager::instance) Music_manager::instance->sound_click();
    num = 1;
}

// The old list is hidden before the new one is shown. A num other than 0 or 1 leaves both panels
// as they are.
void fps_menu::check_num() {
    if (num == 1) {
        if (exists(panel_secondary)) panel_secondary->set_active(false);
        if (exists(panel_primary)) panel_primary->set_active(true);
    } else if (num == 0) {
        if (exists(panel_primary)) panel_primary->set_active(false);
        if (exists(panel_secondary)) panel_secondary->set_active(true);
    }
}

}  // namespace zd
