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

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string without_trailing_slashes(std::string dir) {
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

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
    return j.dump(2) + "\n";
}

bool OptionsFile::from_json(const std::string& text, PlayerOptions& out, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    PlayerOptions v;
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
        const double d = x.is_number() ? x.get<double>() : NAN;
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
    out = v;
    return true;
}

bool OptionsFile::open(const std::string& path, std::string& message) {
    path_ = path;
    values_ = PlayerOptions{};
    if (path.empty()) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // none yet: the defaults, written at the first change
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::string error;
    if (from_json(ss.str(), values_, error)) return true;
    values_ = PlayerOptions{};
    const std::string aside = path + ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    message = "the options file '" + path + "' is damaged (" + error +
              "); using the default options" +
              (ec ? " (it could not be put aside: " + ec.message() + ")"
                  : "; the damaged file is kept as '" + aside + "'");
    return false;
}

bool OptionsFile::set(const PlayerOptions& v, std::string& error) {
    values_ = v;
    if (path_.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write the options file '" + tmp + "'";
        return false;
    }
    const std::string text = to_json(v);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#ifndef _WIN32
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
    if (written) written(text);
    return true;
}

}  // namespace zd
