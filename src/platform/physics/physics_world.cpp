// The physics world: Bullet's dynamics world, registration of colliders and bodies, the layer
// matrix, and the fixed step.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"

namespace zd {

// Ties the scene's colliders and bodies to Bullet's world. Adding a component gives it a serial
// and queues it; its Bullet object is built only when sync works through the queue. A step checks
// layers, syncs, sets each body's gravity and drag, runs Bullet, writes poses back and then
// handles contacts, and that order matters because each stage reads what the one before left.
// Objects built by sync carry a user index and pointer back to their component, which the pair
// filter and the lookup of hit colliders depend on.
PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    (void)bullet_memory_installed();
    // One 32-bit row per layer with all bits set, so at first all layers collide with one another
    // and with themselves.
    std::fill(std::begin(layer_masks), std::end(layer_masks), ~0u);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // The same reach for every shape: small ones (bullets) would otherwise drop points early.
    dispatcher.setDispatcherFlags(
        dispatcher.getDispatcherFlags() &
        ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    world.setGravity({0, 0, 0});  // each body gets its own gravity
}

// Components may outlive the world. The shared flag is cleared first, so that a body destroyed
// later leaves the freed world alone; then the Bullet objects are taken out while the Bullet world
// still exists.
PhysicsWorld::Impl::~Impl() {
    *alive = false;
    for (Collider* c : colliders) remove_standalone(*c->internal());
    for (RigidBody* b : bodies) remove_body(*b->internal());
}

// Only row a is read, which is enough because set_layer_collision keeps both rows in step. A layer
// outside 0 to 31 collides with nothing, and the check also keeps the shift in range.
bool PhysicsWorld::Impl::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layer_masks[a] >> b) & 1u;
}

PairSide PhysicsWorld::Impl::side_of(const btCollisionObject* o) const {
    PairSide s;
    if (o->getUserIndex() == kBodyObject) {
        auto* bi = static_cast<const RigidBody::Internal*>(o->getUserPointer());
        s.owner = bi->self;
        s.layer = bi->layer;
        s.has_shape = !bi->children.empty();
    } else if (o->getUserIndex() == kStandaloneCollider) {
        auto* ci = static_cast<const Collider::Internal*>(o->getUserPointer());
        // Null for a static collider, otherwise the body it moves with, even though it has a
        // Bullet object of its own.
        s.owner = ci->owner;
        s.layer = ci->layer;
    } else {
        s.has_shape = false;
    }
    return s;
}

bool PhysicsWorld::Impl::pair_allowed(const PairSide& a, const PairSide& b) const {
    if (!a.has_shape || !b.has_shape) return false;
    if (!a.owner && !b.owner) return false;  // two static colliders never report
    // This also keeps a body apart from its own triggers and child colliders, whose separate
    // Bullet objects name the same owner.
    if (a.owner == b.owner) return false;    // parts of one body
    return layers_collide(a.layer, b.layer);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return world.pair_allowed(world.side_of(a), world.side_of(b));
}

bool PhysicsWorld::Impl::single_collider(const btCollisionObject* o) const {
    if (o->getUserIndex() == kStandaloneCollider) return true;
    if (o->getUserIndex() == kBodyObject)
        return static_cast<const RigidBody::Internal*>(o->getUserPointer())->children.size() == 1;
    return false;
}

// Turns a Bullet object and child index into a collider. A body with one collider uses that shape
// without a compound, so the index means nothing there and is ignored. With several, the index
// follows the order in which rebuild_body added them. The result can be null, also for a child
// that has been forgotten but not yet rebuilt away.
Collider* PhysicsWorld::Impl::collider_of(const btCollisionObject* o, int child) const {
    if (o->getUserIndex() == kStandaloneCollider) {
        return static_cast<const Collider::Internal*>(o->getUserPointer())->self;
    }
    if (o->getUserIndex() == kBodyObject) {
        auto* bi = static_cast<const RigidBody::Internal*>(o->getUserPointer());
        if (bi->children.size() == 1) return bi->children[0];
        if (child < 0 || child >= static_cast<int>(bi->children.size())) return nullptr;
        return bi->children[child];
    }
    return nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

namespace {
// Growth at least doubles: with capacity 100, asking for 120 reserves 200, so slowly rising counts
// do not reallocate at each step.
template <class A>
void make_room(A& array, int n) {
    if (array.capacity() < n) array.reserve(std::max(n, array.capacity() * 2));
}
}  // namespace

// Reserves the solver's pools before the step with half as much again to spare. For 100 points
// room is 150, and the friction pools get 300, two rows for each point.
void RoomySolver::make_room(int bodies, int points) {
    const int room = points + points / 2;
    zd::make_room(m_tmpSolverBodyPool, bodies + bodies / 2 + 1);
    zd::make_room(m_tmpSolverContactConstraintPool, room);
    zd::make_room(m_tmpSolverContactFrictionConstraintPool, 2 * room);
    zd::make_room(m_orderTmpConstraintPool, 2 * room);
    zd::make_room(m_orderFrictionConstraintPool, 2 * room);
}

void PhysicsWorld::step(float dt) {
    // Written this way round so that a NaN dt is turned away along with zero and negative ones.
    if (!(dt > 0)) return;
    ++steps_begun_;
    Impl& w = *impl_;
    w.check_layers();
    w.sync(Impl::Bounds::LeftToStep);
    for (RigidBody* b : w.bodies) {
        btRigidBody* body = b->internal()->body.get();
        if (!body || b->is_kinematic()) continue;
        // Read afresh at each step, so a change to the world's gravity or a body's gravity switch
        // needs no rebuild.
        body->setGravity(b->use_gravity() ? to_bt(gravity) : btVector3(0, 0, 0));
        body->setAngularFactor(b->freeze_rotation() ? 0 : 1);
        if (b->drag > 0) {
            // With dt 0.02 and drag 5 the body keeps 0.9 of its velocity. The floor at zero makes
            // a very large drag stop the body instead of reversing it.
            float keep = std::max(0.0f, 1 - dt * b->drag);
            body->setLinearVelocity(body->getLinearVelocity() * keep);
        }
    }
    w.begin_sweeps();
    w.solver.make_room(static_cast<int>(w.bodies.size()), w.last_points);
    // Zero substeps makes Bullet advance exactly once by dt, with no time accumulator or
    // interpolation of its own.
    w.world.stepSimulation(dt, 0, dt);
    w.write_back();
    w.collect_and_dispatch();
}

void PhysicsWorld::catch_up() {
    impl_->sync();
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    Impl& w = *impl_;
    // Leaving early when nothing changes spares the full rebuild below.
    if (w.layers_collide(a, b) == collide) return;
    if (collide) {
        w.layer_masks[a] |= 1u << b;
        w.layer_masks[b] |= 1u << a;
    } else {
        w.layer_masks[a] &= ~(1u << b);
        w.layer_masks[b] &= ~(1u << a);
    }
    // Bullet keeps pairs it has already made; rebuild everything so they are filtered again.
    w.sync_all = true;
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    return impl_->layers_collide(a, b);
}

void PhysicsWorld::add(Collider& c) {
    Impl& w = *impl_;
    if (!c.internal_) c.internal_ = std::make_unique<Collider::Internal>();
    Collider::Internal& ci = *c.internal_;
    if (ci.world && ci.listed) return;
    ci.self = &c;
    ci.world = &w;
    ci.world_alive = w.alive;
    // The serial is kept when a removed collider is added again, so its place in sorted results
    // stays the same. Bodies draw from the same counter.
    if (ci.id == 0) ci.id = w.next_id++;
    ci.listed = true;
    ci.dirty = true;
    w.colliders.push_back(&c);
    w.queue(c);
}

void PhysicsWorld::remove(Collider& c) {
    Impl& w = *impl_;
    Collider::Internal* ci = c.internal();
    if (!ci || ci->world != &w || !ci->listed) return;
    // Must come before the collider is forgotten by the list: it takes the Bullet object out and
    // marks the holding body for a rebuild without this shape.
    w.leave(c);
    w.unqueue(c);
    ci->listed = false;
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), &c), w.colliders.end());
}

void PhysicsWorld::add(RigidBody& b) {
    Impl& w = *impl_;
    if (!b.internal_) b.internal_ = std::make_unique<RigidBody::Internal>();
    RigidBody::Internal& bi = *b.internal_;
    if (bi.world && bi.listed) return;
    bi.self = &b;
    bi.world = &w;
    bi.world_alive = w.alive;
    if (bi.id == 0) bi.id = w.next_id++;
    bi.listed = true;
    bi.dirty = true;
    w.bodies.push_back(&b);
    w.queue(b);
    // The colliders on its object and below it now move with it.
    w.queue_subtree(b.object());
}

// The colliders on `o` and below it that belonged to body `b` are decided again at the next sync.
void PhysicsWorld::Impl::requeue_colliders_of(const RigidBody& b, const SceneObject& o) {
    for (const auto& comp : o.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        Collider::Internal* ci = c ? c->internal() : nullptr;
        if (!ci || ci->world != this || (ci->body != &b && ci->owner != &b)) continue;
        // Dirty forces a fresh decision even if mode and owner come out unchanged, as when a body
        // is removed and added back before the next sync.
        ci->dirty = true;
        queue(*c);
    }
    for (const SceneObject* ch : o.children()) requeue_colliders_of(b, *ch);
}

void PhysicsWorld::remove(RigidBody& b) {
    Impl& w = *impl_;
    RigidBody::Internal* bi = b.internal();
    if (!bi || bi->world != &w || !bi->listed) return;
    // Its colliders go back to being decided on their own (static, or part of nothing). They sit
    // on its object or below it; one moved out from under it since the last sync is queued
    // already.
    w.remove_body(*bi);
    w.unqueue(b);
    // With live false, body_on no longer offers this body as an owner. A later add starts from
    // here, and sync sets live again if the object is active.
    bi->live = false;
    bi->listed = false;
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), &b), w.bodies.end());
    w.requeue_colliders_of(b, b.object());
}

}  // namespace zd
