/*
 * Every frame tests the clock first and then the skip button's state. A tap only raises is_click;
 * the next check_click turns that into a visible button and starts counting.
 */
#include "run/Intro_manger.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

void Intro_manger::fields(FieldVisitor& v) {
    v.field("max_time_fade", max_time_fade);
    v.field("curr_time_fade", curr_time_fade);
    v.field("button_skip", button_skip);
    v.field("is_click", is_click);
}

void Intro_manger::methods(MethodVisitor& v) {
    v.method("click_creen", [this] { click_creen(); });
    v.method("click_skip", [this] { click_skip(); });
}

void Intro_manger::update() {
    check_time();
    check_click();
}

void Intro_manger::click_creen() {
    is_click = true;
}

void Intro_manger::click_skip() {
    load_scene("menu_fps");
}

void Intro_manger::check_time() {
    // Asked again every frame until the change happens.
    if (time_since_start() >= intro_length) load_scene("menu_fps");
}

void Intro_manger::check_click() {
    if (!is_click) {
        if (exists(button_skip)) button_skip->set_active(false);
        return;
    }
    // A further tap does not restart the count, which goes back to 0 only on running out: with
    // max_time_fade at 3, the button goes about 3 seconds after the first tap.
    curr_time_fade += delta_time();
    if (exists(button_skip)) button_skip->set_active(true);
    if (curr_time_fade >= max_time_fade) {
        curr_time_fade = 0;
        is_click = false;  // hidden on the next frame
    }
}

}  // namespace zd
