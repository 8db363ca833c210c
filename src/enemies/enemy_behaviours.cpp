#include "content/behaviour_registry.h"

namespace zd {

void register_enemy_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
