/*
 * Puts five of the run's behaviour types into the registry it is given, one add call per type.
 */
#include "content/behaviour_registry.h"
#include "run/endgame.h"
#include "run/fight_music.h"
#include "run/gamemanager.h"
#include "run/spawn_arena.h"
#include "run/spawn_re.h"

namespace zd {

void register_run_behaviours(BehaviourRegistry& r) {
    r.add<gamemanager>();
    r.add<fight_music>();
    r.add<spawn_re>();
    r.add<spawn_arena>();
    r.add<endgame>();
}

}  // namespace zd
