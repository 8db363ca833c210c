// The launch aids: what `--bot`, `--auto-turret` and the headless report add to a run. main()
// installs each aid it was asked for by name (install_bot, install_auto_turret); nothing installs
// itself.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"

namespace zd {

// The aids a launch asks for.
struct GameSetup {
    bool bot = false;          // the bot plays through the touch controls
    bool auto_turret = false;  // test aid: damages zombies near the player once a second
};

// Installs the aids `setup` asks for, and no other.
void install_launch_aids(Engine& engine, const GameSetup& setup);
// The game's scenes (register_game_scenes), then the aids `setup` asks for: a whole launch.
void register_game_content(Engine& engine, const GameSetup& setup);
// The headless report's figures: the run's (day, kills, health and hunger) and, where the engine
// has a bot, the bot's counts.
void add_run_report(Engine& engine, nlohmann::json& report);

}  // namespace zd
