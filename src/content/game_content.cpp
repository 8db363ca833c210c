#include "content/game_content.h"

#include <nlohmann/json.hpp>

namespace zd {

void register_game_content(Engine& engine, const GameSetup& /*setup*/) {
    engine.register_scene("yard", [](Scene& s) {
        SceneObject& floor = s.create("floor");
        (void)floor;
        return true;
    });
}

std::string first_scene_name() { return "yard"; }

std::string scene_names(const Engine& engine) {
    std::string out;
    for (const std::string& n : engine.scene_list()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void add_run_report(Engine& /*engine*/, nlohmann::json& /*report*/) {}

}  // namespace zd
