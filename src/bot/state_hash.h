// The state hash: one number for where a run ended, the same for a run and its replay and for
// two runs with the same seed and inputs.
#pragma once

#include <cstdint>
#include <string>

namespace zd {

class Scene;

// Hashes (FNV-1a, 64 bits) the scene's name, every active object's name and world position (to
// the millimetre), the player's health and hunger (to the hundredth) and the run's tallies.
uint64_t state_hash(Scene* scene);
// The hash as 16 hexadecimal digits, as the headless report gives it.
std::string state_hash_text(Scene* scene);
// Whether the scene has a player with health left.
bool player_alive(Scene* scene);

}  // namespace zd
