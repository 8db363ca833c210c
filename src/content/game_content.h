// The game's content: every behaviour type, every scene, and what a run reports at exit.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine.h"

namespace zd {

struct GameSetup {
    bool bot = false;          // the bot plays through the touch controls
    bool auto_turret = false;  // test aid: damages zombies near the player once a second
};

// Registers the scenes with the engine and installs the bot or the test aids asked for.
void register_game_content(Engine& engine, const GameSetup& setup);
// The scene a launch starts in.
std::string first_scene_name();
// The registered scene names, comma-separated, for error messages.
std::string scene_names(const Engine& engine);
// Adds the run's figures (day, kills, health...) to the headless report, where a run exists.
void add_run_report(Engine& engine, nlohmann::json& report);

}  // namespace zd
