// The zombies that hunt the player and bite: the common zombie and the bosses. On the enemy frame
// they add the chase (toward a living player within the chase radius, or from anywhere once
// wounded), the roar, the bite in reach, the death that pays its meat, and the corpse. Each kind
// gives its run, its growth by day, its rewards, and the timer its chase runs down.
#pragma once

#include "enemies/enemy_skeleton.h"

namespace zd {

class biting_zombie : public enemy_skeleton {
  public:
    static constexpr float dis_r1 = 5.0f;  // inside it a zombie that does not chase stands still
    int meat = 0;
    float firsttime_scream = 0;
    float secondtime_scream = 0;
    float min_scream = 0;
    float max_scream = 0;
    float rate_scream = 0;
    float dis_atk = 0;
    bool iscan_atk = false;
    float curr_time_atk = 0;
    float time_atk = 0;
    bool isatk = false;
    float dmg = 0;
    int numb_die = 0;
    int numb_run = 0;

    // ---- steps -----------------------------------------------------------------------------
    void die();
    virtual void run() = 0;
    void ai();
    void Control_atk();
    void atking();
    void showhp();

  protected:
    // The template fields shared by the biters, up to "dmg".
    void biter_fields(FieldVisitor& v);
    // The parts found and the first draws made when a biter starts, its bar `hp_offset` above it.
    void start_body(float hp_offset);
    // One frame of the chase runs this kind's own timer down.
    virtual void chase_timer() = 0;
    virtual void roar() = 0;
    virtual void bite_landed() {}
    virtual void give_rewards() = 0;
    virtual float corpse_height() const { return 0.1f; }
};

}  // namespace zd
