#include "content/behaviour_registry.h"
#include "menu/Menu_manager.h"
#include "menu/tutorial.h"
#include "menu/up_stat_manager.h"
#include "run/Intro_manger.h"
#include "run/credit_manager.h"
#include "run/exit_to_menu.h"
#include "run/loading_scene.h"
#include "run/training_text.h"
#include "run/traning_manager.h"

namespace zd {

// The main menu, its upgrade panel, and the small behaviours that lead from scene to scene.
void register_menu_flow_behaviours(BehaviourRegistry& r) {
    r.add<Menu_manager>();
    r.add<tutorial>();
    r.add<up_stat_manager>();
    r.add<Intro_manger>();
    r.add<loading_scene>();
    r.add<exit_to_menu>();
    r.add<credit_manager>();
    r.add<traning_manager>();
    r.add<training_text>();
}

}  // namespace zd
