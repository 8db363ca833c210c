// The look area of a run. The platform's touch area on the same UI object measures the drag;
// this behaviour names the drag of the current frame for the game.
#pragma once

#include "platform/math.h"
#include "platform/scene/behaviour.h"

namespace zd {

class SceneObject;

class FixedTouchField : public Behaviour {
  public:
    const char* type_name() const override { return "FixedTouchField"; }
    // The drag of this frame in reference pixels; zero while the area is not touched.
    Vec2 TouchDist() const;
};

// The drag of this frame of the touch area carried by an object; zero when there is none.
Vec2 touch_drag(const SceneObject* o);

}  // namespace zd
