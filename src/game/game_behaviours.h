// The game as the engine sees it: every behaviour type the content files may name, and the
// game's scenes registered with the engine.
#pragma once

#include "content/behaviour_registry.h"
#include "platform/engine.h"

namespace zd {

// Every behaviour of the game, by the type name content files use.
const BehaviourRegistry& game_behaviours();

// Registers every scene of the content folder's scenes/ with the engine, built with the game's
// behaviours. Returns how many scenes were registered.
int register_game_scenes(Engine& engine);

}  // namespace zd
