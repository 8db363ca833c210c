/*
 * Registers Music_ingame_manager with the registry that the caller passes in.
 */
#include "audio/Music_ingame_manager.h"
#include "content/behaviour_registry.h"

namespace zd {

void register_audio_behaviours(BehaviourRegistry& r) {
    r.add<Music_ingame_manager>();
}

}  // namespace zd
