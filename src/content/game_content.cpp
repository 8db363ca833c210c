/*
 * Finds the scene files in a folder, reads each one's scene name, and registers a loader for it
 * with the engine. A scene's content is loaded when the engine calls that loader, so errors inside
 * a scene surface then and not during registration. A bad file is reported and passed over,
 * leaving the others usable.
 */
#include "content/game_content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "content/loader.h"
#include "platform/game_files.h"
#include "platform/log.h"

namespace zd {

std::string content_dir() {
    return find_content_dir().dir;
}

int register_scene_files(Engine& engine, const std::string& folder,
                         const BehaviourRegistry& registry) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        report_error("no scene folder at '" + folder +
                     "'; set ZDAYS_CONTENT_DIR to the game's content folder");
        return 0;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the winner of a repeated name predictable. If
    // a.json and b.json both name "intro", a.json is registered and b.json reported.
    std::sort(files.begin(), files.end());

    // One copy of the registry shared by all the loaders, which outlive this call and so cannot
    // hold a reference to the caller's.
    auto shared = std::make_shared<const BehaviourRegistry>(registry);
    std::map<std::string, std::string> seen;
    for (const std::string& file : files) {
        std::string error;
        std::optional<std::string> name = read_scene_name(file, error);
        if (!name) {
            report_error(error + " (skipped while looking for scenes)");
            continue;
        }
        if (name->empty()) continue;  // a fragment
        if (auto it = seen.find(*name); it != seen.end()) {
            report_error(file + ": scene '" + *name + "' is already given by " + it->second +
                         " (not registered)");
            continue;
        }
        seen[*name] = file;
        // The file path is captured by value for the same reason: the list it comes from ends with
        // this function.
        engine.register_scene(
            *name, [file, shared](Scene& s) { return load_scene_file(s, file, *shared); });
    }
    return static_cast<int>(seen.size());
}

int register_content_scenes(Engine& engine, const BehaviourRegistry& registry) {
    ContentSearch content = find_content_dir();
    if (content.dir.empty()) {
        report_error(describe_content_search(content));
        return 0;
    }
    return register_scene_files(engine, content.dir + "/scenes", registry);
}

std::string first_scene_name() {
    return "intro";
}

std::string scene_names(const Engine& engine) {
    std::string out;
    for (const std::string& n : engine.scene_list()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace zd
