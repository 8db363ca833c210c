// Continuous bodies: a fast trigger body (a bullet) sweeps its path each step, so that it cannot
// skip over a thin collider between two overlap tests.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Room beyond a body's reach and the sweep's radius: Bullet's contact threshold on bounds, and
// float slack.
constexpr float kBoundsSlack = 0.05f;

// Shorter moves than this are not swept: the step's overlap test sees them.
constexpr float kMinSweep = 1e-5f;

// The trigger a continuous body sweeps: the first one on its own object that is in the world.
Collider* sweeper_of(RigidBody& b) {
    for (const auto& comp : b.object().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        const Collider::Internal* ci = c ? c->internal() : nullptr;
        // A collider failing one of these tests is passed over, and the search goes on with the
        // next component.
        if (ci && ci->mode == Collider::Internal::Mode::Standalone && ci->trigger &&
            ci->owner == &b && ci->object)
            return c;
    }
    return nullptr;
}

using Crossing = SweepCrossing;

// Bullet may give a normal in the hit object's own space, as in_world tells. Only the rotation is
// applied then, since a direction has no position. A near-zero normal is returned as it is,
// because normalising it would divide by about zero.
Vec3 world_normal(const btVector3& n, bool in_world, const btCollisionObject* o) {
    btVector3 out = in_world ? n : o->getWorldTransform().getBasis() * n;
    return from_bt(out.fuzzyZero() ? out : out.normalized());
}

// Only what would pair with the sweeper: not its own body's parts, layers that collide.
bool admits(const PhysicsWorld::Impl& w, const PairSide& self, const btBroadphaseProxy* proxy) {
    return w.pair_allowed(self,
                          w.side_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
}

// For a compound shape Bullet puts the index of the child that was hit into m_triangleIndex.
// Without shape info there is no child to name, hence -1.
int child_index(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Every collider along the path, not only the first: the closest fraction is left at 1.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    SweepAll(const PhysicsWorld::Impl& w, PairSide s, std::vector<Crossing>& out)
        : world(w), self(s), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return admits(world, self, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (Collider* c = world.collider_of(o, child_index(r.m_localShapeInfo)))
            hits.push_back({c, r.m_hitFraction, from_bt(r.m_hitPointLocal),
                            world_normal(r.m_hitNormalLocal, in_world, o),
                            static_cast<uint32_t>(hits.size())});
        return m_closestHitFraction;
    }
    const PhysicsWorld::Impl& world;
    PairSide self;
    std::vector<Crossing>& hits;
};

struct RayAll : btCollisionWorld::RayResultCallback {
    RayAll(const PhysicsWorld::Impl& w, PairSide s, Vec3 from, Vec3 to, std::vector<Crossing>& out)
        : world(w), self(s), from(from), to(to), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return admits(world, self, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool in_world) override {
        const btCollisionObject* o = r.m_collisionObject;
        if (Collider* c = world.collider_of(o, child_index(r.m_localShapeInfo))) {
            Vec3 point = from + (to - from) * r.m_hitFraction;
            hits.push_back({c, r.m_hitFraction, point,
                            world_normal(r.m_hitNormalLocal, in_world, o),
                            static_cast<uint32_t>(hits.size())});
            m_collisionObject = o;
        }
        return m_closestHitFraction;
    }
    const PhysicsWorld::Impl& world;
    PairSide self;
    Vec3 from, to;
    std::vector<Crossing>& hits;
};

// Whether `other` already has a pair with some collider of `body`. Both sides are tried, since a
// pair is ordered by id and the body may be on either; the owner is compared, so another part of
// the body counts too.
bool pairs_with_body(const ContactPair& p, const Collider* other, const RigidBody* body) {
    return (p.a == other && p.b->internal()->owner == body) ||
           (p.b == other && p.a->internal()->owner == body);
}

}  // namespace

// Notes where each sweeping trigger starts, so it has to run before the step moves the bodies;
// sweep_pairs() finishes the job afterwards. The sweeper is cleared first, so a body that no
// longer qualifies keeps none from an earlier step.
void PhysicsWorld::Impl::begin_sweeps() {
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = *b->internal();
        bi.sweeper = nullptr;
        if (!b->continuous() || !bi.body || !bi.live) continue;
        Collider* c = sweeper_of(*b);
        if (!c) continue;
        bi.sweeper = c;
        // The start is the collider's own origin, not the body's; sweep_pairs() gets the end from
        // the same function, so an offset collider is swept along its true path.
        bi.sweep_from = from_bt(standalone_transform(*c, c->internal()->scale).getOrigin());
    }
}

// Bullet leaves the bounds of moved bodies where they were before the step. A sweep can only
// meet a body whose shape now reaches its path, so those bodies' bounds are brought up to date
// (once a step each); a stale bound elsewhere can only offer Bullet a body it then finds apart.
void PhysicsWorld::Impl::refresh_bounds_near(Vec3 from, Vec3 to, float radius) {
    const Vec3 path = to - from;
    const float length2 = dot(path, path);
    for (RigidBody* o : bodies) {
        RigidBody::Internal& oi = *o->internal();
        if (!oi.body || o->is_kinematic() || oi.bounds_step == owner.steps_begun()) continue;
        const Vec3 at = from_bt(oi.body->getWorldTransform().getOrigin());
        const float t = length2 > 0 ? std::clamp(dot(at - from, path) / length2, 0.0f, 1.0f) : 0;
        const float room = oi.reach + radius + kBoundsSlack;
        const Vec3 off = at - (from + path * t);
        if (dot(off, off) > room * room) continue;
        oi.bounds_step = owner.steps_begun();
        world.updateSingleAabb(oi.body.get());
    }
}

void PhysicsWorld::Impl::sweep_pairs(const std::vector<ContactPair>& touching,
                                     std::vector<ContactPair>& out) {
    out.clear();
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = *b->internal();
        Collider* self = bi.sweeper;
        bi.sweeper = nullptr;
        if (!self || !bi.body) continue;
        Collider::Internal& si = *self->internal();
        if (!si.object || si.owner != b) continue;
        Vec3 from = bi.sweep_from;
        Vec3 to = from_bt(standalone_transform(*self, si.scale).getOrigin());
        if (!(distance(from, to) > kMinSweep)) continue;
        // A sphere's reach: its radius and its margin (Bullet keeps a sphere's whole radius as
        // its margin), more than it needs and never less.
        const float radius = self->shape() == ColliderShape::Sphere
                                 ? static_cast<float>(si.shape->getMargin()) +
                                       static_cast<btSphereShape*>(si.shape.get())->getRadius()
                                 : 0.0f;
        refresh_bounds_near(from, to, radius);

        PairSide side = side_of(si.object.get());
        std::vector<Crossing>& hits = sweep_hits;
        hits.clear();
        if (self->shape() == ColliderShape::Sphere) {
            auto* sphere = static_cast<btSphereShape*>(si.shape.get());
            SweepAll cb(*this, side, hits);
            world.convexSweepTest(sphere, btTransform(btQuaternion::getIdentity(), to_bt(from)),
                                  btTransform(btQuaternion::getIdentity(), to_bt(to)), cb);
        } else {
            RayAll cb(*this, side, from, to, hits);
            world.rayTest(to_bt(from), to_bt(to), cb);
        }
        // Nearest first, ties in serial order, then as Bullet reported them.
        std::sort(hits.begin(), hits.end(), [](const Crossing& x, const Crossing& y) {
            if (x.fraction != y.fraction) return x.fraction < y.fraction;
            const uint64_t ix = x.collider->internal()->id, iy = y.collider->internal()->id;
            if (ix != iy) return ix < iy;
            return x.order < y.order;
        });

        for (const Crossing& h : hits) {
            Collider* other = h.collider;
            if (other == self || other->internal()->owner == b) continue;
            if (!contact_heard(self, other, true)) continue;
            if (std::any_of(touching.begin(), touching.end(),
                            [&](const ContactPair& p) { return pairs_with_body(p, other, b); }))
                continue;
            bool swap = other->internal()->id < si.id;
            ContactPair p;
            p.a = swap ? other : self;
            p.b = swap ? self : other;
            p.id_a = p.a->internal()->id;
            p.id_b = p.b->internal()->id;
            if (std::any_of(out.begin(), out.end(), [&](const ContactPair& q) {
                    return q.id_a == p.id_a && q.id_b == p.id_b;
                }))
                continue;
            p.gen_a = p.a->internal()->generation;
            p.gen_b = p.b->internal()->generation;
            p.trigger = true;
            p.point = h.point;
            p.normal = swap ? -h.normal : h.normal;
            p.swept = true;
            out.push_back(p);
        }
    }
}

}  // namespace zd
