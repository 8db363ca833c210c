// Bullet alone, for measuring what the layers above it cost: a plain Bullet world holding copies
// of the objects a physics world has in Bullet at this moment (the same shapes, masses, inertia,
// friction, damping, flags, poses, velocities and per-body gravity) with the same dispatcher and
// solver settings, stepped the way PhysicsWorld::step steps, and nothing of ours around it: no
// sync, no write-back, no contact collection or delivery, no pair filter (static and kinematic
// objects go in Bullet's own static group, as a plain Bullet program would put them).
// The benchmarks compare the game's frame with it; the game never uses it.
#pragma once

#include <memory>

#include "platform/math.h"

namespace zd {

class PhysicsWorld;

class BareWorld {
  public:
    enum class Ground {
        Same,  // the source's static objects
        Flat,  // instead of them, one plane through y = 0
    };
    // A copy of what is in the source's Bullet world now; the two are independent afterwards.
    BareWorld(const PhysicsWorld& source, Ground ground);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // Turns every dynamic capsule toward `target` at `speed` metres a second along the ground,
    // keeping its vertical speed (zombies chasing the player), then steps `dt` seconds.
    void chase_and_step(Vec3 target, float speed, float dt);
    int object_count() const;
    int dynamic_count() const;
    // Objects of the source not copied (a shape kind the copy does not know); 0 for a fair
    // comparison.
    int left_out_count() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zd
