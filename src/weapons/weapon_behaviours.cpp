#include "content/behaviour_registry.h"

namespace zd {

void register_weapon_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
