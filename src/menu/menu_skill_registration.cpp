/*
 * Adds the skill offers and the skin behaviour to the caller's registry.
 */
#include "content/behaviour_registry.h"
#include "menu/skill_shop.h"
#include "menu/skin_manager.h"

namespace zd {

void register_menu_skill_behaviours(BehaviourRegistry& r) {
    r.add<skill_shop>();
    r.add<skin_manager>();
}

}  // namespace zd
