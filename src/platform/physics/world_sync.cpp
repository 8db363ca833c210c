// Keeping Bullet in step with the scene: which colliders are in the world and how, rebuilding
// bodies and shapes that changed, pushing poses that game code moved, and writing dynamic bodies'
// poses back after a step. Only queued colliders and bodies are looked at; see
// physics_internal.h.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Carries changes between the scene and Bullet in both directions. Sync first settles which queued
// bodies are live, then gives each queued collider its place, either inside a body or as an object
// of its own, and last rebuilds dirty bodies and pushes moved poses. That order matters because
// colliders choose owners among live bodies, and their choices can dirty further bodies. Pose
// versions tell what has moved since Bullet last saw it, and after a step write_back records the
// versions it caused itself.
constexpr float kFriction = 0.6f;
constexpr float kAngularDamping = 0.05f;

// A body counts only when it is registered and live, so colliders under a removed or inactive body
// look further up or become static.
RigidBody* body_on(const SceneObject& o) {
    RigidBody* rb = o.get<RigidBody>();
    return rb && rb->internal() && rb->internal()->listed && rb->internal()->live ? rb : nullptr;
}

// The body a collider moves with: on its own object or the nearest ancestor.
RigidBody* owner_of(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (RigidBody* rb = body_on(*p)) return rb;
    return nullptr;
}

// The queued entries still in the world, in creation order, moved into `out` (whose room the
// queue takes over, so that the two lists trade buffers and a warm world allocates nothing).
template <class T>
void take(std::vector<T*>& queued, std::vector<T*>& out) {
    out.clear();
    out.swap(queued);
    // The nulls are slots that unqueue blanked.
    out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
    // Sorting by serial makes the order of rebuilds, and so the order in which objects enter
    // Bullet, independent of the order of queueing.
    std::sort(out.begin(), out.end(),
              [](const T* x, const T* y) { return x->internal()->id < y->internal()->id; });
}

}  // namespace

// Does nothing if the collider is already queued, unregistered or in another world, so callers
// need not check. The slot lets unqueue find the entry without a search.
void PhysicsWorld::Impl::queue(Collider& c) {
    Collider::Internal* ci = c.internal();
    if (!ci || ci->world != this || !ci->listed || ci->queued) return;
    ci->queued = true;
    ci->slot = queued_colliders.size();
    queued_colliders.push_back(&c);
}

void PhysicsWorld::Impl::queue(RigidBody& b) {
    RigidBody::Internal* bi = b.internal();
    if (!bi || bi->world != this || !bi->listed || bi->queued) return;
    bi->queued = true;
    bi->slot = queued_bodies.size();
    queued_bodies.push_back(&b);
}

void PhysicsWorld::Impl::mark_dirty(RigidBody& b) {
    if (!b.internal()) return;
    b.internal()->dirty = true;
    queue(b);
}

// Blanks the entry instead of erasing it, which keeps the slots of the other entries right.
void PhysicsWorld::Impl::unqueue(Collider& c) {
    Collider::Internal* ci = c.internal();
    if (!ci || !ci->queued) return;
    ci->queued = false;
    // The slot may be stale once take has moved the list away, so it is used only if it still
    // points to this collider.
    if (ci->slot < queued_colliders.size() && queued_colliders[ci->slot] == &c)
        queued_colliders[ci->slot] = nullptr;
}

void PhysicsWorld::Impl::unqueue(RigidBody& b) {
    RigidBody::Internal* bi = b.internal();
    if (!bi || !bi->queued) return;
    bi->queued = false;
    if (bi->slot < queued_bodies.size() && queued_bodies[bi->slot] == &b)
        queued_bodies[bi->slot] = nullptr;
}

// Recursive rather than with a stack of its own: a body comes or goes with every spawn and death.
void PhysicsWorld::Impl::queue_subtree(const SceneObject& o) {
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) queue(*c);
    for (const SceneObject* ch : o.children()) queue_subtree(*ch);
}

// The layer is a plain field on the object that announces no change, so step compares it here.
// Colliders in mode None are passed over, as they read the layer when they next enter the world.
void PhysicsWorld::Impl::check_layers() {
    for (Collider* c : colliders) {
        const Collider::Internal& ci = *c->internal();
        if (ci.mode != Collider::Internal::Mode::None && c->object().layer != ci.layer) queue(*c);
    }
    for (RigidBody* b : bodies) {
        const RigidBody::Internal& bi = *b->internal();
        if (bi.live && b->object().layer != bi.layer) mark_dirty(*b);
    }
}

// The object leaves the world before its shape is freed, since Bullet holds a bare pointer to the
// shape. Harmless for a collider that has no object of its own.
void PhysicsWorld::Impl::remove_standalone(Collider::Internal& ci) {
    if (ci.object) {
        world.removeCollisionObject(ci.object.get());
        ci.object.reset();
    }
    ci.shape.reset();
}

void PhysicsWorld::Impl::remove_body(RigidBody::Internal& bi) {
    if (bi.body) {
        // The component stores linear velocity but not spin, so spin is saved here for
        // rebuild_body to restore.
        bi.angular = from_bt(bi.body->getAngularVelocity());
        world.removeRigidBody(bi.body.get());
        bi.body.reset();
    }
    bi.shape = nullptr;
    bi.compound.reset();
    bi.child_shapes.clear();
    bi.children.clear();
}

void PhysicsWorld::Impl::leave(Collider& c) {
    Collider::Internal& ci = *c.internal();
    if (ci.mode == Collider::Internal::Mode::None) return;
    // The body still contains this shape and has to be rebuilt without it. This must be done
    // before the pointer is cleared below.
    if (ci.body) mark_dirty(*ci.body);
    remove_standalone(ci);
    ci.mode = Collider::Internal::Mode::None;
    ci.body = nullptr;
    ci.owner = nullptr;
    ++ci.generation;
}

// Gives a collider its own Bullet object. Mode, owner, layer and trigger must already be set,
// because the flags are chosen from them and the pair filter reads them.
void PhysicsWorld::Impl::build_standalone(Collider& c) {
    Collider::Internal& ci = *c.internal();
    const SceneObject& o = c.object();
    ci.scale = o.lossy_scale();
    ci.shape = make_shape(c, ci.scale);
    ci.object = std::make_unique<btCollisionObject>();
    ci.object->setCollisionShape(ci.shape.get());
    ci.object->setWorldTransform(standalone_transform(c, ci.scale));
    ci.object->setUserPointer(&ci);
    ci.object->setUserIndex(kStandaloneCollider);
    // A collider that moves with a body is kinematic, so Bullet expects it to move; one without an
    // owner is static.
    int flags =
        ci.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Triggers still produce contacts but push nothing.
    if (ci.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ci.object->setCollisionFlags(flags);
    ci.object->setActivationState(DISABLE_DEACTIVATION);
    ci.object->setFriction(kFriction);
    ci.pose_version = o.pose_version();
    world.addCollisionObject(ci.object.get());
}

// Throws away the Bullet body and makes a new one from the component's present state. Velocity and
// spin are carried over, so a body rebuilt in flight keeps moving. A body that is not live ends up
// with no Bullet body at all.
void PhysicsWorld::Impl::rebuild_body(RigidBody& b) {
    RigidBody::Internal& bi = *b.internal();
    remove_body(bi);
    bi.dirty = false;
    if (!bi.live) return;
    const SceneObject& o = b.object();
    bi.layer = o.layer;
    bi.scale = o.lossy_scale();
    bi.pose_version = o.pose_version();
    for (const auto& comp : o.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->internal()) continue;
        const Collider::Internal& ci = *c->internal();
        // Only colliders that sync has already assigned to this body count, which is why the
        // collider pass has to run first.
        if (ci.mode != Collider::Internal::Mode::InBody || ci.body != &b) continue;
        bi.children.push_back(c);
        bi.child_shapes.push_back(make_shape(*c, bi.scale));
    }
    bi.offset = {};
    // A single shape is used directly, with the body's origin moved to the collider's centre
    // through offset. Otherwise the origin stays at the object's position and a compound places
    // each shape; with no colliders the compound is empty.
    if (bi.children.size() == 1) {
        bi.shape = bi.child_shapes[0].get();
        bi.offset = scaled_center(*bi.children[0], bi.scale);
    } else {
        bi.compound = std::make_unique<btCompoundShape>(false);
        for (size_t i = 0; i < bi.children.size(); ++i) {
            btTransform local(btQuaternion::getIdentity(),
                              to_bt(scaled_center(*bi.children[i], bi.scale)));
            bi.compound->addChildShape(local, bi.child_shapes[i].get());
        }
        bi.shape = bi.compound.get();
    }

    {
        btVector3 centre;
        btScalar radius = 0;
        bi.shape->getBoundingSphere(centre, radius);
        // A bound on how far the shape extends from the body's origin: a bounding sphere of radius
        // 2 centred 3 away gives 5.
        bi.reach = centre.length() + radius;
    }
    bool kinematic = b.is_kinematic();
    float mass = kinematic ? 0.0f : std::max(b.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    // Without colliders the inertia stays zero, which Bullet takes to mean that the body cannot be
    // turned.
    if (!kinematic && !bi.children.empty()) bi.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bi.shape, inertia);
    info.m_startWorldTransform = body_transform(o, bi.offset);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = kAngularDamping;
    bi.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *bi.body;
    body.setUserPointer(&bi);
    body.setUserIndex(kBodyObject);
    body.setActivationState(DISABLE_DEACTIVATION);
    // Stops addRigidBody from putting the world's zero gravity over the gravity set below.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
        // Bullet marks a body of mass zero as static; that flag has to go before the body is made
        // kinematic.
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setGravity(b.use_gravity() ? to_bt(owner.gravity) : btVector3(0, 0, 0));
        body.setLinearVelocity(to_bt(b.velocity()));
        body.setAngularFactor(b.freeze_rotation() ? 0 : 1);
        body.setAngularVelocity(b.freeze_rotation() ? btVector3(0, 0, 0) : to_bt(bi.angular));
    }
    world.addRigidBody(&body);
}

// Brings Bullet up to date with all queued changes. With Bounds::Update the bounding boxes of
// moved objects are refreshed for the queries that follow; a step leaves that out, as Bullet
// recomputes the boxes itself.
void PhysicsWorld::Impl::sync(Bounds bounds) {
    using Mode = Collider::Internal::Mode;
    if (sync_all) {
        sync_all = false;
        for (Collider* c : colliders) {
            c->internal()->dirty = true;
            queue(*c);
        }
        for (RigidBody* b : bodies) mark_dirty(*b);
    }
    if (queued_bodies.empty() && queued_colliders.empty()) return;

    // Bodies first: whether each should be in the world at all. One that comes or goes changes
    // how the colliders on its object and below it stand.
    std::vector<RigidBody*>& todo_bodies = sync_bodies;
    take(queued_bodies, todo_bodies);
    for (RigidBody* b : todo_bodies) {
        RigidBody::Internal& bi = *b->internal();
        const SceneObject& o = b->object();
        bool live = o.active_in_hierarchy();
        // Runs before the collider queue is taken, so colliders queued here are handled in this
        // same sync.
        if (live != bi.live) {
            bi.live = live;
            bi.dirty = true;
            queue_subtree(o);
        }
        if (!bi.live || bi.dirty) continue;
        if (o.layer != bi.layer) bi.dirty = true;
        // Scale is built into the shapes, so a new scale needs a rebuild, while a plain move or
        // turn is pushed further down. The version check avoids working out the scale when nothing
        // moved.
        if (o.pose_version() != bi.pose_version && o.lossy_scale() != bi.scale) bi.dirty = true;
    }

    // Colliders: in the world or not, part of a body or standing alone, and where.
    std::vector<Collider*>& todo_colliders = sync_colliders;
    take(queued_colliders, todo_colliders);
    for (Collider* c : todo_colliders) {
        Collider::Internal& ci = *c->internal();
        ci.queued = false;
        const SceneObject& o = c->object();
        if (!c->enabled() || !o.active_in_hierarchy()) {
            leave(*c);
            continue;
        }
        if (ci.mode == Mode::Standalone && o.pose_version() != ci.pose_version &&
            o.lossy_scale() != ci.scale)
            ci.dirty = true;

        RigidBody* own = body_on(o);
        RigidBody* holder = own ? own : owner_of(o);
        // A solid collider on the body's own object joins the body. A trigger there, or a collider
        // on a child object, stands alone but keeps the body as owner; with no body above, it
        // stands alone as static.
        Mode mode = own && !c->is_trigger() ? Mode::InBody : Mode::Standalone;
        bool same = !ci.dirty && mode == ci.mode && holder == ci.owner && o.layer == ci.layer &&
                    c->is_trigger() == ci.trigger && (mode != Mode::InBody || own == ci.body);
        // Nothing but the pose can have changed, and the last loop takes care of that.
        if (same) continue;
        // The old body has to lose this shape, even when the collider is about to join another
        // one.
        if (ci.body) mark_dirty(*ci.body);
        remove_standalone(ci);
        ci.mode = mode;
        ci.owner = holder;
        ci.layer = o.layer;
        ci.trigger = c->is_trigger();
        ci.dirty = false;
        if (mode == Mode::InBody) {
            ci.body = own;
            mark_dirty(*own);
        } else {
            ci.body = nullptr;
            build_standalone(*c);
        }
    }

    // Bodies: rebuild what changed, push what game code moved. Colliders above may have queued
    // more of them.
    std::vector<RigidBody*>& more_bodies = sync_more_bodies;
    // Bodies taken in the first pass still count as queued, so marking them dirty did not queue
    // them again. This list therefore holds only others, and the merge makes no duplicates.
    take(queued_bodies, more_bodies);
    if (!more_bodies.empty()) {
        todo_bodies.insert(todo_bodies.end(), more_bodies.begin(), more_bodies.end());
        std::sort(todo_bodies.begin(), todo_bodies.end(),
                  [](RigidBody* x, RigidBody* y) { return x->internal()->id < y->internal()->id; });
    }
    for (RigidBody* b : todo_bodies) {
        RigidBody::Internal& bi = *b->internal();
        bi.queued = false;
        if (bi.dirty) {
            rebuild_body(*b);
            continue;
        }
        const SceneObject& o = b->object();
        // Bodies just rebuilt never get here. For the rest an equal version means Bullet already
        // has this pose.
        if (!bi.body || o.pose_version() == bi.pose_version) continue;
        btTransform t = body_transform(o, bi.offset);
        bi.body->setWorldTransform(t);
        // A kinematic body keeps its last pose so that Bullet works out its velocity.
        if (!b->is_kinematic()) bi.body->setInterpolationWorldTransform(t);
        if (bounds == Bounds::Update) world.updateSingleAabb(bi.body.get());
        bi.pose_version = o.pose_version();
    }

    // Standalone colliders follow their objects.
    for (Collider* c : todo_colliders) {
        Collider::Internal& ci = *c->internal();
        const SceneObject& o = c->object();
        // A collider built in this sync has the current version already and is skipped.
        if (ci.mode != Mode::Standalone || o.pose_version() == ci.pose_version) continue;
        ci.object->setWorldTransform(standalone_transform(*c, ci.scale));
        if (bounds == Bounds::Update) world.updateSingleAabb(ci.object.get());
        ci.pose_version = o.pose_version();
    }
}

void PhysicsWorld::Impl::write_back() {
    for (RigidBody* b : bodies) {
        RigidBody::Internal& bi = *b->internal();
        if (!bi.body || b->is_kinematic()) continue;
        SceneObject& o = b->object();
        // The body and its own solid colliders are already where this puts them; colliders
        // that move with it (triggers, children) are queued by the pose hook.
        writing = b;
        // With rotation frozen only the position is written, and the object keeps its own
        // rotation.
        set_object_pose(o, bi.body->getWorldTransform(), bi.offset, !b->freeze_rotation());
        writing = nullptr;
        // Set directly, since set_velocity would send the same value back to Bullet.
        b->velocity_ = from_bt(bi.body->getLinearVelocity());
        bi.angular = from_bt(bi.body->getAngularVelocity());
        // Recording the version caused by this write keeps the next sync from taking it for a move
        // by game code.
        bi.pose_version = o.pose_version();
    }
}

// Called when a collider goes away for good, so no pointer to it may stay behind. If it is still
// listed, remove does most of the work and the next two calls find nothing left to do.
void PhysicsWorld::Impl::forget(Collider& c) {
    Collider::Internal& ci = *c.internal();
    if (ci.listed) owner.remove(c);
    unqueue(c);
    leave(c);
    // The body is rebuilt only at the next sync, and until then collider_of can still read its
    // child list. Blanking the entry keeps the indices of the other children right.
    for (RigidBody* b : bodies)
        for (Collider*& child : b->internal()->children)
            if (child == &c) child = nullptr;
    std::erase_if(pairs, [&](const ContactPair& p) { return p.a == &c || p.b == &c; });
    ci.world = nullptr;
}

void PhysicsWorld::Impl::forget(RigidBody& b) {
    RigidBody::Internal& bi = *b.internal();
    if (bi.listed) owner.remove(b);
    unqueue(b);
    remove_body(bi);
    // All colliders are searched, not just those below the body, because one moved elsewhere since
    // the last sync may still name it.
    for (Collider* c : colliders) {
        Collider::Internal& ci = *c->internal();
        if (ci.owner == &b || ci.body == &b) {
            ci.dirty = true;
            // Once queued, the collider finds a new owner or becomes static at the next sync.
            queue(*c);
            ci.owner = nullptr;
            ci.body = nullptr;
            // Its Bullet object would still name the body in the pair filter.
            remove_standalone(ci);
            ci.mode = Collider::Internal::Mode::None;
        }
    }
    bi.world = nullptr;
}

}  // namespace zd
