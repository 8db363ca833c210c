#include "platform/desktop/bindings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/desktop/ui_layout.h"
#include "platform/game_files.h"
#include "platform/log.h"

namespace zd {

namespace {

using json = nlohmann::json;

std::vector<std::string> names(const json& j, const char* key) {
    std::vector<std::string> out;
    if (!j.contains(key)) return out;
    const json& v = j.at(key);
    if (v.is_string()) return {v.get<std::string>()};
    for (const json& s : v) out.push_back(s.get<std::string>());
    return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The built-in bindings, used when content/bindings.json is missing.
constexpr const char* kBuiltIn = R"({
  "move": {"control": "joystick_move", "up": "w", "down": "s", "left": "a", "right": "d", "stick": "left"},
  "look": {"control": "touch_look", "mouse_scale": 1.0, "stick": "right", "stick_speed": 900},
  "buttons": [
    {"control": "joystick_fire", "mouse": "left", "gamepad": "righttrigger"},
    {"control": "btn_aim", "mouse": "right", "gamepad": "lefttrigger"},
    {"control": "btn_reload", "keys": "r", "gamepad": "x"},
    {"control": "btn_run", "keys": "left shift", "gamepad": "b"},
    {"control": "btn_jump", "keys": "space", "gamepad": "a"},
    {"control": "btn_night", "keys": "n", "gamepad": "y"},
    {"control": "btn_genade", "keys": "g", "gamepad": "dpdown"},
    {"control": "btn_weapon0", "keys": "1", "gamepad": "leftshoulder"},
    {"control": "btn_weapon1", "keys": "2", "gamepad": "rightshoulder"},
    {"control": "btn_weapon2", "keys": "3", "gamepad": "dpup"},
    {"control": "btn_pause", "keys": "escape", "gamepad": "start"},
    {"control": "btn_skill", "gamepad": "dpright"}
  ]
})";

}  // namespace

bool parse_bindings(const std::string& text, const std::string& origin, BindingConfig& out,
                    std::string& error) {
    BindingConfig c;
    try {
        json j = json::parse(text);
        if (!j.is_object()) throw std::runtime_error("the file must hold one JSON object");
        if (j.contains("move")) {
            const json& m = j.at("move");
            c.move_control = m.value("control", "");
            c.key_up = m.value("up", c.key_up), c.key_down = m.value("down", c.key_down);
            c.key_left = m.value("left", c.key_left), c.key_right = m.value("right", c.key_right);
            c.move_stick = m.value("stick", c.move_stick);
        }
        if (j.contains("look")) {
            const json& l = j.at("look");
            c.look_control = l.value("control", "");
            c.mouse_scale = l.value("mouse_scale", c.mouse_scale);
            c.look_stick = l.value("stick", c.look_stick);
            c.stick_speed = l.value("stick_speed", c.stick_speed);
            c.stick_dead_zone = l.value("dead_zone", c.stick_dead_zone);
        }
        if (j.contains("buttons"))
            for (const json& b : j.at("buttons")) {
                ButtonBinding bb;
                bb.control = b.at("control").get<std::string>();
                bb.keys = names(b, "keys");
                bb.mouse = names(b, "mouse");
                bb.gamepad = names(b, "gamepad");
                c.buttons.push_back(std::move(bb));
            }
    } catch (const std::exception& e) {
        error = origin + ": bad bindings: " + e.what();
        return false;
    }
    out = std::move(c);
    return true;
}

bool load_bindings_file(const std::string& path, BindingConfig& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the bindings file '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_bindings(ss.str(), path, out, error);
}

BindingConfig default_bindings() {
    BindingConfig c;
    std::string error;
    const std::string content = find_content_dir().dir;
    if (!content.empty() && load_bindings_file(content + "/bindings.json", c, error)) return c;
    parse_bindings(kBuiltIn, "built-in bindings", c, error);
    return c;
}

std::vector<const SceneObject*> Bindings::control_objects() const {
    std::vector<const SceneObject*> out;
    if (move_) out.push_back(&move_->object());
    if (look_) out.push_back(&look_->object());
    for (const auto& [name, c] : controls_)
        if (c.object) out.push_back(c.object);
    return out;
}

std::vector<std::string> Bindings::resolve(Scene& scene) {
    forget();  // the old scene is gone
    std::vector<std::string> missing;
    auto lookup = [&](const std::string& name) -> SceneObject* {
        if (name.empty()) return nullptr;
        SceneObject* o = find_object_named(scene, name);
        if (!o && !contains(missing, name)) missing.push_back(name);
        return o;
    };
    SceneObject* m = lookup(config_.move_control);
    move_ = m ? m->get<VirtualJoystick>() : nullptr;
    if (m && !move_) missing.push_back(config_.move_control + " (no joystick on it)");
    SceneObject* l = lookup(config_.look_control);
    look_ = l ? l->get<TouchArea>() : nullptr;
    if (l && !look_) missing.push_back(config_.look_control + " (no touch area on it)");
    for (const ButtonBinding& b : config_.buttons) {
        SceneObject* o = lookup(b.control);
        if (!o) continue;
        Control c{o, o->get<UiButton>(), o->get<VirtualJoystick>(), 0};
        if (!c.button && !c.joystick)
            missing.push_back(b.control + " (no button or joystick on it)");
        else
            controls_[b.control] = c;
    }
    move_driven_ = false;
    return missing;
}

void Bindings::source(const std::string& control, bool down) {
    auto it = controls_.find(control);
    if (it == controls_.end() || !exists(it->second.object)) return;
    Control& c = it->second;
    if (down) {
        if (c.held++ > 0) return;
        if (c.joystick) c.joystick->set(0, 0);
        if (c.button) c.button->press();
    } else {
        if (c.held == 0 || --c.held > 0) return;
        if (c.joystick) c.joystick->release();
        if (c.button) {
            c.button->release();
            c.button->click();
        }
    }
}

void Bindings::device_button(const std::string& held_as, const std::string& name,
                             std::vector<std::string> ButtonBinding::*list, bool down) {
    if (key_held(held_as) == down) return;
    if (down)
        keys_[held_as] = true;
    else
        keys_.erase(held_as);
    for (const ButtonBinding& b : config_.buttons)
        if (contains(b.*list, name)) source(b.control, down);
}

void Bindings::key(const std::string& name, bool down) {
    device_button(name, name, &ButtonBinding::keys, down);
}

void Bindings::mouse_button(const std::string& name, bool down) {
    device_button("mouse:" + name, name, &ButtonBinding::mouse, down);
}

void Bindings::gamepad_button(const std::string& name, bool down) {
    device_button("pad:" + name, name, &ButtonBinding::gamepad, down);
}

void Bindings::mouse_motion(float dx, float dy, float scale) {
    if (scale <= 0) scale = 1;
    mouse_.x += dx / scale * config_.mouse_scale;
    mouse_.y -= dy / scale * config_.mouse_scale;  // the drag's +y is up the screen
}

void Bindings::gamepad_stick(const std::string& stick, float x, float y) {
    if (stick == config_.move_stick) stick_[0] = {x, y};
    if (stick == config_.look_stick) stick_[1] = {x, y};
}

void Bindings::apply(float dt, const std::function<bool(const Component*)>& touch_owns) {
    auto dead = [this](Vec2 v) {
        float len = std::sqrt(v.x * v.x + v.y * v.y);
        if (len < config_.stick_dead_zone) return Vec2{};
        float k = std::min(1.0f, (len - config_.stick_dead_zone) / (1 - config_.stick_dead_zone));
        return Vec2{v.x / len * k, v.y / len * k};
    };
    // Movement: keys and the left stick, as if a finger held the joystick there.
    if (move_ && !(touch_owns && touch_owns(move_))) {
        float h = (key_held(config_.key_right) ? 1.0f : 0.0f) -
                  (key_held(config_.key_left) ? 1.0f : 0.0f);
        float v =
            (key_held(config_.key_up) ? 1.0f : 0.0f) - (key_held(config_.key_down) ? 1.0f : 0.0f);
        Vec2 s = dead(stick_[0]);
        h += s.x, v -= s.y;
        float len = std::sqrt(h * h + v * v);
        if (len > 1) h /= len, v /= len;
        if (len > 0) {
            move_->set(h, v);
            move_driven_ = true;
        } else if (move_driven_) {
            move_->release();
            move_driven_ = false;
        }
    }
    // Look: mouse motion and the right stick.
    Vec2 s = dead(stick_[1]);
    Vec2 drag{mouse_.x + s.x * config_.stick_speed * dt, mouse_.y - s.y * config_.stick_speed * dt};
    mouse_ = {};
    if (look_) look_->drag.x += drag.x, look_->drag.y += drag.y;
    // A fire joystick held by a binding turns the view the way a finger dragging it would: the
    // player turns by axis x 1.5 where a look drag turns by drag / 5.
    for (auto& [name, c] : controls_)
        if (c.joystick && c.held > 0 && exists(c.object) && !(touch_owns && touch_owns(c.joystick)))
            c.joystick->set(drag.x / 7.5f, drag.y / 7.5f);
}

void Bindings::forget() {
    controls_.clear();
    move_ = nullptr, look_ = nullptr;
    keys_.clear();
    stick_[0] = stick_[1] = {};
    mouse_ = {};
    move_driven_ = false;
}

void Bindings::release_all() {
    for (auto& [name, c] : controls_) {
        if (c.held > 0 && exists(c.object)) {
            if (c.joystick) c.joystick->release();
            if (c.button) c.button->release();
        }
        c.held = 0;
    }
    if (move_driven_ && move_) move_->release();
    move_driven_ = false;
    keys_.clear();
    stick_[0] = stick_[1] = {};
    mouse_ = {};
}

}  // namespace zd
