// The content loader: scenes and object templates from JSON files (content/FORMAT.md).
//
// A scene is a main file plus the fragments it includes. Loading makes every object of every
// file in order, then sets every behaviour field and binds every handler (so a field may name an
// object made later), then checks each template by filling one copy in a scratch scene that
// runs no hooks, and finally applies the settings. A bad file is refused with one message via
// report_error, naming the file, the object and the field; nothing is thrown.
//
// Behaviours must do nothing in their constructors and destructors: the template check makes and
// drops one copy of each.
#pragma once

#include <optional>
#include <string>

#include "content/behaviour_registry.h"
#include "platform/scene/scene.h"

namespace zd {

// Fills `scene` from the file at `path` and its includes. The behaviour types come from
// `registry` (the game's is game_behaviours(); tests may pass their own). Settings go to the
// engine's render settings, which start from their defaults for every scene, and to the scene's
// physics. Returns false after report_error.
bool load_scene_file(Scene& scene, const std::string& path, const BehaviourRegistry& registry);

// The scene name a main file declares in "scene", or "" for a fragment. Returns nullopt, with
// the reason in `error`, when the file cannot be read or parsed.
std::optional<std::string> read_scene_name(const std::string& path, std::string& error);

}  // namespace zd
