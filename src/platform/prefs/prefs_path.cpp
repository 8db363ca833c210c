/*
 * Builds the default path of the preference store from environment variables, as text alone: it
 * neither creates a folder nor checks for one.
 */
#include "platform/prefs/prefs_path.h"

#include <cstdlib>

namespace zd {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "/data//" becomes "/data", and "/" becomes empty, so the appended part supplies the root slash.
std::string without_trailing_slashes(std::string dir) {
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

std::string default_prefs_path() {
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        return without_trailing_slashes(xdg) + "/zdays/prefs.sqlite3";
    }
    std::string home = env("HOME");
    if (!home.empty()) {
        return without_trailing_slashes(home) + "/.local/share/zdays/prefs.sqlite3";
    }
    return "./zdays-prefs.sqlite3";
}

}  // namespace zd
