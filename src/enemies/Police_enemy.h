// An armed police enemy: wanders like a common zombie until the player comes within its chase
// radius, then faces the player, closes in to its shooting range and stands there while its gun
// (a `weapon` on the gun object) fires. No bite, no dodge, no roar, and no growth by day. Its death
// feeds the player, counts as a kill and pays its meat into the wallet, which is stored at once;
// the corpse sinks into the ground and is removed 7 s later (put back to rest when the run pools
// it).
#pragma once

#include "enemies/enemy_skeleton.h"
#include "platform/scene/object_ref.h"

namespace zd {

class NavAgent;

class Police_enemy : public enemy_skeleton {
  public:
    const char* type_name() const override { return "Police_enemy"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }

    void start() override;
    void update() override;

    int meat = 0;
    Ref<SceneObject> this_enemy;  // the body whose physics and animator it drives
    Ref<NavAgent> agent;          // only sinks the corpse
    float range_atk = 0;
    bool isatk = false;  // shooting; the gun reads it every frame

    // ---- steps -----------------------------------------------------------------------------
    void die();
    virtual void run();
    void ai();
    void cal_dir() override;
    void showhp();

  protected:
    void idle_step() override;
    void walk_step() override;

  private:
    void give_rewards();
};

}  // namespace zd
