// The results screen's class. Between scenes it carries the run tallies: class-wide counters
// that the run director zeroes when a run starts, that enemies, pick-ups and the player raise
// during the run, and that the results screen reads after the scene change.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"

namespace zd {

class endgame : public Behaviour {
  public:
    const char* type_name() const override { return "endgame"; }

    // ---- run tallies (class-wide; they outlive the gameplay scene) ------------------------
    static inline std::string time_h;  // the run clock's text as last shown
    static inline int kill = 0;        // common zombies and police killed
    static inline int meat = 0;        // meat collected from kills
    static inline int dmg = 0;         // damage dealt to enemies
    static inline int potion1 = 0;
    static inline int potion2 = 0;
    static inline int pill = 0;
    static inline int dna = 0;
    static inline int kill_boss = 0;
    static inline int day = 0;  // the day on which the player fell; reset leaves it alone

    // Zeroes every tally of a run but `day`, and empties the clock text.
    static void reset();
};

}  // namespace zd
