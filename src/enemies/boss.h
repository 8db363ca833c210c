// A boss zombie: the common zombie's skeleton (wander, chase, bite, roar, health bars, corpse)
// with a tougher growth by day, its own kill tally, no dodge, and the rage of its kind:
//   1 piggy:   at half health it enrages and, after a delay, blows up once where it stands;
//   2 gorilla: after a few seconds of chasing it leaps with a roar and, after a delay, blows up
//              where it is, again and again;
//   3 foxy:    once it has lost 5% of its health it enrages and, after a delay, runs faster and
//              bites twice as often for the rest of its life.
// The rage step runs first in every frame, alive or dead, until the body is removed.
#pragma once

#include "enemies/biting_zombie.h"
#include "platform/scene/object_template.h"

namespace zd {

class boss : public biting_zombie {
  public:
    const char* type_name() const override { return "boss"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void awake() override;
    void start() override;
    void update() override;

    // ---- the rage ----------------------------------------------------------------------------
    float height_offset_hp = 0;
    int numb_boss = 0;  // 1 piggy, 2 gorilla, 3 foxy; anything else has no rage
    float curr_time_special_atk = 0;
    float max_time_special_atk = 0;
    bool is_special_atk = false;
    ObjectTemplate bomb;  // the piggy's and the gorilla's blast
    float max_time_skill = 0;
    float min_time_skill = 0;
    float time_skill = 0;  // chase time left before the gorilla's next leap
    bool is_use_skill = false;
    int count_bomb = 0;  // one-shot rage effects done: the piggy's blast, the foxy's enrage
    float rage_rate_speed = 0;

    // ---- steps -----------------------------------------------------------------------------
    void run() override;

    void cal_numb_boss();
    void piggy_rage();
    void gorilla_rage2();
    void foxy_rage();
    // The one-shot leap and blast at half health. The frame does not call it; a scene may bind
    // it (for instance to an animation event).
    void gorilla_rage();

    void takedmg(int dmg) override;

  protected:
    void chase_timer() override;
    void roar() override;
    void give_rewards() override;
    float corpse_height() const override { return 0.01f; }

  private:
    void set_off_bomb();
};

}  // namespace zd
