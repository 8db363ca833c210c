// The frame every enemy on foot is built on: the fields of its body, its wandering and turning,
// its floating health bar with the trailing bar of recent losses, and the corpse it leaves. Each
// enemy adds its own decision, run and death on top, and fills in the two wander hooks where its
// body moves differently.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/render.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "run/zombie_pool.h"

namespace zd {

class AnimationController;
class Collider;
class NavAgent;
class Player;
class RigidBody;
class UiImage;

class enemy_skeleton : public Behaviour, public Renewable {
  public:
    // Each kind that may rest in the run's pool keeps its own copy; a kind that does not is
    // never pooled.
    std::unique_ptr<KeptState> keep_as_made() override { return nullptr; }

    Ref<RigidBody> rb;
    Ref<AnimationController> ani;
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
    Ref<SceneObject> Target;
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
    Ref<SceneObject> hp_object;
    float enemy_hp_max = 0;
    float enemy_hp_curr = 0;
    Ref<UiImage> img_hpbar;
    Vec3 vec_look;
    bool isdie = false;
    Ref<Collider> col;
    float distance = 0;
    Ref<UiImage> image_missing_hp_bar;
    float missing_hp_time = 0;
    float missing_hp_second_time = 0;
    float last_time_dmg_take = 0;
    float speed_missing_hp_bar = 0;
    bool is_give_meat = false;
    std::vector<Material> mate;
    Ref<SceneObject> skin;

    // ---- shared steps ------------------------------------------------------------------------
    virtual void cal_dir();
    void tryturn();
    void walk();
    void cal_walk();
    void missing_hp();
    virtual void takedmg(int dmg);

  protected:
    // The player behaviour on `Target`, found with it (a frame's chase asks it every frame).
    Player* target_player() const { return target_player_; }
    // The template fields every enemy lists first, from "isrun" to "image_missing_hp_bar".
    void skeleton_fields(FieldVisitor& v);
    // One frame of an idle wander phase; the standard one stops the body's ground motion.
    virtual void idle_step();
    // One frame of a walking wander phase, after `dir` was set along the facing.
    virtual void walk_step() {}
    void set_horizontal_velocity(Vec3 v);
    // The bar turned toward the player, filled and tinted by the health left.
    void face_hp_bar();
    // The corpse: no longer solid, no motion, a flat collider of the given height.
    void lay_corpse(float height);
    // The corpse of an enemy on a navigation agent: flagged dead for the animator, laid flat, and
    // sunk a little further into the ground each frame.
    void sink_corpse(NavAgent* agent);
    // Picks the body's look from the template's materials, when there are any.
    void pick_material();
    // Finds the player, raises the bar `hp_offset` above the enemy, takes the collider from the
    // enemy and the physics and animator from `body` (none without one), and draws the length
    // of the first wander phase.
    void find_parts(float hp_offset, SceneObject* body);

  private:
    Ref<Player> target_player_;
};

// A whole number from lo to hi, both included.
int enemy_whole(int lo, int hi);

}  // namespace zd
