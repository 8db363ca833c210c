/*
 * Small steps the pick-ups run in order: test the contact, play the cue, and remove the object
 * last, since that destroys the caller's own object.
 */
#include "pickups/pickup_common.h"

#include "audio/Music_ingame_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace zd {

bool touched_by_player(const Contact& c) {
    return exists(c.other) && c.other->tag == "Player";
}

void cue_take_resource() {
    if (Music_ingame_manager::instance) Music_ingame_manager::instance->sound_take_resource();
}

void remove_pickup(Behaviour& b) {
    b.object().scene().destroy(&b.object());
}

}  // namespace zd
