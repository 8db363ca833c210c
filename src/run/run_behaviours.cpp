#include "content/behaviour_registry.h"

namespace zd {

void register_run_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
