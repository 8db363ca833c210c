// Private to the physics layer: the Bullet objects behind colliders, bodies and the world.
//
// How scene objects map onto Bullet:
// - A RigidBody is one btRigidBody made of the solid, enabled colliders of its own object. With
//   one collider (the usual case) the body is that shape itself, its origin at the collider's
//   centre; with several it is a compound (child index = position in `children`). Bullet keeps
//   near-touching points for plain shapes only, so only the usual case sees a resting contact
//   that sits a hair apart.
// - Every other collider (static colliders, triggers, colliders on children of a body) is its
//   own btCollisionObject ("standalone") placed at its object's pose; triggers have no contact
//   response. A standalone collider remembers the body it moves with (`owner`: the RigidBody on
//   its object or nearest ancestor), so that it never pairs with its own body.
// - The world keeps its own record of touching pairs, keyed by the colliders' creation serials,
//   so contact dispatch does not depend on Bullet's internal pair lifetimes or on addresses.
// - Keeping Bullet in step is incremental: a collider or body is queued when something about it
//   changes (added, moved, switched on or off, reshaped, a body coming or going above it), and a
//   sync looks at the queued ones only. Only a change to the layer matrix looks at everything.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"

namespace zd {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Resting bodies settle at a contact distance of about zero, a hair either side; a solid pair
// counts as touching within this offset so that a body at rest does not flicker in and out.
// A trigger pair needs a true overlap (distance < 0).
constexpr float kContactOffset = 0.01f;

// What a Bullet collision object stands for (its user index; the user pointer is the Internal).
enum BulletKind : int { kStandaloneCollider = 1, kBodyObject = 2 };

// Whether anything on either collider's object listens to a pair of this kind (a trigger pair,
// or a solid one). A pair nothing hears is left out of the record of touching pairs altogether:
// if something comes to listen, its enter is then its first event.
bool contact_heard(const Collider* a, const Collider* b, bool trigger);

// Whether Bullet's allocations go through the recycling allocator of bullet_memory.cpp (set
// before main; the world asks, which also keeps that file linked in).
bool bullet_memory_installed();

// The builder's view of a collider's size in the world, with its object's scale applied.
std::unique_ptr<btCollisionShape> make_shape(const Collider& c, Vec3 scale);
Vec3 scaled_center(const Collider& c, Vec3 scale);

struct Collider::Internal {
    Collider* self = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    std::shared_ptr<const bool> world_alive;
    uint64_t id = 0;      // creation serial: orders pairs and results deterministically
    bool dirty = true;    // shape or flags changed since the last build
    bool listed = true;   // still in the world's collider list (false once detached)
    bool queued = false;  // in the world's list of colliders to look at on the next sync
    size_t slot = 0;      // where in that list, while queued

    enum class Mode { None, Standalone, InBody };
    Mode mode = Mode::None;
    RigidBody* body = nullptr;   // InBody: the body whose compound holds this collider
    RigidBody* owner = nullptr;  // the body this collider moves with, or null when static
    unsigned generation = 0;     // bumped each time the collider leaves the world
    unsigned pose_version = 0;   // the object's pose version last applied
    int layer = 0;               // as built
    bool trigger = false;        // as built
    Vec3 scale{1, 1, 1};         // as built

    std::unique_ptr<btCollisionShape> shape;    // Standalone only
    std::unique_ptr<btCollisionObject> object;  // Standalone only
};

struct RigidBody::Internal {
    RigidBody* self = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    std::shared_ptr<const bool> world_alive;
    uint64_t id = 0;
    bool dirty = true;
    bool listed = true;
    bool queued = false;
    size_t slot = 0;
    bool live = false;  // object active: the body should be in the world
    unsigned pose_version = 0;
    int layer = 0;
    Vec3 scale{1, 1, 1};
    Vec3 angular;  // angular velocity kept across rebuilds
    Vec3 offset;   // the body's origin in its object's frame (a lone collider's scaled centre)

    btCollisionShape* shape = nullptr;  // compound, or the lone child shape
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> child_shapes;
    std::vector<Collider*> children;  // compound child i is children[i]
    std::unique_ptr<btRigidBody> body;

    // Continuous mode: the trigger swept this step and where its centre was before the step.
    Collider* sweeper = nullptr;
    Vec3 sweep_from;
    // How far the body's shape reaches from its origin (a bounding sphere about it), and the
    // last step (steps_begun) whose sweeps brought its bounds up to date.
    float reach = 0;
    uint64_t bounds_step = 0;
};

// Who a Bullet object is, as far as pair filtering cares.
struct PairSide {
    RigidBody* owner = nullptr;
    int layer = 0;
    bool has_shape = true;
};

// Keeps Bullet from pairing objects that must not interact (same body, two static colliders,
// layers switched off).
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    const PhysicsWorld::Impl& world;
};

// One touching pair as seen after a step; `a` has the lower serial.
struct ContactPair {
    uint64_t id_a = 0, id_b = 0;  // the pair's key, ordered
    Collider* a = nullptr;
    Collider* b = nullptr;
    unsigned gen_a = 0, gen_b = 0;
    bool trigger = false;
    float depth = 0;
    Vec3 point;
    Vec3 normal;         // pointing from b toward a
    bool swept = false;  // found by a continuous body's sweep, not by an overlap
    uint32_t order = 0;  // the point's place in Bullet's order, while the step's points are sorted
};

enum class ContactPhase { Enter, Stay, Exit };

// A ray query's hit before it becomes a RayHit.
struct RayQueryHit {
    Collider* collider;
    float fraction;
    Vec3 normal;
    uint32_t order;  // the place in Bullet's report order
};

// A collider a continuous body's sweep crossed.
struct SweepCrossing {
    Collider* collider;
    float fraction;
    Vec3 point;
    Vec3 normal;     // on the crossed collider, pointing toward the sweeper
    uint32_t order;  // the place in Bullet's report order
};

// What the step's sort of touching points looks at: the pair's key, the depth and the point's
// place in Bullet's order (its index in the step's list of points).
struct PointKey {
    uint64_t id_a, id_b;
    float depth;
    uint32_t order;
};

// The same with the pair's two serials in one number, when both fit in 32 bits.
struct PackedKey {
    uint64_t pair;
    float depth;
    uint32_t order;
};

struct ContactEvent {
    ContactPhase phase;
    ContactPair pair;
};

// Bullet's solver, its per-step arrays given room ahead of the step: to the most bodies and
// contact points a step has had, with half again to spare, so that they do not grow by a few
// more each time the crowd's contacts reach a new high.
class RoomySolver : public btSequentialImpulseConstraintSolver {
  public:
    void make_room(int bodies, int points);
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& o);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    RoomySolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};
    int last_points = 0;  // contact points in the last step's manifolds
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    uint32_t layer_masks[32];  // bit b of layer_masks[a]: layers a and b collide
    uint64_t next_id = 1;
    std::vector<Collider*> colliders;  // attached colliders, in attach order
    std::vector<RigidBody*> bodies;    // attached bodies, in attach order
    // What the next sync looks at, each entry once (its `queued` flag); one that leaves the world
    // meanwhile leaves a null behind.
    std::vector<Collider*> queued_colliders;
    std::vector<RigidBody*> queued_bodies;
    // What a sync is working through; kept between syncs so that their room is reused.
    std::vector<Collider*> sync_colliders;
    std::vector<RigidBody*> sync_bodies, sync_more_bodies;
    bool sync_all = false;           // the layer matrix changed: everything is rebuilt
    RigidBody* writing = nullptr;    // the body whose pose write_back() is setting
    std::vector<ContactPair> pairs;  // touching (or crossed) in the last step, by key
    // The step's touching points and pairs, kept between steps so that their room is reused.
    std::vector<ContactPair> touching_now, touching_all, touching_swept, touching_sorted;
    std::vector<PointKey> touching_keys;
    std::vector<PackedKey> touching_packed, touching_packed_spare;
    std::vector<ContactEvent> contact_events;
    std::vector<SweepCrossing> sweep_hits;  // continuous.cpp: what one sweep crossed (scratch)
    std::vector<RayQueryHit> ray_hits;      // queries.cpp: what raycast_all found (scratch)

    bool layers_collide(int a, int b) const;
    PairSide side_of(const btCollisionObject* o) const;
    bool pair_allowed(const PairSide& a, const PairSide& b) const;
    // The collider behind a Bullet object and compound child index, or null.
    Collider* collider_of(const btCollisionObject* o, int child) const;
    // Whether every point on a Bullet object belongs to one collider (not a compound's children).
    bool single_collider(const btCollisionObject* o) const;

    // world_sync.cpp: bring Bullet up to date with the scene (structure, then poses).
    void queue(Collider& c);
    void queue(RigidBody& b);
    void mark_dirty(RigidBody& b);
    // Queues the colliders on an object and below it: a body there came, went or switched.
    void queue_subtree(const SceneObject& o);
    void requeue_colliders_of(const RigidBody& b, const SceneObject& o);
    void unqueue(Collider& c);
    void unqueue(RigidBody& b);
    // Layers are plain fields without a hook: a step looks for changed ones.
    void check_layers();
    // Brings Bullet's world to the scene as game code left it. A query needs the bounds of what
    // moved brought up to date too; a step brings every bound up to date itself.
    enum class Bounds { Update, LeftToStep };
    void sync(Bounds bounds = Bounds::Update);
    void write_back();
    void leave(Collider& c);
    void remove_standalone(Collider::Internal& ci);
    void remove_body(RigidBody::Internal& bi);
    void rebuild_body(RigidBody& b);
    void build_standalone(Collider& c);
    void forget(Collider& c);
    void forget(RigidBody& b);

    // contacts.cpp
    void collect_and_dispatch();

    // continuous.cpp: before a step, note where each continuous body's trigger starts; after
    // it, the pairs its sweep crosses that `touching` (this step's overlap pairs) lacks, in
    // report order.
    void begin_sweeps();
    void sweep_pairs(const std::vector<ContactPair>& touching, std::vector<ContactPair>& out);
    void refresh_bounds_near(Vec3 from, Vec3 to, float radius);

    // queries.cpp
    bool accepts(const btCollisionObject* o, uint32_t mask, bool hit_triggers) const;
};

// The pose a collider's own Bullet object takes: its object's pose, moved by the scaled centre.
btTransform standalone_transform(const Collider& c, Vec3 scale);
btTransform object_transform(const SceneObject& o);
// Where a body sits for its object's pose, and back.
btTransform body_transform(const SceneObject& o, Vec3 offset);
void set_object_pose(SceneObject& o, const btTransform& body, Vec3 offset, bool rotation);

}  // namespace zd
