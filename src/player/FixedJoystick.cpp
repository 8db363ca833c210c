/*
 * Looks up the VirtualJoystick on the object at each call and copies out its axes, so no pointer
 * is kept between frames.
 */
#include "player/FixedJoystick.h"

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"

namespace zd {

Vec2 joystick_axes(const SceneObject* o) {
    if (!exists(o)) return {};
    const auto* j = o->get<VirtualJoystick>();
    if (!j) return {};
    return {j->horizontal, j->vertical};
}

float FixedJoystick::Horizontal() const {
    return joystick_axes(&object()).x;
}
float FixedJoystick::Vertical() const {
    return joystick_axes(&object()).y;
}

}  // namespace zd
