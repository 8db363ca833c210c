// Rigid-body physics on Bullet: bodies, colliders and trigger volumes carried by scene objects,
// layers with masks, queries, and contact dispatch to the behaviours of both objects.
//
// Contract the game relies on:
// - One fixed step is 0.02 s of scaled time. Before it, objects moved by game code are pushed to
//   their bodies; after it, dynamic bodies write their poses back to their objects.
// - A contact pair is reported while the two colliders touch and at least one of the two objects
//   carries a RigidBody (on itself or an ancestor). A trigger pair needs a true overlap (contact
//   distance < 0); a solid pair counts as touching within a contact offset of 1 cm, since bodies
//   at rest sit at about zero distance. If either collider is a trigger, the pair gets trigger
//   enter / stay / exit; otherwise collision enter / stay / exit. Enter once, stay every step
//   while touching, exit once when the pair separates, or when one side is destroyed,
//   deactivated or changes between trigger and solid (which then re-enters as the other kind).
//   Objects already overlapping when one of them is created get an enter on the next step.
//   Both objects' behaviours hear about it, each with the other side in the Contact; the objects
//   are the colliders' own objects. Hooks run after the whole step's pairs are known; a hook may
//   create or destroy objects, and a side destroyed or deactivated meanwhile hears nothing more.
// - A body is made of the solid colliders on its own object. Trigger colliders on that object
//   and colliders on its children move with it and never pair with it.
// - Two layers collide (and report contacts) unless their pair is switched off.
// - Queries skip trigger colliders unless asked, and skip inactive or destroyed objects. A ray
//   starting inside a collider does not hit it; a sweep starting in a collider hits it at
//   distance 0.
// - Same inputs, same results: pairs, hooks and query results come in creation order.
// - A continuous body (set_continuous) cannot fly through a thin collider between two steps: each
//   step also sweeps its trigger from where it was before the step to where it is after it, and
//   every collider crossed that is not already in a pair with the body gets a trigger enter on
//   both sides, as if the two had overlapped for that one step (an exit follows on the next step
//   unless they truly overlap then). These enters come after the step's other pairs, nearest
//   first along the sweep; bodies in creation order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

class SceneObject;
class PhysicsWorld;

// Every layer but 2 ("ignore raycast"): what a plain ray cast tests.
constexpr uint32_t kDefaultRaycastMask = ~(1u << 2);
constexpr uint32_t kAllLayers = ~0u;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;
    static Collider& add_box(SceneObject& o, Vec3 size, Vec3 center = {});
    static Collider& add_sphere(SceneObject& o, float radius, Vec3 center = {});
    // A capsule standing along the object's y axis; height includes both caps.
    static Collider& add_capsule(SceneObject& o, float radius, float height, Vec3 center = {});

    ColliderShape shape() const { return shape_; }
    Vec3 size() const { return size_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    Vec3 center() const { return center_; }
    bool is_trigger() const { return trigger_; }
    bool enabled() const { return enabled_; }

    // May change at run time; the body is rebuilt before the next step.
    void set_size(Vec3 s);
    void set_radius(float r);
    void set_height(float h);
    void set_center(Vec3 c);
    void set_trigger(bool t);
    void set_enabled(bool e);

    void on_attach() override;
    void on_detach() override;
    void on_renewed() override;
    void on_active_changed(bool active) override;
    void on_pose_changed() override;

    // Physics-internal state; only the physics world touches it (its type is defined in
    // physics_internal.h, which only src/platform/physics/ may include: .ci/check_layers).
    struct Internal;
    Internal* internal() const { return internal_.get(); }

  private:
    friend class PhysicsWorld;
    void changed();
    ColliderShape shape_ = ColliderShape::Box;
    Vec3 size_{1, 1, 1};
    float radius_ = 0.5f;
    float height_ = 2;
    Vec3 center_;
    bool trigger_ = false;
    bool enabled_ = true;
    std::unique_ptr<Internal> internal_;
};

enum class ForceMode {
    Force,           // velocity += force * fixed step / mass, once
    Impulse,         // velocity += impulse / mass
    VelocityChange,  // velocity += value
    Acceleration,    // velocity += value * fixed step
};

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void set_mass(float m);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool g);
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool k);
    // Freezes all rotation (players, zombies stay upright).
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool f);
    float drag = 0;
    // Fast trigger bodies (bullets): each step sweeps the first trigger collider on the body's
    // own object along the step's path — a sphere of its radius, a ray from its centre for any
    // other shape — and reports what it crosses. A body with no trigger collider sweeps nothing.
    // Off by default.
    bool continuous() const { return continuous_; }
    void set_continuous(bool c) { continuous_ = c; }

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `center`, falling off linearly to zero at `radius` (force x (1 - distance
    // / radius), distance from `center` to the body's position; a radius of 0 or less pushes at
    // full force at any distance), lifted by `upwards_modifier`: the direction is taken from
    // `center` lowered by that much. Applied once in `mode`, as add_force.
    void add_explosion_force(float force, Vec3 center, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::Force);

    void on_attach() override;
    void on_detach() override;
    void on_renewed() override;
    void on_active_changed(bool active) override;
    void on_pose_changed() override;

    struct Internal;
    Internal* internal() const { return internal_.get(); }

  private:
    friend class PhysicsWorld;
    void changed();
    float mass_ = 1;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    bool freeze_rotation_ = false;
    bool continuous_ = false;
    Vec3 velocity_;  // kept here too so reads between steps see writes at once
    std::unique_ptr<Internal> internal_;
};

struct RayHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0, -9.81f, 0};
    static constexpr float kFixedStep = 0.02f;

    // One fixed step of `dt` seconds, then contact dispatch.
    void step(float dt = kFixedStep);
    // Brings Bullet's world to the scene as it stands now, as the next step or query would: what
    // came or went is built or taken down. A pool filled while the scene loads does this with its
    // copies out and again with them put away, so that their bodies' memory is made then and
    // only reused when they are shown.
    void catch_up();
    // Steps begun so far (counted as a step begins, before its contacts are told).
    uint64_t steps_begun() const { return steps_begun_; }

    // Whether two layers collide; all pairs do by default.
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // The closest hit along a ray, against the layers in mask.
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
                 uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false);
    // Every hit along a ray, nearest first.
    std::vector<RayHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                    uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false);
    // The same into `out` (cleared first), whose room a caller that casts every frame keeps.
    void raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::vector<RayHit>& out,
                     uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false);
    // The same against Bullet's world as the last step or query left it: what game code changed
    // since is not brought in first. For watchers of the game (the bot) whose looking must leave
    // the physics as it would be without them, so that a replay of their inputs plays the same:
    // bringing the world up to date at other moments builds and moves Bullet's objects in
    // another order. What they see is then at most a frame old.
    void raycast_all_as_left(Vec3 origin, Vec3 direction, float max_distance,
                             std::vector<RayHit>& out, uint32_t mask = kDefaultRaycastMask,
                             bool hit_triggers = false);
    // The first hit of a sphere swept along a direction.
    bool sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance, RayHit& hit,
                     uint32_t mask = kDefaultRaycastMask, bool hit_triggers = false);
    // Every collider overlapping a sphere.
    std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t mask = kAllLayers,
                                          bool hit_triggers = true);
    // The same into `out` (cleared first).
    void overlap_sphere(Vec3 center, float radius, std::vector<Collider*>& out,
                        uint32_t mask = kAllLayers, bool hit_triggers = true);

    struct Impl;

  private:
    // Registration: colliders and bodies join and leave their scene's world themselves.
    friend class Collider;
    friend class RigidBody;
    friend class BareWorld;  // copies what is in Bullet (bare_world.h)
    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);

    std::unique_ptr<Impl> impl_;
    uint64_t steps_begun_ = 0;
};

}  // namespace zd
