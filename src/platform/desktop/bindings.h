// Desktop bindings: keys, mouse buttons and gamepad controls drive the scene's on-screen
// controls (found by object name), so every binding behaves exactly like its touch twin.
//
//   move    a VirtualJoystick driven by four keys and a gamepad stick
//   look    a TouchArea fed by mouse motion (pointer locked) and a gamepad stick
//   buttons each names a control: a UiButton is pressed / released / clicked; a VirtualJoystick
//           (the fire control) is held at its centre and its button pressed, and while held the
//           look motion turns it, as dragging the fire control does on a touch screen.
//
// The file format is content/bindings.json. A plain class, testable without a window.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {

struct ButtonBinding {
    std::string control;  // object name
    std::vector<std::string> keys, mouse, gamepad;
};

struct BindingConfig {
    std::string move_control, look_control;
    std::string key_up = "w", key_down = "s", key_left = "a", key_right = "d";
    std::string move_stick = "left", look_stick = "right";
    float mouse_scale = 1;    // reference pixels of look drag per window pixel of motion / scale
    float stick_speed = 900;  // reference pixels of look drag per second at full deflection
    float stick_dead_zone = 0.2f;
    std::vector<ButtonBinding> buttons;
};

// Parses a bindings file's text; `origin` names it in errors. False (with `error`) on a bad file.
bool parse_bindings(const std::string& text, const std::string& origin, BindingConfig& out,
                    std::string& error);
bool load_bindings_file(const std::string& path, BindingConfig& out, std::string& error);
// The bindings shipped in content/bindings.json, or built-in ones if that file cannot be read.
BindingConfig default_bindings();

class Bindings {
  public:
    explicit Bindings(BindingConfig config = default_bindings()) : config_(std::move(config)) {}

    // Finds the bound controls in a freshly loaded scene; returns the names not found.
    std::vector<std::string> resolve(Scene& scene);
    bool has_look() const { return look_ != nullptr; }
    // Whether the last resolved scene had any bound control (menus have none: they are
    // played with the pointer or touch alone).
    bool any_resolved() const { return move_ || look_ || !controls_.empty(); }
    // The objects of the resolved controls (move, look, buttons).
    std::vector<const SceneObject*> control_objects() const;

    // Events. Key and button names are lower case ("w", "left shift", "space", "escape";
    // mouse "left" / "right" / "middle"; gamepad "a", "b", "x", "y", "start", "leftshoulder",
    // "rightshoulder", "dpup"..., and the triggers "lefttrigger" / "righttrigger").
    void key(const std::string& name, bool down);
    void mouse_button(const std::string& name, bool down);
    void gamepad_button(const std::string& name, bool down);
    // Mouse motion in window pixels while the pointer is locked; `scale` is window pixels per
    // reference pixel.
    void mouse_motion(float dx, float dy, float scale);
    // A gamepad stick ("left" / "right"), each axis -1..1 with +y down as SDL reports it.
    void gamepad_stick(const std::string& stick, float x, float y);
    // The player's factor on the look stick's speed (the options' stick sensitivity).
    float stick_look = 1;
    // Where taps shorter than a frame are held (the engine's input); none: every release acts
    // at once.
    void set_latch(InputState* latch) { latch_ = latch; }

    // Once per frame, after the touch layer's apply: writes the movement axes, adds the look
    // drag and turns a held fire joystick. `touch_owns` tells which controls a finger holds
    // (those are left to the finger).
    void apply(float dt, const std::function<bool(const Component*)>& touch_owns = {});
    // Lets go of everything held (focus lost, pointer freed).
    void release_all();
    // Presses and releases the bound control `control` once, as a tap on it would; false when
    // the scene has no such control or something holds it.
    bool tap(const std::string& control);
    // Drops the resolved controls without touching them (their scene is gone).
    void forget();

  private:
    struct Control {
        // Handles: a control can be freed while its scene lives.
        Ref<SceneObject> object;
        Ref<UiButton> button;
        Ref<VirtualJoystick> joystick;
        int held = 0;  // sources holding it
    };
    void source(const std::string& control, bool down);
    // One key, mouse button or gamepad button going down or up (held under `held_as`): drives
    // every control bound to `name` in that device's list of the bindings.
    void device_button(const std::string& held_as, const std::string& name,
                       std::vector<std::string> ButtonBinding::*list, bool down);
    bool key_held(const std::string& k) const { return keys_.count(k) > 0; }

    BindingConfig config_;
    std::map<std::string, Control> controls_;
    Ref<VirtualJoystick> move_;
    Ref<TouchArea> look_;
    std::map<std::string, bool> keys_;
    Vec2 stick_[2];  // left, right
    Vec2 mouse_;     // reference pixels gathered since the last apply
    bool move_driven_ = false;
    InputState* latch_ = nullptr;
};

}  // namespace zd
