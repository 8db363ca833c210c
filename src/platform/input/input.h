// Input as the game sees it: on-screen joysticks and a touch area (components of UI objects, fed
// by the touch layer, the desktop bindings or the bot), plus keys and the pointer.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"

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
//
// Taps shorter than a frame. A control pressed and let go again before the next frame would
// leave nothing for the game to read: its press raises a flag, its release lowers it, and no
// frame hook runs in between (a key tap between two frames, a quick click or touch). So the
// device layers (touch, keys, mouse, gamepad) mark each press of a control here, and a release
// that comes before a frame has been played is held back: it is acted on after the next frame,
// which therefore sees the press once. A longer press is released at once, as before.
class InputState {
  public:
    bool key_held(const std::string& k) const { return held_.count(k) > 0; }
    bool key_pressed(const std::string& k) const { return pressed_.count(k) > 0; }
    void press(const std::string& k);
    void release(const std::string& k) { held_.erase(k); }
    // Called by the engine after each frame's hooks: presses last one frame, and the releases
    // held back for it are acted on now (those of controls still in the game).
    void end_frame();
    const std::set<std::string>& held_keys() const { return held_; }
    const std::set<std::string>& pressed_keys() const { return pressed_; }

    // A control was pressed since the last frame.
    void mark_pressed(const SceneObject* control);
    bool pressed_this_frame(const SceneObject* control) const;
    // Keeps `release` until the end of the next frame (replacing one already kept for the
    // control, so a control pressed twice between two frames is let go once).
    void hold_release(const SceneObject* control, std::function<void()> release);
    // The control is pressed again before its held release came due: it stays down, so that
    // release is dropped (true when there was one).
    bool cancel_held_release(const SceneObject* control);
    // The scene is changing: the controls of the held releases are gone.
    void drop_held_releases();

  private:
    std::set<std::string> held_, pressed_;
    // Handles: a control may be freed before the frame that would let it go ends.
    std::vector<ObjectRef> pressed_controls_;
    std::vector<std::pair<ObjectRef, std::function<void()>>> held_releases_;
};

}  // namespace zd
