// Where the game's content lives, and how its scene files become the engine's scenes.
//
// Scenes are the files of <content>/scenes/ that name a "scene" (content/FORMAT.md). The content
// folder is $ZDAYS_CONTENT_DIR when set, else found from the program's place
// (platform/game_files.h).
#pragma once

#include <string>

#include "content/behaviour_registry.h"
#include "platform/engine.h"

namespace zd {

// The scene a launch starts in.
std::string first_scene_name();
// The registered scene names, comma-separated, for error messages.
std::string scene_names(const Engine& engine);

// The content folder (platform/game_files.h); empty when none was found.
std::string content_dir();
// Registers every main scene file of `folder` (files with a "scene" name), loading it with
// `registry` when the scene is built. Unreadable files and repeated names are reported and
// skipped. Returns how many scenes were registered.
int register_scene_files(Engine& engine, const std::string& folder,
                         const BehaviourRegistry& registry);
// Registers the scenes of the content folder's scenes/ (register_scene_files), or reports where
// the content folder was looked for when none was found.
int register_content_scenes(Engine& engine, const BehaviourRegistry& registry);

}  // namespace zd
