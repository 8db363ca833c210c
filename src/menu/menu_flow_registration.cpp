#include "content/behaviour_registry.h"

namespace zd {

void register_menu_flow_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
