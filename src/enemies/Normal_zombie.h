// The common zombie of the days. It wanders until the player comes within its chase radius or it
// is hurt, then runs at the player, bites when close, dodges sideways now and then and roars. Its
// floating health bar faces the player, with a trailing bar that shows recent losses. At zero
// health it feeds the player, adds to the run's tallies and score, and lies as a corpse for 7 s
// (then it is removed, or put back to rest when the run pools it).
//
// Its frame (drive, decide, run, wander, turn, bite, show health, trail health, die) comes from
// `biting_zombie` and `enemy_skeleton`; it adds its run, its dodge and its rewards.
#pragma once

#include "enemies/biting_zombie.h"

namespace zd {

class Normal_zombie : public biting_zombie {
  public:
    const char* type_name() const override { return "Normal_zombie"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }

    void awake() override;
    void start() override;
    void update() override;

    float max_time_step = 0;
    float min_time_step = 0;
    float time_step = 0;
    bool is_step = false;
    float force_step = 0;
    float curr_time_effect_step = 0;
    float max_time_effect_step = 0;
    bool is_effect_step = false;

    // ---- steps -----------------------------------------------------------------------------
    void run() override;
    void cal_step();

  protected:
    void chase_timer() override;
    void roar() override;
    void bite_landed() override;
    void give_rewards() override;
};

}  // namespace zd
