/*
 * Lets bindings be read and changed by action name, though the config stores them in two shapes:
 * one string field for each movement key and stick, and lists of names for each button control.
 * Queries look through both shapes, and set_binding checks its input before it writes to the
 * caller's config. Saving turns the config into text and swaps the file in by rename;
 * startup_bindings later looks for it at the per-user path unless another file is given. No state
 * is kept between calls.
 */
#include "platform/desktop/rebinding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

namespace zd {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The movement keys as actions.
struct MoveKey {
    const char* action;
    std::string BindingConfig::*field;
};
// Each name is paired with a pointer to its config field, so listing, reading and writing share
// one table. Its order is also the order in which binding_uses reports the movement keys.
const MoveKey kMoveKeys[] = {{"move_up", &BindingConfig::key_up},
                             {"move_down", &BindingConfig::key_down},
                             {"move_left", &BindingConfig::key_left},
                             {"move_right", &BindingConfig::key_right}};

// Returns a pointer to member, applied to a ButtonBinding with .*; buttons have no stick list, so
// stick gives null and a caller that may pass stick must test for it first.
std::vector<std::string> ButtonBinding::*button_list(BindingDevice d) {
    switch (d) {
        case BindingDevice::key:
            return &ButtonBinding::keys;
        case BindingDevice::mouse:
            return &ButtonBinding::mouse;
        case BindingDevice::gamepad:
            return &ButtonBinding::gamepad;
        case BindingDevice::stick:
            break;
    }
    return nullptr;
}

const char* device_name(BindingDevice d) {
    switch (d) {
        case BindingDevice::key:
            return "key";
        case BindingDevice::mouse:
            return "mouse button";
        case BindingDevice::gamepad:
            return "gamepad button";
        case BindingDevice::stick:
            return "stick";
    }
    return "?";
}

// Returns a pointer into c itself, so writing through it changes the config. Null means the pair
// has no one-name field: "move_up" with key gives key_up, while "move_up" with mouse or
// "btn_reload" with key gives null.
std::string* single(BindingConfig& c, const std::string& action, BindingDevice d) {
    if (d == BindingDevice::key)
        for (const MoveKey& m : kMoveKeys)
            if (action == m.action) return &(c.*m.field);
    if (d == BindingDevice::stick) {
        if (action == "move") return &c.move_stick;
        if (action == "look") return &c.look_stick;
    }
    return nullptr;
}

bool is_single_action(const std::string& action) {
    if (action == "move" || action == "look") return true;
    for (const MoveKey& m : kMoveKeys)
        if (action == m.action) return true;
    return false;
}

}  // namespace

std::vector<BindingUse> binding_uses(const BindingConfig& c) {
    std::vector<BindingUse> out;
    for (const MoveKey& m : kMoveKeys) out.push_back({m.action, BindingDevice::key, c.*m.field});
    out.push_back({"move", BindingDevice::stick, c.move_stick});
    out.push_back({"look", BindingDevice::stick, c.look_stick});
    for (const ButtonBinding& b : c.buttons)
        for (BindingDevice d : {BindingDevice::key, BindingDevice::mouse, BindingDevice::gamepad})
            for (const std::string& n : b.*button_list(d)) out.push_back({b.control, d, n});
    return out;
}

std::vector<BindingConflict> find_conflicts(const BindingConfig& c) {
    std::vector<BindingConflict> out;
    // Maps a device and name to an index in out rather than a pointer, because push_back may move
    // the elements. Nothing is erased until the loop ends, so the indexes hold while it runs.
    std::map<std::pair<BindingDevice, std::string>, size_t> at;
    for (const BindingUse& u : binding_uses(c)) {
        auto [it, fresh] = at.try_emplace({u.device, u.name}, out.size());
        if (fresh) {
            out.push_back({u.device, u.name, {u.action}});
            continue;
        }
        std::vector<std::string>& acts = out[it->second].actions;
        // An action is added once per name. If "q" is used by A, A and B, the first use creates
        // the entry, the second adds nothing and the third makes it {A, B}; without B it would be
        // erased below.
        if (std::find(acts.begin(), acts.end(), u.action) == acts.end()) acts.push_back(u.action);
    }
    std::erase_if(out, [](const BindingConflict& k) { return k.actions.size() < 2; });
    return out;
}

std::vector<std::string> bound_names(const BindingConfig& c, const std::string& action,
                                     BindingDevice device) {
    if (const std::string* s = single(const_cast<BindingConfig&>(c), action, device)) return {*s};
    if (is_single_action(action)) return {};
    auto list = button_list(device);
    if (!list) return {};
    std::vector<std::string> out;
    for (const ButtonBinding& b : c.buttons)
        if (b.control == action) out.insert(out.end(), (b.*list).begin(), (b.*list).end());
    return out;
}

bool set_binding(BindingConfig& c, const std::string& action, BindingDevice device,
                 const std::vector<std::string>& names, std::string& error) {
    // Every name is checked before any field is written, so a bad second name cannot leave the
    // first one applied.
    for (const std::string& n : names) {
        if (n.empty()) {
            error = "\"" + action + "\": an empty " + std::string(device_name(device)) + " name";
            return false;
        }
    }
    if (std::string* s = single(c, action, device)) {
        if (names.size() != 1) {
            error = "\"" + action + "\" takes exactly one " + device_name(device);
            return false;
        }
        *s = names[0];
        return true;
    }
    // Reached when a movement or stick action is asked for on a device where it has no field, such
    // as "move" on mouse; it must not fall through to the button search.
    if (is_single_action(action)) {
        error = "\"" + action + "\" has no " + std::string(device_name(device));
        return false;
    }
    auto list = button_list(device);
    if (!list) {
        error = "\"" + action + "\" is a button; it takes no stick";
        return false;
    }
    // The first binding of the control takes the names; any later one for the same control
    // loses its names on this device, so the names asked for are all it has.
    bool found = false;
    for (ButtonBinding& b : c.buttons) {
        if (b.control != action) continue;
        b.*list = found ? std::vector<std::string>{} : names;
        found = true;
    }
    if (!found) {
        error = "no action \"" + action + "\" in the bindings";
        return false;
    }
    return true;
}

std::string bindings_to_text(const BindingConfig& c) {
    json move = json::object();
    if (!c.move_control.empty()) move["control"] = c.move_control;
    move["up"] = c.key_up;
    move["down"] = c.key_down;
    move["left"] = c.key_left;
    move["right"] = c.key_right;
    move["stick"] = c.move_stick;
    json look = json::object();
    if (!c.look_control.empty()) look["control"] = c.look_control;
    // A float read back from its double's shortest text is the same float.
    look["mouse_scale"] = static_cast<double>(c.mouse_scale);
    look["stick"] = c.look_stick;
    look["stick_speed"] = static_cast<double>(c.stick_speed);
    look["dead_zone"] = static_cast<double>(c.stick_dead_zone);
    // The outer object is joined by hand to keep the order move, look, buttons and to give each
    // button its own line; dump does the quoting and escaping inside each piece.
    std::string text =
        "{\n  \"move\": " + move.dump() + ",\n  \"look\": " + look.dump() + ",\n  \"buttons\": [";
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        const ButtonBinding& b = c.buttons[i];
        json j = json::object();
        j["control"] = b.control;
        if (!b.keys.empty()) j["keys"] = b.keys;
        if (!b.mouse.empty()) j["mouse"] = b.mouse;
        if (!b.gamepad.empty()) j["gamepad"] = b.gamepad;
        text += (i ? ",\n    " : "\n    ") + j.dump();
    }
    text += c.buttons.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::string user_bindings_path() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
        return std::string(x) + "/zdays/bindings.json";
    if (const char* h = std::getenv("HOME"); h && h[0])
        return std::string(h) + "/.config/zdays/bindings.json";
    return {};
}

bool save_bindings_file(const std::string& path, const BindingConfig& c, std::string& error) {
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        error = path + ": cannot make its folder" + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    const std::string text = bindings_to_text(c);
    // The temporary file sits in the target's folder because rename is atomic only within one
    // filesystem; the process id keeps two running copies of the program from sharing it.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // write may take fewer bytes than offered, so done advances and the rest is offered again; a
    // call interrupted by a signal is repeated.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // Saved before close, which may change errno. close runs even after a failed write, so the
    // descriptor is not leaked.
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = path + ": cannot write (" + std::strerror(err ? err : EIO) + ")";
        return false;
    }
    // Syncing the folder makes the rename itself durable. It is best effort: the new file is
    // already in place, so a failure here is not reported.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool startup_bindings(const std::string& given, BindingConfig& out, std::string& error,
                      std::string& note) {
    if (!given.empty()) return load_bindings_file(given, out, error);
    const std::string user = user_bindings_path();
    std::error_code ec;
    if (!user.empty() && fs::exists(user, ec)) {
        // Loaded into a local config, so a file that fails partway leaves nothing behind in out.
        BindingConfig c;
        std::string why;
        if (load_bindings_file(user, c, why)) {
            out = std::move(c);
            return true;
        }
        note = why + "; the game's own bindings are used (the file is left as it is)";
    }
    out = default_bindings();
    return true;
}

}  // namespace zd
