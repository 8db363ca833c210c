// The game's content: every behaviour type, every scene, and what a run reports at exit.
//
// Scenes are the files of <content>/scenes/ that name a "scene" (content/FORMAT.md). The content
// folder is $ZDAYS_CONTENT_DIR when set, else found from the program's place
// (platform/game_files.h).
//
// Subsystems plug into the launch and the headless report from their own files: call
// add_setup_installer / add_run_reporter from your subsystem's register_*_behaviours function
// (src/<subsystem>/*_behaviours.cpp). It runs once, before the first scene is registered, because
// register_game_content builds the behaviour registry first.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "content/behaviour_registry.h"
#include "platform/engine.h"

namespace zd {

struct GameSetup {
    bool bot = false;          // the bot plays through the touch controls
    bool auto_turret = false;  // test aid: damages zombies near the player once a second
};

// Registers the scenes with the engine, then runs every setup installer (the bot, test aids).
void register_game_content(Engine& engine, const GameSetup& setup);
// The scene a launch starts in.
std::string first_scene_name();
// The registered scene names, comma-separated, for error messages.
std::string scene_names(const Engine& engine);
// Adds the run's figures (day, kills, health...) to the headless report: runs every run reporter.
void add_run_report(Engine& engine, nlohmann::json& report);

// Installs what a launch asked for (e.g. the bot hooks engine.before_hooks when setup.bot).
using SetupInstaller = std::function<void(Engine&, const GameSetup&)>;
void add_setup_installer(SetupInstaller installer);
// Adds a subsystem's figures to the headless report, where its behaviours exist.
using RunReporter = std::function<void(Engine&, nlohmann::json&)>;
void add_run_reporter(RunReporter reporter);

// The content folder (platform/game_files.h); empty when none was found.
std::string content_dir();
// Registers every main scene file of `folder` (files with a "scene" name), loading it with
// `registry` when the scene is built. Unreadable files and repeated names are reported and
// skipped. Returns how many scenes were registered.
int register_scene_files(Engine& engine, const std::string& folder,
                         const BehaviourRegistry& registry = behaviour_registry());

}  // namespace zd
