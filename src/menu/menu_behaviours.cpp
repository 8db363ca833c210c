/*
 * Adds the wallet, the run's resource display, the settings and the music behaviour to the
 * caller's registry.
 */
#include "content/behaviour_registry.h"
#include "menu/Music_manager.h"
#include "menu/Setting.h"
#include "menu/manager_money.h"
#include "menu/resource_manager.h"

namespace zd {

void register_menu_behaviours(BehaviourRegistry& r) {
    r.add<manager_money>();
    r.add<resource_manager>();
    r.add<Setting>();
    r.add<Music_manager>();
}

}  // namespace zd
