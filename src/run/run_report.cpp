#include "run/run_report.h"

#include <nlohmann/json.hpp>

#include "player/Player.h"
#include "run/endgame.h"
#include "run/gamemanager.h"

namespace zd {

// Looks the behaviours up in the current scene: a class-wide reference may name an object of a
// scene that is gone.
void report_run(Scene* s, nlohmann::json& report) {
    gamemanager* gm = s ? s->find_behaviour<gamemanager>() : nullptr;
    report["day"] = gm ? gm->numb_wave : endgame::day;
    report["kills"] = endgame::kill;
    report["meat"] = endgame::meat;
    report["dmg"] = endgame::dmg;
    if (Player* p = s ? s->find_behaviour<Player>() : nullptr) {
        report["hp"] = p->curr_hp;
        report["hunger"] = p->curr_hurry;
    }
}

}  // namespace zd
