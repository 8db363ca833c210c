#include "bot/auto_turret.h"
#include "bot/bot.h"
#include "content/behaviour_registry.h"
#include "content/game_content.h"
#include "run/endgame.h"
#include "run/gamemanager.h"
#include "run/run_report.h"
#include "run/spawn_arena.h"
#include "run/spawn_re.h"

namespace zd {

void register_run_behaviours(BehaviourRegistry& r) {
    r.add<gamemanager>();
    r.add<spawn_re>();
    r.add<spawn_arena>();
    r.add<endgame>();
    // The launch hooks go in once, however many registries get built.
    static const bool hooked = [] {
        add_setup_installer(install_auto_turret);
        register_bot_support();
        add_run_reporter(report_run);
        return true;
    }();
    (void)hooked;
}

}  // namespace zd
