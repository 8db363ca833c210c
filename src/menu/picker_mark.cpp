/*
 * Colours its own object's image every frame by whether the button stands for the current choice,
 * asking the picker for a tab and the store for a gun.
 */
#include "menu/picker_mark.h"

#include "menu/fps_menu.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"

namespace zd {

void picker_mark::fields(FieldVisitor& v) {
    v.field("slot", slot);
    v.field("index", index);
    v.field("picker", picker);
    v.field("color_on", color_on);
    v.field("color_off", color_off);
}

bool picker_mark::chosen() const {
    // A tab whose picker is unset, gone or without an fps_menu counts as not chosen.
    if (slot == 0) {
        const fps_menu* m = picker && exists(picker) ? picker->get<fps_menu>() : nullptr;
        return m && m->num == index;
    }
    return prefs_keys::read_progress(prefs(), prefs_keys::slot(slot)) == index;
}

void picker_mark::update() {
    if (UiImage* img = object().get<UiImage>()) img->color = chosen() ? color_on : color_off;
}

}  // namespace zd
