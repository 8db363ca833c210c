/*
 * Adds the Fps_skill and changeskin behaviours to the registry passed in.
 */
#include "content/behaviour_registry.h"
#include "player/Fps_skill.h"
#include "player/changeskin.h"

namespace zd {

void register_skill_behaviours(BehaviourRegistry& r) {
    r.add<Fps_skill>();
    r.add<changeskin>();
}

}  // namespace zd
