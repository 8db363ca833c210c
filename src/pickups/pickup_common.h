// What every pick-up shares: who may collect it, the collection cue, and removing itself.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

// Only the player's body collects supplies; zombies, bullets and scenery never do.
bool touched_by_player(const Contact& c);
// The world cue of a collected supply, when the scene has its cue manager.
void cue_take_resource();
// Removes the pick-up's own object at once, so it cannot be collected twice.
void remove_pickup(Behaviour& b);

}  // namespace zd
