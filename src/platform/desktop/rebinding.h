// Changing the bindings: every action (the four movement keys, each button control, the perk
// among them) on each device, the conflicts (two actions on one key, mouse button, gamepad
// button or stick), and the user's copy of the bindings file, written whole and atomically.
//
// The bindings file stays the one source: a change is made on a BindingConfig and saved in the
// file format (bindings_to_text reads back through parse_bindings to the same config). The user's
// copy lives in the configuration folder and, when present, is used instead of the content's.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/bindings.h"

namespace zd {

enum class BindingDevice { key, mouse, gamepad, stick };

// An action's name: "move_up", "move_down", "move_left", "move_right" (keys), "move" and "look"
// (sticks), or a button's control name ("btn_reload", "btn_skill"...).
struct BindingUse {
    std::string action;
    BindingDevice device = BindingDevice::key;
    std::string name;  // the key, mouse button, gamepad button or stick
    bool operator==(const BindingUse&) const = default;
};

// Every action bound to a device's name, in the file's order.
std::vector<BindingUse> binding_uses(const BindingConfig& c);

struct BindingConflict {
    BindingDevice device = BindingDevice::key;
    std::string name;
    std::vector<std::string> actions;  // two or more, in the file's order
};
// The names that more than one action uses, each device apart ("left" the mouse button and
// "left" the stick are different things). The same action listing a name twice is no conflict.
std::vector<BindingConflict> find_conflicts(const BindingConfig& c);

// The names an action has on a device (empty when it has none or the action is unknown).
std::vector<std::string> bound_names(const BindingConfig& c, const std::string& action,
                                     BindingDevice device);

// Gives the action exactly these names on that device (an empty list unbinds it; the movement
// keys and the sticks take exactly one name). False, with `error`, for an unknown action, a
// device the action has no place for, or an empty name; the config is then unchanged.
bool set_binding(BindingConfig& c, const std::string& action, BindingDevice device,
                 const std::vector<std::string>& names, std::string& error);

// The config in the bindings file's format.
std::string bindings_to_text(const BindingConfig& c);

// $XDG_CONFIG_HOME/zdays/bindings.json when XDG_CONFIG_HOME is absolute, else
// $HOME/.config/zdays/bindings.json, else empty (nowhere to keep one).
std::string user_bindings_path();

// Writes the config to path: its folder made if missing, the text written to a temporary file
// beside it, flushed to disk, then renamed over the old file, so a kill leaves the old file or
// the new one, never half of one. False, with `error` naming the path, when it cannot.
bool save_bindings_file(const std::string& path, const BindingConfig& c, std::string& error);

// The bindings a window starts with: the file given with --bindings (an error when it is bad),
// else the user's copy when there is one (a bad copy is reported in `note` and the content's
// bindings used), else the content's.
bool startup_bindings(const std::string& given, BindingConfig& out, std::string& error,
                      std::string& note);

}  // namespace zd
