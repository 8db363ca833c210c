#include "content/behaviour_registry.h"

namespace zd {

void register_police_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
