#include "content/game_content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/loader.h"
#include "platform/game_files.h"
#include "platform/log.h"

namespace zd {

namespace {

std::vector<SetupInstaller>& installers() {
    static std::vector<SetupInstaller> all;
    return all;
}

std::vector<RunReporter>& reporters() {
    static std::vector<RunReporter> all;
    return all;
}

}  // namespace

void add_setup_installer(SetupInstaller installer) {
    if (installer) installers().push_back(std::move(installer));
}

void add_run_reporter(RunReporter reporter) {
    if (reporter) reporters().push_back(std::move(reporter));
}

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
    std::sort(files.begin(), files.end());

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
        engine.register_scene(
            *name, [file, shared](Scene& s) { return load_scene_file(s, file, *shared); });
    }
    return static_cast<int>(seen.size());
}

void register_game_content(Engine& engine, const GameSetup& setup) {
    const BehaviourRegistry& registry =
        behaviour_registry();  // subsystems hook in while building it
    ContentSearch content = find_content_dir();
    if (content.dir.empty())
        report_error(describe_content_search(content));
    else
        register_scene_files(engine, content.dir + "/scenes", registry);
    for (const SetupInstaller& install : installers()) install(engine, setup);
}

std::string first_scene_name() {
    return "intro";
}

std::string scene_names(const Engine& engine) {
    std::string out;
    for (const std::string& n : engine.scene_list()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void add_run_report(Engine& engine, nlohmann::json& report) {
    for (const RunReporter& r : reporters()) r(engine, report);
}

}  // namespace zd
