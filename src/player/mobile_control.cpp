/*
 * Publishes the touch handlers under string names and passes the look drag on. The handlers only
 * write class-wide flags, so a press takes effect when other code reads the flag; the drag is the
 * exception, written straight into the Player on the same object.
 */
#include "player/mobile_control.h"

#include "platform/scene/scene_object.h"
#include "player/FixedTouchField.h"
#include "player/Player.h"

namespace zd {

void mobile_control::fields(FieldVisitor& v) {
    v.field("touch_arena", touch_arena);
}

void mobile_control::methods(MethodVisitor& v) {
    v.method("click_fire", [this] { click_fire(); });
    v.method("unclick_fire", [this] { unclick_fire(); });
    v.method("click_jump", [this] { click_jump(); });
    v.method("unclick_jump", [this] { unclick_jump(); });
    v.method("click_aim", [this] { click_aim(); });
    v.method("unclick_aim", [this] { unclick_aim(); });
    v.method("click_reload", [this] { click_reload(); });
    v.method("unclick_reload", [this] { unclick_reload(); });
    v.method("click_run", [this] { click_run(); });
    v.method("unclick_run", [this] { unclick_run(); });
    // These three store 1 to 3 in numb_weapon, one more than the digit in the name; click_weapon0
    // to click_weapon2 raise separate flags instead.
    v.method("weapon_0", [this] { weapon_0(); });
    v.method("weapon_1", [this] { weapon_1(); });
    v.method("weapon_2", [this] { weapon_2(); });
    v.method("click_night", [this] { click_night(); });
    v.method("unclick_night", [this] { unclick_night(); });
    v.method("click_weapon0", [this] { click_weapon0(); });
    v.method("click_weapon1", [this] { click_weapon1(); });
    v.method("click_weapon2", [this] { click_weapon2(); });
    v.method("click_pause", [this] { click_pause(); });
    v.method("click_genade", [this] { click_genade(); });
    v.method("unclick_genade", [this] { unclick_genade(); });
}

void mobile_control::update() {
    // The drag replaces joystick2 on each update rather than adding to it.
    if (auto* p = object().get<Player>()) {
        const Vec2 drag = touch_drag(touch_arena);
        p->joystick2 = drag;
    }
}

}  // namespace zd
