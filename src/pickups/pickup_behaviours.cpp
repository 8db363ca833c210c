#include "content/behaviour_registry.h"

namespace zd {

void register_pickup_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
