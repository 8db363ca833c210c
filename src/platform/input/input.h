// Input as the game sees it: on-screen joysticks and a touch area (components of UI objects, fed
// by the touch layer, the desktop bindings or the bot), plus keys and the pointer.
#pragma once

#include <set>
#include <string>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

// An on-screen joystick: two axes from -1 to 1, zero when released.
class VirtualJoystick : public Component {
  public:
    float horizontal = 0;
    float vertical = 0;
    bool pressed = false;
    float radius = 90;  // reference pixels of the knob's travel
    void set(float h, float v);
    void release() { horizontal = vertical = 0, pressed = false; }
};

// A touch area that reports the drag of this frame, in reference pixels; zero while untouched.
class TouchArea : public Component {
  public:
    Vec2 drag;
    bool touched = false;
};

// Keys by lower-case name ("w", "space", "escape", "1", "left shift").
class InputState {
  public:
    bool key_held(const std::string& k) const { return held_.count(k) > 0; }
    bool key_pressed(const std::string& k) const { return pressed_.count(k) > 0; }
    void press(const std::string& k);
    void release(const std::string& k) { held_.erase(k); }
    // Called by the engine after each frame: presses last one frame.
    void end_frame() { pressed_.clear(); }
    const std::set<std::string>& held_keys() const { return held_; }
    const std::set<std::string>& pressed_keys() const { return pressed_; }

  private:
    std::set<std::string> held_, pressed_;
};

}  // namespace zd
