#include "run/endgame.h"

namespace zd {

void endgame::reset() {
    time_h.clear();
    kill = 0;
    meat = 0;
    dmg = 0;
    potion1 = 0;
    potion2 = 0;
    pill = 0;
    dna = 0;
    kill_boss = 0;
}

}  // namespace zd
