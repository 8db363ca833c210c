#include "content/behaviour_registry.h"

namespace zd {

void register_menu_shop_behaviours(BehaviourRegistry& /*r*/) {}

}  // namespace zd
