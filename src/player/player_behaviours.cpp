#include "audio/player_sound.h"
#include "content/behaviour_registry.h"
#include "player/FixedButton.h"
#include "player/FixedJoystick.h"
#include "player/FixedTouchField.h"
#include "player/Mini_map.h"
#include "player/Player.h"
#include "player/Player_Stat.h"
#include "player/cam.h"
#include "player/mobile_control.h"
#include "player/perk.h"

namespace zd {

void register_player_behaviours(BehaviourRegistry& r) {
    r.add<Player>();
    r.add<Player_Stat>();
    r.add<mobile_control>();
    r.add<FixedJoystick>();
    r.add<FixedTouchField>();
    r.add<FixedButton>();
    r.add<cam>();
    r.add<Mini_map>();
    r.add<perk>();
    // The player's own sound cues live with the audio cues but come with the player.
    r.add<player_sound>();
}

}  // namespace zd
