/*
 * Turns the JSON text of a bindings file into a checked BindingConfig, then plays key, mouse and
 * gamepad input onto a scene's on-screen controls. Parsing stops at the first problem by throwing,
 * and parse_bindings() turns that into a message. At run time resolve() must come first, since
 * until then no control is known. Button presses act at once through a count of holders per
 * control, while movement keys, sticks and mouse motion are only recorded and take effect in
 * apply(). Both release_all() and forget() drop that recorded input, but only the first also lets
 * go of the controls.
 */
#include "platform/desktop/bindings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/desktop/ui_layout.h"
#include "platform/game_files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace zd {

namespace {

using json = nlohmann::json;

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
    {"control": "btn_skill", "keys": "q", "gamepad": "dpright"}
  ]
})";

}  // namespace

namespace {

// A bindings file nests three levels; this is far beyond it and far below the stack's reach.
constexpr int kMaxDepth = 64;

// A refused bindings file: the message names the file, the line and what is wrong.
struct BadBindings : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reader of one bindings file: every key is known, every value of the right type and range.
class BindingsReader {
  public:
    BindingsReader(const std::string& text, const std::string& origin)
        : text_(text), origin_(origin) {}

    // Does not return: the exception unwinds to parse_bindings(), so the checks below need no else
    // branch after calling it.
    [[noreturn]] void refuse(const std::string& key, const std::string& problem) const {
        throw BadBindings(where(key) + problem);
    }

    // "file:line: " for the first place the key appears in the text, or "file: ".
    std::string where(const std::string& key) const {
        // A plain text search, because the parsed JSON values carry no positions. With two
        // newlines before the match the line is 3.
        size_t at = key.empty() ? std::string::npos : text_.find("\"" + key + "\"");
        if (at == std::string::npos) return origin_ + ": ";
        const size_t line = 1 + static_cast<size_t>(std::count(
                                    text_.begin(), text_.begin() + static_cast<long>(at), '\n'));
        return origin_ + ":" + std::to_string(line) + ": ";
    }

    // Shortens a value for a message: text over 40 characters keeps its first 37 plus "...", so 40
    // at most.
    static std::string shown(const json& v) {
        if (v.is_structured()) return v.is_array() ? "an array" : "an object";
        std::string s = v.dump();
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }

    // Also proves that `o` is an object, so it runs before text(), number() or names() look up
    // keys in it.
    void only(const json& o, const std::string& what, std::initializer_list<const char*> keys) {
        if (!o.is_object()) refuse(what, "\"" + what + "\" must be an object {...}");
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            std::string list;
            for (const char* k : keys) {
                known = known || it.key() == k;
                list += std::string(list.empty() ? "" : ", ") + k;
            }
            if (!known)
                refuse(it.key(), "unknown key \"" + it.key() + "\" in \"" + what +
                                     "\" (known: " + list + ")");
        }
    }

    // An empty string in the file is refused, so with a fallback of "" an empty result can only
    // mean that the key was absent.
    std::string text(const json& o, const char* key, const std::string& fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_string() || it->get<std::string>().empty())
            refuse(key, "\"" + std::string(key) + "\" must be a non-empty name, got " + shown(*it));
        return it->get<std::string>();
    }

    float number(const json& o, const char* key, float fallback, float lo, float hi, bool lo_open) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number()) refuse(key, "\"" + std::string(key) + "\" must be a number");
        const double v = it->get<double>();
        // The negated comparisons make a NaN count as too low. With lo_open the bound itself is
        // refused: a mouse_scale of 0 fails, while a stick_speed of 0 passes.
        const bool low = lo_open ? !(v > lo) : !(v >= lo);
        if (!std::isfinite(v) || low || v > hi) {
            refuse(key, "\"" + std::string(key) + "\" is " + shown(*it) + "; it must be " +
                            (lo_open ? "above " : "from ") + shown(json(lo)) + " up to " +
                            shown(json(hi)));
        }
        return static_cast<float>(v);
    }

    // A single string becomes a list of one, so "keys": "r" and "keys": ["r"] give the same
    // binding; an absent key gives an empty list.
    std::vector<std::string> names(const json& o, const char* key) {
        auto it = o.find(key);
        if (it == o.end()) return {};
        if (it->is_string()) return {it->get<std::string>()};
        if (!it->is_array())
            refuse(key, "\"" + std::string(key) + "\" must be a name or an array of names");
        std::vector<std::string> out;
        for (const json& e : *it) {
            if (!e.is_string())
                refuse(key, "\"" + std::string(key) + "\" lists " + shown(e) + ", not a name");
            out.push_back(e.get<std::string>());
        }
        return out;
    }

  private:
    // References, not copies: both strings must outlive the reader, as the parameters of
    // parse_bindings() do.
    const std::string& text_;
    const std::string& origin_;
};

}  // namespace

// Everything is read into a local config that starts from the defaults, and `out` is assigned only
// after the last check. A refused file therefore leaves the caller's config as it was.
bool parse_bindings(const std::string& text, const std::string& origin, BindingConfig& out,
                    std::string& error) {
    BindingConfig c;
    BindingsReader r(text, origin);
    try {
        // Checked on the raw text before parsing, so that a deeply nested tree is never built.
        if (size_t deep = json_too_deep_at(text, kMaxDepth); deep != std::string::npos) {
            throw BadBindings(origin + ":" + std::to_string(line_column(text, deep).first) +
                              ": arrays and objects nested too deep for a bindings file");
        }
        json j;
        try {
            j = json::parse(text);
        } catch (const json::parse_error& e) {
            // The library's message starts with a bracketed exception id; cutting at "parse error"
            // drops it and keeps the position and cause.
            std::string what = e.what();
            size_t at = what.find("parse error");
            // Not a parse_error but a sibling type, thrown for a number such as 1e999 that no
            // double can hold.
            throw BadBindings(origin + ": " + (at == std::string::npos ? what : what.substr(at)));
        } catch (const json::out_of_range& e) {
            throw BadBindings(origin + ": a number is out of range (" + std::string(e.what()) +
                              ")");
        }
        if (!j.is_object()) throw BadBindings(origin + ": the file must hold one JSON object");
        r.only(j, "bindings", {"move", "look", "buttons"});
        if (j.empty())
            throw BadBindings(origin + ": binds nothing (give \"move\", \"look\" or \"buttons\")");
        // Each section is optional. Without it the control name stays empty, which resolve() takes
        // as not bound rather than missing.
        if (j.contains("move")) {
            const json& m = j.at("move");
            r.only(m, "move", {"control", "up", "down", "left", "right", "stick"});
            c.move_control = r.text(m, "control", "");
            c.key_up = r.text(m, "up", c.key_up);
            c.key_down = r.text(m, "down", c.key_down);
            c.key_left = r.text(m, "left", c.key_left);
            c.key_right = r.text(m, "right", c.key_right);
            c.move_stick = r.text(m, "stick", c.move_stick);
        }
        if (j.contains("look")) {
            const json& l = j.at("look");
            r.only(l, "look", {"control", "mouse_scale", "stick", "stick_speed", "dead_zone"});
            c.look_control = r.text(l, "control", "");
            c.mouse_scale = r.number(l, "mouse_scale", c.mouse_scale, 0, 1000, true);
            c.look_stick = r.text(l, "stick", c.look_stick);
            c.stick_speed = r.number(l, "stick_speed", c.stick_speed, 0, 100000, false);
            // A dead zone of 0 divides nothing by nothing with the stick at rest; 1 or more
            // leaves no travel.
            c.stick_dead_zone = r.number(l, "dead_zone", c.stick_dead_zone, 0, 0.95f, true);
        }
        if (j.contains("buttons")) {
            const json& list = j.at("buttons");
            if (!list.is_array()) r.refuse("buttons", "\"buttons\" must be an array");
            c.buttons.reserve(list.size());
            for (const json& b : list) {
                r.only(b, "buttons", {"control", "keys", "mouse", "gamepad"});
                ButtonBinding bb;
                bb.control = r.text(b, "control", "");
                if (bb.control.empty())
                    r.refuse("buttons", "a button binding names no \"control\"");
                bb.keys = r.names(b, "keys");
                bb.mouse = r.names(b, "mouse");
                bb.gamepad = r.names(b, "gamepad");
                c.buttons.push_back(std::move(bb));
            }
        }
    } catch (const std::exception& e) {
        error = std::string("bad bindings: ") + e.what();
        // Exceptions that did not come from the reader may lack the file's name, so it is put in
        // front only when absent.
        if (error.find(origin) == std::string::npos) error = origin + ": " + error;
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

// When the content file is missing or refused, `c` still holds plain defaults, and the built-in
// text is parsed over it.
BindingConfig default_bindings() {
    BindingConfig c;
    std::string error;
    const std::string content = find_content_dir().dir;
    if (!content.empty() && load_bindings_file(content + "/bindings.json", c, error)) return c;
    parse_bindings(kBuiltIn, "built-in bindings", c, error);
    return c;
}

// Buttons come in name order, as the map keeps them. An object bound both for movement and as a
// button appears twice.
std::vector<const SceneObject*> Bindings::control_objects() const {
    std::vector<const SceneObject*> out;
    if (move_) out.push_back(&move_->object());
    if (look_) out.push_back(&look_->object());
    for (const auto& [name, c] : controls_)
        if (c.object) out.push_back(c.object);
    return out;
}

std::vector<std::string> Bindings::resolve(Scene& scene) {
    // Also clears held keys, sticks and mouse motion, so nothing pressed in the previous scene
    // carries over; the config stays.
    forget();  // the old scene is gone
    std::vector<std::string> missing;
    std::set<std::string> missing_names;  // a set: a file may bind hundreds of thousands
    // Every object by name, the first in depth-first order winning as find_object_named does:
    // one walk of the scene, however many controls the file binds.
    std::unordered_map<std::string, SceneObject*> by_name;
    std::vector<SceneObject*> walk;
    for (SceneObject* r : scene.roots()) {
        walk.assign(1, r);
        while (!walk.empty()) {
            SceneObject* o = walk.back();
            walk.pop_back();
            // Skips the whole subtree, since children are pushed only after this test.
            if (o->destroyed()) continue;
            by_name.try_emplace(o->name, o);
            const auto& kids = o->children();
            // Pushed in reverse so that the first child is popped first: for children A and B the
            // stack gets B, then A, and all of A's subtree is visited before B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk.push_back(*it);
        }
    }
    // An empty name gives null without a report. A name that is not in the scene is reported once,
    // however many bindings use it.
    auto lookup = [&](const std::string& name) -> SceneObject* {
        if (name.empty()) return nullptr;
        auto found = by_name.find(name);
        SceneObject* o = found == by_name.end() ? nullptr : found->second;
        if (!o && missing_names.insert(name).second) missing.push_back(name);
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
        // Two bindings of the same control share this one entry; source() then counts the holders
        // from both.
        Control c{o, o->get<UiButton>(), o->get<VirtualJoystick>(), 0};
        if (!c.button && !c.joystick)
            missing.push_back(b.control + " (no button or joystick on it)");
        else
            controls_[b.control] = c;
    }
    move_driven_ = false;
    return missing;
}

// Counts the sources holding a control, so only the first press and the last release reach it.
// With a key and a pad button on one control, held goes 0, 1, 2 and back to 1, 0: the press
// happens at the first step and the release at the last.
void Bindings::source(const std::string& control, bool down) {
    auto it = controls_.find(control);
    if (it == controls_.end() || !exists(it->second.object)) return;
    Control& c = it->second;
    if (down) {
        if (c.held++ > 0) return;
        // Tapped and pressed again between two frames: it stays down from the first press.
        if (latch_) latch_->cancel_held_release(c.object);
        if (c.joystick) c.joystick->set(0, 0);
        if (c.button) c.button->press();
        if (latch_) latch_->mark_pressed(c.object);
    } else {
        // An up without a counted down is ignored, which keeps the count from going below zero.
        if (c.held == 0 || --c.held > 0) return;
        // The handles are copied because the release may run later, when forget() may already have
        // destroyed the entry `c` refers to.
        Ref<VirtualJoystick> joystick = c.joystick;
        Ref<UiButton> button = c.button;
        auto release = [joystick, button] {
            if (joystick) joystick->release();
            // The click needs the button to be still held, so a postponed release sends none if
            // something else has let go of it meanwhile.
            if (button && button->held()) {
                button->release();
                button->click();
            }
        };
        // A tap between two frames: let go after the next one, so that frame sees the press.
        if (latch_ && latch_->pressed_this_frame(c.object))
            latch_->hold_release(c.object, release);
        else
            release();
    }
}

void Bindings::device_button(const std::string& held_as, const std::string& name,
                             std::vector<std::string> ButtonBinding::*list, bool down) {
    // Acts on changes only: a repeated down from a key held on would otherwise raise the control's
    // count with no matching up.
    if (key_held(held_as) == down) return;
    if (down)
        keys_[held_as] = true;
    else
        keys_.erase(held_as);
    // Runs through all bindings without stopping, since one name may drive several controls.
    for (const ButtonBinding& b : config_.buttons)
        if (contains(b.*list, name)) source(b.control, down);
}

void Bindings::key(const std::string& name, bool down) {
    // Stored without a prefix because apply() looks up the movement keys by their bare names.
    device_button(name, name, &ButtonBinding::keys, down);
}

void Bindings::mouse_button(const std::string& name, bool down) {
    device_button("mouse:" + name, name, &ButtonBinding::mouse, down);
}

void Bindings::gamepad_button(const std::string& name, bool down) {
    // The prefix keeps devices apart: pad button "a" is held as "pad:a", so it does not count as
    // the key "a" that moves left.
    device_button("pad:" + name, name, &ButtonBinding::gamepad, down);
}

void Bindings::mouse_motion(float dx, float dy, float scale) {
    if (scale <= 0) scale = 1;
    // Adds up over all events until the next apply(). A motion of 30 window pixels at scale 2 and
    // mouse_scale 1 adds 15.
    mouse_.x += dx / scale * config_.mouse_scale;
    mouse_.y -= dy / scale * config_.mouse_scale;  // the drag's +y is up the screen
}

void Bindings::gamepad_stick(const std::string& stick, float x, float y) {
    // Slots go by use: 0 moves, 1 looks. The latest position replaces the last, and one stick
    // configured for both fills both slots.
    if (stick == config_.move_stick) stick_[0] = {x, y};
    if (stick == config_.look_stick) stick_[1] = {x, y};
}

void Bindings::apply(float dt, const std::function<bool(const Component*)>& touch_owns) {
    auto dead = [this](Vec2 v) {
        float len = std::sqrt(v.x * v.x + v.y * v.y);
        if (!(len > 0) || len < config_.stick_dead_zone) return Vec2{};
        // Rescales the travel beyond the dead zone to start from 0, so there is no jump at its
        // edge. With a zone of 0.2, a deflection of 0.6 gives 0.4 / 0.8 = 0.5. The cap at 1 also
        // holds for diagonals longer than 1.
        float k = std::min(1.0f, (len - config_.stick_dead_zone) / (1 - config_.stick_dead_zone));
        return Vec2{v.x / len * k, v.y / len * k};
    };
    // Movement: keys and the left stick, as if a finger held the joystick there.
    if (move_ && !(touch_owns && touch_owns(move_))) {
        // Opposite keys held together cancel out to 0.
        float h = (key_held(config_.key_right) ? 1.0f : 0.0f) -
                  (key_held(config_.key_left) ? 1.0f : 0.0f);
        float v =
            (key_held(config_.key_up) ? 1.0f : 0.0f) - (key_held(config_.key_down) ? 1.0f : 0.0f);
        Vec2 s = dead(stick_[0]);
        // The stick's +y points down while the joystick's +v is up, hence the minus.
        h += s.x, v -= s.y;
        float len = std::sqrt(h * h + v * v);
        // Keeps diagonals no faster than straight movement: up and right together give (1, 1),
        // which becomes about (0.71, 0.71).
        if (len > 1) h /= len, v /= len;
        if (len > 0) {
            move_->set(h, v);
            move_driven_ = true;
        } else if (move_driven_) {
            // Released once, and only if these bindings moved it, so an idle keyboard does not
            // keep resetting a joystick that something else holds.
            move_->release();
            move_driven_ = false;
        }
    }
    // Look: mouse motion and the right stick.
    Vec2 s = dead(stick_[1]);
    if (stick_look != 1) s.x *= stick_look, s.y *= stick_look;
    // The stick gives a speed, so it is multiplied by dt; the mouse part is already a distance.
    // Full deflection at 900 over 0.02 s adds 18.
    Vec2 drag{mouse_.x + s.x * config_.stick_speed * dt, mouse_.y - s.y * config_.stick_speed * dt};
    // Emptied even when the scene has no look control, so old motion cannot pile up and turn a
    // later view at once.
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

// With a latch set, source() postpones the release half, so the next frame still sees the press.
bool Bindings::tap(const std::string& control) {
    auto it = controls_.find(control);
    if (it == controls_.end() || !exists(it->second.object) || it->second.held > 0) return false;
    source(control, true);
    source(control, false);
    return true;
}

void Bindings::release_all() {
    for (auto& [name, c] : controls_) {
        if (c.held > 0 && exists(c.object)) {
            if (c.joystick) c.joystick->release();
            // No click() here, unlike the release in source(): losing focus must not set off the
            // button.
            if (c.button) c.button->release();
        }
        // Cleared together with keys_, so the real key-up that arrives later finds nothing held
        // and does nothing.
        c.held = 0;
    }
    if (move_driven_ && move_) move_->release();
    move_driven_ = false;
    keys_.clear();
    stick_[0] = stick_[1] = {};
    mouse_ = {};
}

}  // namespace zd
