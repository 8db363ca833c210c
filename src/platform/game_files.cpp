/*
 * Finds the content folder and the UI font by probing the file system, and keeps a list of the
 * folders tried for the error text. A folder named by the environment ends the search at once;
 * otherwise two places relative to the program are tested in turn. Nothing is cached, so each font
 * lookup repeats the content search.
 */
#include "platform/game_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef ZDAYS_CONTENT_FROM_BIN
// Joined to the program's folder; an absolute path given by the build would replace that folder.
#define ZDAYS_CONTENT_FROM_BIN "../share/zdays/content"
#endif

namespace zd {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool holds_content(const fs::path& dir) {
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder gives false and does not throw.
    return fs::is_directory(dir / "scenes", ec);
}

}  // namespace

std::string program_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

ContentSearch find_content_dir() {
    ContentSearch s;
    const char* env = std::getenv("ZDAYS_CONTENT_DIR");
    // A variable that is set but empty counts as unset.
    if (env && *env) {
        s.from_environment = true;
        s.tried.push_back(env);
        s.dir = env;  // used as given; the loader says so if it holds nothing
        return s;
    }
    const std::string bin = program_dir();
    if (bin.empty()) return s;
    for (const fs::path& candidate :
         {fs::path(bin) / "content", fs::path(bin) / ZDAYS_CONTENT_FROM_BIN}) {
        // Folds the dots by text alone: /opt/zd/bin/../share/zdays/content becomes
        // /opt/zd/share/zdays/content.
        fs::path p = candidate.lexically_normal();
        s.tried.push_back(p.string());
        if (holds_content(p)) {
            s.dir = p.string();
            return s;
        }
    }
    return s;
}

std::string ui_font_path() {
    std::error_code ec;
    ContentSearch s = find_content_dir();
    if (!s.dir.empty()) {
        fs::path own = fs::path(s.dir) / "fonts" / "DejaVuSans.ttf";
        if (fs::is_regular_file(own, ec)) return own.string();
    }
    return fs::is_regular_file(kSystemFont, ec) ? kSystemFont : "";
}

std::string describe_content_search(const ContentSearch& search) {
    std::string list;
    for (const std::string& t : search.tried) list += (list.empty() ? "" : ", ") + t;
    return "no content folder found (a folder with scenes/ in it); looked in: " +
           (list.empty() ? std::string("nowhere, the program's own folder is unknown") : list) +
           "; reinstall the game or set ZDAYS_CONTENT_DIR to its content folder";
}

}  // namespace zd
