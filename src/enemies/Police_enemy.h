// An armed police enemy: wanders like a common zombie until the player comes within its chase
// radius, then faces the player, closes in to its shooting range and stands there while its gun
// (a `weapon` on the gun object) fires. No bite, no dodge, no roar, and no growth by day. Its death
// feeds the player, counts as a kill and pays its meat into the wallet, which is stored at once;
// the corpse sinks into the ground and is removed 7 s later.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/render.h"
#include "platform/scene/behaviour.h"

namespace zd {

class AnimationController;
class Collider;
class NavAgent;
class RigidBody;
class UiImage;

class Police_enemy : public Behaviour {
  public:
    const char* type_name() const override { return "Police_enemy"; }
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
    UiImage* image_missing_hp_bar = nullptr;
    float missing_hp_time = 0;
    float missing_hp_second_time = 0;
    float last_time_dmg_take = 0;
    float speed_missing_hp_bar = 0;
    int meat = 0;
    bool is_give_meat = false;
    std::vector<Material> mate;
    SceneObject* skin = nullptr;
    SceneObject* this_enemy = nullptr;  // the body whose physics and animator it drives
    NavAgent* agent = nullptr;          // only sinks the corpse
    float range_atk = 0;
    bool isatk = false;  // shooting; the gun reads it every frame

    // ---- steps -----------------------------------------------------------------------------
    void die();
    virtual void run();
    void ai();
    void cal_dir();
    void tryturn();
    void cal_walk();
    void walk();
    void showhp();
    void missing_hp();

    void takedmg(int dmg);

  private:
    void give_rewards();
};

}  // namespace zd
