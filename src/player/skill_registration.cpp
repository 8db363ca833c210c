#include "content/behaviour_registry.h"

namespace zd {

void register_skill_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
