/*
 * Adds the perk panel, its price cards, the gun offers and the weapon picker to the caller's
 * registry.
 */
#include "content/behaviour_registry.h"
#include "menu/Mutant.h"
#include "menu/fps_menu.h"
#include "menu/mutant_manager.h"
#include "menu/shop.h"

namespace zd {

void register_menu_shop_behaviours(BehaviourRegistry& r) {
    r.add<mutant_manager>();
    r.add<Mutant>();
    r.add<shop>();
    r.add<fps_menu>();
}

}  // namespace zd
