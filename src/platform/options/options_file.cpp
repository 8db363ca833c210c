/*
 * Turns the player's options into JSON and back, and keeps them in one file. open() remembers the
 * path and reads the file through from_json, which refuses the whole text for a bad top-level
 * option but drops only the bad parts of the control layout, with notes. set() takes the new
 * values into memory first, then writes a temporary file and renames it over the old one. With an
 * empty path both work in memory alone.
 */
#include "platform/options/options_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zd {

namespace {

// The reference canvas the controls' offsets are measured on.
constexpr double kReferenceCanvasWidth = 1280, kReferenceCanvasHeight = 720;

// Unset and empty variables both come back as an empty string, so callers need only one test.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "/home/a//" becomes "/home/a", and "/" becomes empty, which is still right once the caller
// appends a path that starts with a slash.
std::string without_trailing_slashes(std::string dir) {
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

nlohmann::ordered_json layout_to_json(const ControlLayout& l) {
    nlohmann::ordered_json j;
    j["opacity"] = l.opacity;
    j["mirrored"] = l.mirrored;
    // Made an object explicitly: with no moved control a plain value would be written as null,
    // which layout_from_json reports as damage.
    nlohmann::ordered_json moved = nlohmann::ordered_json::object();
    for (const auto& [name, p] : l.moved)
        moved[name] = {{"anchor", {p.anchor.x, p.anchor.y}},
                       {"offset", {p.offset.x, p.offset.y}},
                       {"size", p.size}};
    j["moved"] = moved;
    return j;
}

// Exact comparison is enough because 0, 0.5 and 1 have exact binary forms; 0.25 or 0.4999 is
// refused.
bool is_anchor(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d == 0 || d == 0.5 || d == 1;
}

// One moved control; false with `why` when the entry cannot be used.
bool placement_from_json(const nlohmann::json& e, ControlPlacement& p, std::string& why) {
    if (!e.is_object()) {
        why = "expected an object, got " + e.dump();
        return false;
    }
    // Stricter than the top level: one unknown key makes the whole entry unusable.
    for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "anchor" && it.key() != "offset" && it.key() != "size") {
            why = "unknown key '" + it.key() + "'";
            return false;
        }
    const auto a = e.find("anchor"), o = e.find("offset"), s = e.find("size");
    if (a == e.end() || !a->is_array() || a->size() != 2 || !is_anchor((*a)[0]) ||
        !is_anchor((*a)[1])) {
        why = "'anchor' must be two of 0, 0.5 and 1";
        return false;
    }
    // The limit itself is allowed, on either side: an x offset of -1280 passes and 1280.5 does
    // not.
    auto within = [](const nlohmann::json& v, double limit) {
        return v.is_number() && std::isfinite(v.get<double>()) &&
               std::fabs(v.get<double>()) <= limit;
    };
    if (o == e.end() || !o->is_array() || o->size() != 2 ||
        !within((*o)[0], kReferenceCanvasWidth) || !within((*o)[1], kReferenceCanvasHeight)) {
        why = "'offset' must be two numbers within the 1280 x 720 canvas";
        return false;
    }
    // The size may be left out, which means 1. A value within the slack, such as 2.5000005, is
    // accepted as it stands and not clamped.
    if (s != e.end() && (!s->is_number() || !std::isfinite(s->get<double>()) ||
                         s->get<double>() < ControlLayout::kMinSize - 1e-6 ||
                         s->get<double>() > ControlLayout::kMaxSize + 1e-6)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(ControlLayout::kMinSize),
                      static_cast<double>(ControlLayout::kMaxSize));
        why = std::string("'size' must be a number from ") + range + ", got " + s->dump();
        return false;
    }
    // Written only after every check has passed, so a refused entry leaves `p` untouched.
    p.anchor = {(*a)[0].get<float>(), (*a)[1].get<float>()};
    p.offset = {(*o)[0].get<float>(), (*o)[1].get<float>()};
    p.size = s == e.end() ? 1.0f : s->get<float>();
    return true;
}

// The layout; whatever is damaged in it is left at its default, with a note.
ControlLayout layout_from_json(const nlohmann::json& j, std::vector<std::string>& notes) {
    // Each key is judged by itself: an opacity of 2 beside a true "mirrored" gives opacity 1, a
    // mirrored layout and one note.
    ControlLayout l;
    if (!j.is_object()) {
        notes.push_back("'control_layout' must be an object, got " + j.dump() +
                        "; every control is in its default place");
        return l;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "opacity" && it.key() != "mirrored" && it.key() != "moved")
            notes.push_back("'control_layout' has an unknown key '" + it.key() + "' (ignored)");
    if (auto o = j.find("opacity"); o != j.end()) {
        if (o->is_number() && std::isfinite(o->get<double>()) && o->get<double>() >= 0 &&
            o->get<double>() <= 1)
            l.opacity = o->get<float>();
        else
            notes.push_back("'control_layout.opacity' must be a number from 0 to 1, got " +
                            o->dump() + "; the controls are drawn fully");
    }
    if (auto m = j.find("mirrored"); m != j.end()) {
        if (m->is_boolean())
            l.mirrored = m->get<bool>();
        else
            notes.push_back("'control_layout.mirrored' must be true or false, got " + m->dump() +
                            "; the layout is not mirrored");
    }
    if (auto moved = j.find("moved"); moved != j.end()) {
        if (!moved->is_object()) {
            notes.push_back("'control_layout.moved' must be an object, got " + moved->dump() +
                            "; every control is in its default place");
            return l;
        }
        // A damaged control costs only its own entry. The empty name is tested first, so `why` is
        // filled only when the entry itself was read.
        for (auto it = moved->begin(); it != moved->end(); ++it) {
            ControlPlacement p;
            std::string why;
            if (it.key().empty() || !placement_from_json(it.value(), p, why))
                notes.push_back(
                    "the control '" + it.key() + "' in 'control_layout.moved' is " +
                    (it.key().empty() ? std::string("unnamed") : "damaged (" + why + ")") +
                    "; it is in its default place");
            else
                l.moved[it.key()] = p;
        }
    }
    return l;
}

}  // namespace

// A relative XDG_CONFIG_HOME is passed over, as if unset, and HOME is tried next. With neither,
// the file lies in the working directory.
std::string default_options_path() {
    const std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return without_trailing_slashes(xdg) + "/zdays/options.json";
    const std::string home = env("HOME");
    if (!home.empty()) return without_trailing_slashes(home) + "/.config/zdays/options.json";
    return "./zdays-options.json";
}

std::string OptionsFile::to_json(const PlayerOptions& v) {
    nlohmann::ordered_json j;
    j["language"] = v.language;
    j["invert_look"] = v.invert_look;
    j["aim_look"] = v.aim_look;
    j["stick_look"] = v.stick_look;
    j["reduce_shake"] = v.reduce_shake;
    j["reduce_flashes"] = v.reduce_flashes;
    j["captions"] = v.captions;
    j["safe_colours"] = v.safe_colours;
    // Left out while the player has made no choice, so that "not chosen" survives a save and a
    // load instead of turning into false.
    if (v.touch_controls_always) j["touch_controls_always"] = *v.touch_controls_always;
    j["control_layout"] = layout_to_json(v.control_layout);
    return j.dump(2) + "\n";
}

// Works on a fresh set of options and copies it to `out` at the very end, so a failure leaves
// `out` and `notes` as they were. Missing keys keep their defaults: "{}" succeeds and gives the
// default options.
bool OptionsFile::from_json(const std::string& text, PlayerOptions& out, std::string& error,
                            std::vector<std::string>* notes) {
    // The last argument turns parse exceptions off; broken text gives a discarded value, caught
    // just below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    PlayerOptions v;
    // An absent key counts as success and leaves the target alone; false means a wrong type, with
    // `error` filled.
    auto flag = [&](const char* key, bool& to) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) {
            error = std::string("'") + key + "' must be true or false, got " + j[key].dump();
            return false;
        }
        to = j[key].get<bool>();
        return true;
    };
    auto factor = [&](const char* key, float& to, float lo, float hi) {
        if (!j.contains(key)) return true;
        const nlohmann::json& x = j[key];
        // NAN stands in for anything that is not a number, so one finiteness test refuses both.
        const double d = x.is_number() ? x.get<double>() : NAN;
        // The limits are floats widened to double: 0.1f becomes about 0.1000000015, so a plain 0.1
        // in the file would fall below such a limit without the slack.
        if (!std::isfinite(d) || d < lo - 1e-6 || d > hi + 1e-6) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", static_cast<double>(lo),
                          static_cast<double>(hi));
            error =
                std::string("'") + key + "' must be a number from " + range + ", got " + x.dump();
            return false;
        }
        to = static_cast<float>(d);
        return true;
    };
    if (j.contains("language")) {
        const nlohmann::json& l = j["language"];
        // A further language code has to be added here too, or a file naming it is refused whole
        // and open() puts it aside.
        if (!l.is_string() || (l != "vi" && l != "en")) {
            error = "'language' must be \"vi\" or \"en\", got " + l.dump();
            return false;
        }
        v.language = l.get<std::string>();
    }
    // Keys this version does not know are left alone: a newer game may have written them.
    if (!flag("invert_look", v.invert_look) ||
        !factor("aim_look", v.aim_look, PlayerOptions::kMinAimLook, PlayerOptions::kMaxAimLook) ||
        !factor("stick_look", v.stick_look, PlayerOptions::kMinStickLook,
                PlayerOptions::kMaxStickLook) ||
        !flag("reduce_shake", v.reduce_shake) || !flag("reduce_flashes", v.reduce_flashes) ||
        !flag("captions", v.captions) || !flag("safe_colours", v.safe_colours))
        return false;
    // Read through a local bool so that the option stays empty when the key is absent; a stored
    // false is a choice and differs from that.
    if (j.contains("touch_controls_always")) {
        bool always = false;
        if (!flag("touch_controls_always", always)) return false;
        v.touch_controls_always = always;
    }
    // Layout faults end up as notes and never fail the load, so a bad control cannot cost the
    // player the other options.
    std::vector<std::string> layout_notes;
    if (j.contains("control_layout"))
        v.control_layout = layout_from_json(j["control_layout"], layout_notes);
    if (notes) notes->insert(notes->end(), layout_notes.begin(), layout_notes.end());
    out = v;
    return true;
}

// Returns false only for a damaged file. Notes on the layout are added to `message` with a true
// result, so a caller has to look at `message` in both cases.
bool OptionsFile::open(const std::string& path, std::string& message) {
    path_ = path;
    // Reset before reading, so opening a second path does not carry over the values of the first.
    values_ = PlayerOptions{};
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // none yet: the defaults, written at the first change
    std::stringstream ss;
    ss << in.rdbuf();
    // Closed before the rename further down, since some platforms refuse to rename an open file.
    in.close();
    std::string error;
    std::vector<std::string> notes;
    if (from_json(ss.str(), values_, error, &notes)) {
        for (const std::string& n : notes)
            message += (message.empty() ? "" : "\n") + ("the options file '" + path + "': " + n);
        return true;
    }
    values_ = PlayerOptions{};
    // Moved out of the way so that the next set() does not overwrite what the player had. If the
    // move fails, the message says so and the defaults are used all the same.
    const std::string aside = path + ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    message = "the options file '" + path + "' is damaged (" + error +
              "); using the default options" +
              (ec ? " (it could not be put aside: " + ec.message() + ")"
                  : "; the damaged file is kept as '" + aside + "'");
    return false;
}

// The new values hold in memory even when the write fails, so a false result means "not saved",
// not "not applied".
bool OptionsFile::set(const PlayerOptions& v, std::string& error) {
    values_ = v;
    if (path_.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(path_).parent_path();
    // A bare file name has no parent and needs no folder. A failure here is not tested by itself:
    // it shows when the temporary file cannot be opened.
    if (!dir.empty()) fs::create_directories(dir, ec);
    // Kept beside the real file, so the rename stays within one folder and the old options remain
    // whole until the new ones are complete.
    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write the options file '" + tmp + "'";
        return false;
    }
    const std::string text = to_json(v);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before `&& ok` here and below so that it runs even after an earlier failure;
    // otherwise the file would stay open.
    ok = std::fflush(f) == 0 && ok;
#ifndef _WIN32
    // After fflush has handed the bytes to the system and before the rename, so the real name does
    // not come to point at data that has not reached the disk.
    ok = fsync(fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        error = "cannot write the options file '" + tmp + "' (is the disk full?)";
        return false;
    }
    fs::rename(tmp, path_, ec);
    if (ec) {
        std::remove(tmp.c_str());
        error = "cannot replace the options file '" + path_ + "': " + ec.message();
        return false;
    }
    // Called only once the new file is in place, with the exact text written; a failed save or an
    // empty path does not reach it.
    if (written) written(text);
    return true;
}

}  // namespace zd
