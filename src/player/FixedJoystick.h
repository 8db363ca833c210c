// The on-screen joysticks of a run (movement and fire). The knob itself is the platform's
// virtual joystick on the same UI object; this behaviour only names its two axes for the game.
#pragma once

#include "platform/math.h"
#include "platform/scene/behaviour.h"

namespace zd {

class SceneObject;

class FixedJoystick : public Behaviour {
  public:
    const char* type_name() const override { return "FixedJoystick"; }
    // Axes from -1 to 1; zero while the knob is released.
    float Horizontal() const;
    float Vertical() const;
};

// The axes (horizontal, vertical) of the joystick carried by an object; zero when the object is
// missing or carries no joystick.
Vec2 joystick_axes(const SceneObject* o);

}  // namespace zd
