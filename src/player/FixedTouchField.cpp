/*
 * Reads the drag from the object's TouchArea at each call, so no pointer is kept between frames.
 */
#include "player/FixedTouchField.h"

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"

namespace zd {

Vec2 touch_drag(const SceneObject* o) {
    if (!exists(o)) return {};
    const auto* t = o->get<TouchArea>();
    if (!t) return {};
    return t->drag;
}

Vec2 FixedTouchField::TouchDist() const {
    return touch_drag(&object());
}

}  // namespace zd
