// The roaming zombie: wanders like the common zombie until any zombie (its own body included, when
// tagged "enemy") comes within its chase radius, then runs along its own facing for good, roaring
// now and then. It never hunts or bites the player, and its death gives nothing: the corpse sinks
// into the ground and is removed 7 s later (put back to rest when the run pools it). Its
// `distance` is to the last "enemy"-tagged object of the latest search.
#pragma once

#include "enemies/enemy_skeleton.h"
#include "platform/scene/object_ref.h"

namespace zd {

class NavAgent;

class Enemy : public enemy_skeleton {
  public:
    const char* type_name() const override { return "Enemy"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }

    void start() override;
    void update() override;

    float firsttime_scream = 0;
    float secondtime_scream = 0;
    float min_scream = 0;
    float max_scream = 0;
    float rate_scream = 0;
    Ref<SceneObject> this_enemy;  // the body whose physics and animator it drives
    Ref<NavAgent> agent;          // only sinks the corpse

    // ---- steps -----------------------------------------------------------------------------
    void die();
    virtual void run();
    void ai();
    void showhp();

  protected:
    void walk_step() override;
};

}  // namespace zd
