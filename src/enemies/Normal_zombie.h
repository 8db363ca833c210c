// The common zombie of the days. It wanders until the player comes within its chase radius or it
// is hurt, then runs at the player, bites when close, dodges sideways now and then and roars. Its
// floating health bar faces the player, with a trailing bar that shows recent losses. At zero
// health it feeds the player, adds to the run's tallies and score, and lies as a corpse for 7 s.
//
// The frame (drive, decide, run, wander, turn, bite, show health, trail health, die) is the
// skeleton the other enemies build on; `run` is the step they may replace.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/render.h"
#include "platform/scene/behaviour.h"

namespace zd {

class AnimationController;
class Collider;
class RigidBody;
class UiImage;

class Normal_zombie : public Behaviour {
  public:
    const char* type_name() const override { return "Normal_zombie"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;

    RigidBody* rb = nullptr;
    AnimationController* ani = nullptr;
    bool isrun = false;
    float sp = 0;
    Vec3 dir;
    float time_turning = 0;
    float min_time_turing = 0;
    float max_time_turing = 0;
    bool is_turing = false;
    float min_y_turn = 0;
    float max_y_turn = 0;
    float ran = 0;
    SceneObject* Target = nullptr;
    float distance_run = 0;
    int first_circle = 0;
    bool iswalk = false;
    float time_walking = 0;
    float min_time_walking = 0;
    float max_time_walking = 0;
    float count_time_turing = 0;
    int walk_or_indle = 0;
    float sp_walking = 0;
    int hp = 0;
    SceneObject* hp_object = nullptr;
    float enemy_hp_max = 0;
    float enemy_hp_curr = 0;
    UiImage* img_hpbar = nullptr;
    Vec3 vec_look;
    bool isdie = false;
    Collider* col = nullptr;
    float distance = 0;
    static constexpr float dis_r1 = 5.0f;  // inside it a zombie that does not chase stands still
    UiImage* image_missing_hp_bar = nullptr;
    float missing_hp_time = 0;
    float missing_hp_second_time = 0;
    float last_time_dmg_take = 0;
    float speed_missing_hp_bar = 0;
    int meat = 0;
    bool is_give_meat = false;
    float firsttime_scream = 0;
    float secondtime_scream = 0;
    float min_scream = 0;
    float max_scream = 0;
    float rate_scream = 0;
    std::vector<Material> mate;
    SceneObject* skin = nullptr;
    float dis_atk = 0;
    bool iscan_atk = false;
    float curr_time_atk = 0;
    float time_atk = 0;
    bool isatk = false;
    float dmg = 0;
    int numb_die = 0;
    int numb_run = 0;
    float max_time_step = 0;
    float min_time_step = 0;
    float time_step = 0;
    bool is_step = false;
    float force_step = 0;
    float curr_time_effect_step = 0;
    float max_time_effect_step = 0;
    bool is_effect_step = false;

    // ---- steps -----------------------------------------------------------------------------
    void die();
    virtual void run();
    void ai();
    void cal_dir();
    void tryturn();
    void Control_atk();
    void atking();
    void cal_walk();
    void walk();
    void cal_step();
    void showhp();
    void missing_hp();

    void takedmg(int dmg);

  private:
    void set_horizontal_velocity(Vec3 v);
    void give_rewards();
};

}  // namespace zd
