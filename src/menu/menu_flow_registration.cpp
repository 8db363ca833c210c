#include "content/behaviour_registry.h"
#include "menu/Menu_manager.h"
#include "menu/tutorial.h"

namespace zd {

void register_menu_flow_behaviours(BehaviourRegistry& r) {
    r.add<Menu_manager>();
    r.add<tutorial>();
}

}  // namespace zd
