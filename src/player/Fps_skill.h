// The equipped active skill in a run. The number bought and equipped in the menu is read once at
// creation; every frame runs that skill's step and no other. Skills act by themselves: emergency
// sprint, rest healing, meat bonus, toughness, knife fury, bullet time and the death bomb.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class Player;
class gamemanager;

class Fps_skill : public Behaviour {
  public:
    const char* type_name() const override { return "Fps_skill"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;
    // Bullet time must not outlive the run into the menus.
    void on_detach() override;

    int numb_skill = 0;  // 0 none, 1 to 7
    float s1_curr_time_ac = 0;
    float s1_max_time_ac = 0;
    float s1_curr_time_col = 0;
    float s1_max_time_col = 0;
    bool s1_is_ac_once = false;
    bool s1_is_ac = false;
    bool s1_is_col = false;
    float s2_rate_hp_regen = 0;
    float s2_curr_time = 0;
    float rate_time = 0;
    Ref<SceneObject> manager;  // carries the run director
    // The meat bonus in percent, read by the results screen; and last frame's, which it shows.
    static inline float s3_gold = 0;
    int day1 = 0;
    int day2 = 0;
    static inline float s3_rate_gold = 0;
    int s3_wave = 0;
    int gold_day1 = 0;
    int gold_day2 = 0;
    int gold_day3 = 0;
    bool s4_is_ac = false;
    float s4_hp = 0;
    int s4_genade = 0;
    float s5_rate_speed = 0;
    float s5_knife_dmg = 0;
    bool s5_is_ac = false;
    bool s7_is_ac = false;
    ObjectTemplate s7_bomb;

    // Runs the step of the equipped skill.
    void set_skill();
    void s1();  // emergency sprint
    void s2();  // rest healing
    void s3();  // meat bonus
    void s4();  // toughness
    void s5();  // knife fury
    void s6();  // bullet time
    void s7();  // death bomb

  private:
    gamemanager* director() const;
};

}  // namespace zd
