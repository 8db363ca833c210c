// Ray casts, sphere sweeps and sphere overlaps against the layers in a mask.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Long enough for "no length limit" casts, short enough for single-precision Bullet.
constexpr float kMaxQueryDistance = 10000;

// An infinite length becomes 10000 and NaN becomes 0. Negative lengths pass through, and the
// callers refuse whatever is not above zero.
float clamp_distance(float d) {
    if (std::isnan(d)) return 0;
    return std::min(d, kMaxQueryDistance);
}

// For compound shapes Bullet puts the child's index in the triangle field. Without shape info the
// result is -1, which collider_of accepts only where the index is not needed.
int child_index(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// The closest hit along a ray, or (with a list) every hit in Bullet's report order.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl& w, uint32_t mask, bool triggers,
                 std::vector<RayQueryHit>* all)
        : world(w), mask(mask), triggers(triggers), all(all) {}

    // Takes the place of Bullet's group and mask test, so objects turned down here never reach the
    // exact shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                             triggers);
    }

    // The value returned becomes the length limit for the rest of the ray. Returning the current
    // fraction leaves the ray as it is, and returning the hit's own fraction cuts it short there.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        Collider* c = world.collider_of(r.m_collisionObject, child_index(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        // Bullet may give the normal in the object's own frame; the object's rotation then brings
        // it into world space.
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            // The list's size before the push numbers the hits 0, 1, 2 and so on, which later
            // settles ties. The ray is not shortened here, so hits behind this one are still
            // reported.
            all->push_back(
                {c, r.m_hitFraction, from_bt(n.normalized()), static_cast<uint32_t>(all->size())});
            return m_closestHitFraction;
        }
        // Each accepted hit is closer than the one before.
        closest = {c, r.m_hitFraction, from_bt(n.normalized()), 0};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& world;
    uint32_t mask;
    bool triggers;
    std::vector<RayQueryHit>* all;
    RayQueryHit closest{nullptr, 0, {}, 0};
};

// Keeps the nearest hit of a moving sphere, along with its contact point and normal. There is no
// list mode, so each accepted hit narrows the search for the next.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld::Impl& w, uint32_t mask, bool triggers)
        : world(w), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                             triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normal_in_world) override {
        Collider* c = world.collider_of(r.m_hitCollisionObject, child_index(r.m_localShapeInfo));
        // Farther hits are dropped because this callback can be handed one after a nearer hit is
        // known. An equal fraction passes, so among ties the last one reported wins.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        hit = c;
        point = from_bt(r.m_hitPointLocal);
        normal = from_bt(n.normalized());
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& world;
    uint32_t mask;
    bool triggers;
    Collider* hit = nullptr;
    Vec3 point, normal;
};

// Gathers each collider that the probe sphere touches, at most once, however many contact points
// or objects Bullet reports.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld::Impl& w, const btCollisionObject* probe, uint32_t mask,
                     bool triggers, std::vector<Collider*>& out)
        : world(w), probe(probe), mask(mask), triggers(triggers), found(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                             triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points that are merely close. Only a negative distance means real
        // overlap, so shapes that just touch at distance 0 do not count.
        if (!(cp.getDistance() < 0)) return 0;
        // The probe can be on either side of the contact, so the other object and its child index
        // must be taken from the same, opposite side.
        bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.collider_of(other, first_is_probe ? index1 : index0);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    const PhysicsWorld::Impl& world;
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>& found;
};

bool valid(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The object's own layer, not the one last built: a layer set by game code counts at once, though
// the world only notices it at the next step.
bool PhysicsWorld::Impl::accepts(const btCollisionObject* o, uint32_t mask, bool triggers) const {
    const SceneObject* obj = nullptr;
    if (o->getUserIndex() == kBodyObject) {
        auto* bi = static_cast<const RigidBody::Internal*>(o->getUserPointer());
        // A body without solid colliders still has a Bullet object with an empty compound, and
        // there is nothing in it to hit.
        if (bi->children.empty()) return false;
        // All shapes in a body come from colliders on the body's own object, so one layer and one
        // active check cover them all.
        obj = &bi->self->object();
    } else if (o->getUserIndex() == kStandaloneCollider) {
        auto* ci = static_cast<const Collider::Internal*>(o->getUserPointer());
        // Only standalone colliders need this test, since sync never builds a trigger into a body.
        if (ci->trigger && !triggers) return false;
        obj = &ci->self->object();
    } else {
        return false;
    }
    int layer = obj->layer;
    // Layer 3 passes when bit 3, value 8, is set in the mask. The range check comes first because
    // the shift is only defined for 0 to 31.
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
    // An object switched off since the last sync is still in Bullet, and a query that skips sync
    // would otherwise find it.
    return obj->active_in_hierarchy();
}

std::vector<RayHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                              uint32_t mask, bool hit_triggers) {
    std::vector<RayHit> out;
    raycast_all(origin, direction, max_distance, out, mask, hit_triggers);
    return out;
}

// Brings Bullet up to date with moves and changes made by game code, then casts.
void PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                               std::vector<RayHit>& out, uint32_t mask, bool hit_triggers) {
    impl_->sync();
    raycast_all_as_left(origin, direction, max_distance, out, mask, hit_triggers);
}

// Casts against Bullet as the last sync or step left it, so poses changed since then are not seen.
// Layer and active state are still read live through accepts.
void PhysicsWorld::raycast_all_as_left(Vec3 origin, Vec3 direction, float max_distance,
                                       std::vector<RayHit>& out, uint32_t mask, bool hit_triggers) {
    // Cleared before the checks, so bad input gives an empty result and not the caller's old hits.
    out.clear();
    Vec3 dir = normalized(direction);
    float len = clamp_distance(max_distance);
    if (!valid(origin) || !valid(dir) || dir == Vec3{} || !(len > 0)) return;
    Vec3 to = origin + dir * len;
    // A buffer owned by the world and reused between casts, so its storage is not allocated anew
    // each time. Its contents last only until the next such cast.
    std::vector<RayQueryHit>& hits = impl_->ray_hits;
    hits.clear();
    RayCollector cb(*impl_, mask, hit_triggers, &hits);
    impl_->world.rayTest(to_bt(origin), to_bt(to), cb);
    // Nearest first, ties in serial order, then as Bullet reported them.
    std::sort(hits.begin(), hits.end(), [](const RayQueryHit& x, const RayQueryHit& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        const uint64_t ix = x.collider->internal()->id, iy = y.collider->internal()->id;
        if (ix != iy) return ix < iy;
        return x.order < y.order;
    });
    for (const RayQueryHit& h : hits) {
        RayHit r;
        r.collider = h.collider;
        r.object = &h.collider->object();
        // The fraction is of the clamped length: 0.25 of a 40 unit cast is 10, and an unlimited
        // cast is measured against 10000.
        r.distance = h.fraction * len;
        r.point = origin + dir * r.distance;
        r.normal = h.normal;
        out.push_back(r);
    }
}

// Finds the nearest hit only. The caller's hit is left untouched when the result is false, and
// invalid input returns before the sync is paid for.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RayHit& hit,
                           uint32_t mask, bool hit_triggers) {
    Vec3 dir = normalized(direction);
    float len = clamp_distance(max_distance);
    if (!valid(origin) || !valid(dir) || dir == Vec3{} || !(len > 0)) return false;
    impl_->sync();
    // Passing no list makes the collector shorten the ray at each hit.
    RayCollector cb(*impl_, mask, hit_triggers, nullptr);
    impl_->world.rayTest(to_bt(origin), to_bt(origin + dir * len), cb);
    if (!cb.closest.collider) return false;
    const RayQueryHit& h = cb.closest;
    hit.collider = h.collider;
    hit.object = &h.collider->object();
    hit.distance = h.fraction * len;
    hit.point = origin + dir * hit.distance;
    hit.normal = h.normal;
    return true;
}

// Same checks as raycast, plus a radius above zero. The sphere moves without turning, from the
// origin to the end of the clamped length.
bool PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                               RayHit& hit, uint32_t mask, bool hit_triggers) {
    Vec3 dir = normalized(direction);
    float len = clamp_distance(max_distance);
    if (!valid(origin) || !valid(dir) || dir == Vec3{} || !(len > 0) || !(radius > 0)) return false;
    impl_->sync();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), to_bt(origin));
    btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * len));
    SweepCollector cb(*impl_, mask, hit_triggers);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return false;
    hit.collider = cb.hit;
    hit.object = &cb.hit->object();
    // How far the sphere's centre travels before contact, so it is not the distance from the
    // origin to the hit point.
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = cb.point;
    hit.normal = cb.normal;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, uint32_t mask,
                                                    bool hit_triggers) {
    std::vector<Collider*> out;
    overlap_sphere(center, radius, out, mask, hit_triggers);
    return out;
}

// Fills the caller's list with the colliders that overlap the sphere, replacing what it held. A
// radius that is zero, negative or NaN leaves it empty.
void PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                  uint32_t mask, bool hit_triggers) {
    out.clear();
    if (!valid(center) || !(radius > 0)) return;
    impl_->sync();
    btSphereShape sphere(radius);
    // The probe is never added to the world. It lives on the stack for this one test, and the
    // collector knows it by its address.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    OverlapCollector cb(*impl_, &probe, mask, hit_triggers, out);
    impl_->world.contactTest(&probe, cb);
    // Bullet's report order depends on its internal state; sorting by serial gives callers
    // creation order.
    std::sort(out.begin(), out.end(),
              [](Collider* x, Collider* y) { return x->internal()->id < y->internal()->id; });
}

}  // namespace zd
