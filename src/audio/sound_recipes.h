// The game's sound families: every clip name the scenes and behaviours use that is not a recording
// under content/audio/ is made by one of these recipes ("shot_ak47", "roar_2", "heli_rotor", ...).
#pragma once

namespace zd {

// Adds the game's families to the synthesiser. Idempotent; runs when the behaviours are registered.
void register_game_sounds();
// The game's sounds (register_game_sounds), then its recordings under content/audio/ (music mixes
// as music). The game's behaviour list calls it once, with the behaviours.
void register_game_audio();

}  // namespace zd
