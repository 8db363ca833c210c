#include "platform/web/web_options.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/game_files.h"
#include "platform/log.h"
#include "platform/web/web_js.h"

namespace zd {

namespace {

// Where the game's own copy lives, in the page's memory.
constexpr const char* kOptionsFolder = "/config/zdays";
constexpr const char* kOptionsFile = "/config/zdays/options.json";

// The item's text, or false when the page holds none (or no storage).
bool read_item(const char* item, std::string& text) {
    const int need = zd_js_store_get(item, nullptr, 0);
    if (need < 0) return false;
    std::vector<char> buf(static_cast<size_t>(need) + 1);
    zd_js_store_get(item, buf.data(), static_cast<int>(buf.size()));
    text = buf.data();
    return true;
}

bool write_file(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(kOptionsFolder, ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

void say(const std::string& text) {
    report_error(text);
    zd_js_notice(text.c_str());
}

}  // namespace

void open_web_options(Engine& engine, const std::string& lang) {
    std::string kept, damaged, message;
    PlayerOptions check;
    std::vector<std::string> notes;  // entries left out of a text that is otherwise sound
    // None kept yet: the defaults, kept at the first change.
    if (read_item(kWebOptionsItem, kept) && OptionsFile::from_json(kept, check, damaged, &notes) &&
        !write_file(kOptionsFile, kept))
        damaged = "it could not be copied into the page's memory";
    if (damaged.empty() && !engine.options.open(kOptionsFile, message)) damaged = message;
    if (damaged.empty() && !notes.empty()) {
        // One bad entry (a control's place in the layout) costs only that entry.
        std::string list;
        for (const std::string& n : notes) list += (list.empty() ? "" : "; ") + n;
        say(std::string("Part of the options this page kept ('") + kWebOptionsItem +
            "') could not be used: " + list + ".");
    }
    if (!damaged.empty()) {
        // Put aside as the desktop puts a damaged file aside, never overwritten unasked.
        const std::string aside = std::string(kWebOptionsItem) + ".damaged";
        if (!zd_js_store_set(aside.c_str(), kept.c_str()))
            damaged += "; it could not be kept aside";
        zd_js_store_remove(kWebOptionsItem);
        std::error_code ec;
        std::filesystem::remove(kOptionsFile, ec);
        engine.options.open(kOptionsFile, message);  // no file: the defaults
        say("The options this page kept are damaged (" + damaged +
            "); the default options are used, and the damaged text is kept in the page's "
            "storage as '" +
            aside + "'.");
    }
    // Each write of the file goes to the page's storage too; a refusal is said on the page once.
    engine.options.written = [told = false](const std::string& text) mutable {
        if (zd_js_store_set(kWebOptionsItem, text.c_str())) return;
        char why[256] = "";
        zd_js_store_error(why, sizeof why);
        const std::string t = std::string("The options are not being saved (") + why +
                              "); they apply until the page is closed.";
        report_error(t);
        if (!told) zd_js_notice(t.c_str());
        told = true;
    };

    engine.language.set_folder(find_content_dir().dir);
    std::string code = engine.options.values().language;
    if (!lang.empty()) {
        if (is_language_code(lang))
            code = lang;
        else
            say("The page address asks for the language '" + lang +
                "', which the game does not have: lang=vi (the game's own Vietnamese) or "
                "lang=en (English).");
    }
    std::string error;
    if (!engine.language.choose(code, error)) say(error);
}

}  // namespace zd
