#include "content/behaviour_registry.h"

namespace zd {

void register_player_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
