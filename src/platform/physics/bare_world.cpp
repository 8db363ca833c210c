// Bullet alone beside the game: see bare_world.h.
#include "platform/physics/bare_world.h"

#include <vector>

#include "platform/physics/physics_internal.h"

namespace zd {

// Declaration order matters because members are destroyed in reverse. The world refers to the
// dispatcher, broadphase, solver and configuration, so it stands after them. The objects and
// shapes stand after the world and die before it, which is why the destructor empties the world
// first.
struct BareWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> capsules;  // the dynamic capsules chase_and_step drives
    int dynamic = 0;
    int left_out = 0;  // objects of the source with a shape this copy cannot make
    btStaticPlaneShape plane{{0, 1, 0}, 0};

    ~Impl() {
        // Going from the last index down keeps the remaining indices valid while the array
        // shrinks. Each removal also releases the object's broadphase proxy, which needs the
        // broadphase still alive.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

namespace {

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
// With its own group taken out of the mask, a static object still meets dynamic ones but never
// pairs with another static one.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

// A copy of one of the shapes the physics layer builds (shapes.cpp), children of a compound
// included; null for any other kind.
btCollisionShape* copy_shape(const btCollisionShape& from,
                             std::vector<std::unique_ptr<btCollisionShape>>& keep) {
    std::unique_ptr<btCollisionShape> out;
    switch (from.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(from);
            // The constructor expects half extents that include the margin and takes the margin
            // off itself. A box of half extent 0.5 with margin 0.04 has an inner 0.46; passing
            // that instead would shrink the copy.
            auto copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
            copy->setMargin(box.getMargin());
            out = std::move(copy);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            out = std::make_unique<btSphereShape>(
                static_cast<const btSphereShape&>(from).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(from);
            // btCapsuleShape always stands along Y, so a capsule along X or Z cannot be made with
            // it and counts as unknown.
            if (capsule.getUpAxis() != 1) return nullptr;
            // Bullet's capsule height is the distance between the two cap centres: radius 0.3 and
            // half height 0.6 give 1.2 here, 1.8 from end to end.
            out =
                std::make_unique<btCapsuleShape>(capsule.getRadius(), 2 * capsule.getHalfHeight());
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(from);
            auto copy = std::make_unique<btCompoundShape>(false);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // Bullet's compound does not own its children, so each goes into `keep` before its
                // parent. If one child is unknown the whole compound is refused, and the siblings
                // already copied stay in `keep`, unused.
                btCollisionShape* child = copy_shape(*compound.getChildShape(i), keep);
                if (!child) return nullptr;
                copy->addChildShape(compound.getChildTransform(i), child);
            }
            out = std::move(copy);
            break;
        }
        default:
            return nullptr;
    }
    keep.push_back(std::move(out));
    return keep.back().get();
}

std::unique_ptr<btRigidBody> copy_body(const btRigidBody& from, btCollisionShape* shape) {
    const float inv_mass = from.getInvMass();
    // Bullet stores inverses, with 0 meaning immovable: 0.0125 gives a mass of 80, while 0 stays 0
    // instead of dividing by zero. The inertia below follows the same rule for each axis.
    const float mass = inv_mass > 0 ? 1 / inv_mass : 0;
    const btVector3 inv = from.getInvInertiaDiagLocal();
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = from.getWorldTransform();
    info.m_friction = from.getFriction();
    info.m_restitution = from.getRestitution();
    info.m_linearDamping = from.getLinearDamping();
    info.m_angularDamping = from.getAngularDamping();
    auto body = std::make_unique<btRigidBody>(info);
    // This comes after construction, which sets the static flag from the mass alone, so a
    // kinematic body gets its own flags back.
    body->setCollisionFlags(from.getCollisionFlags());
    body->setFlags(from.getFlags());
    body->setActivationState(from.getActivationState());
    body->setLinearVelocity(from.getLinearVelocity());
    body->setAngularVelocity(from.getAngularVelocity());
    body->setAngularFactor(from.getAngularFactor());
    body->setLinearFactor(from.getLinearFactor());
    // addRigidBody later replaces this with the world's gravity, unless the flags copied above
    // include BT_DISABLE_WORLD_GRAVITY.
    if (mass > 0) body->setGravity(from.getGravity());
    return body;
}

}  // namespace

BareWorld::BareWorld(const PhysicsWorld& source, Ground ground) : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    const PhysicsWorld::Impl& s = *source.impl_;
    w.dispatcher.setDispatcherFlags(s.dispatcher.getDispatcherFlags());
    w.world.setGravity(s.world.getGravity());
    w.world.getSolverInfo() = s.world.getSolverInfo();
    if (ground == Ground::Flat) {
        auto plane = std::make_unique<btCollisionObject>();
        plane->setCollisionShape(&w.plane);
        plane->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        plane->setFriction(0.6f);
        w.world.addCollisionObject(plane.get(), kStaticGroup, kStaticMask);
        w.objects.push_back(std::move(plane));
    }
    const btCollisionObjectArray& all = s.world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject& o = *all[i];
        // Kinematic objects are still copied with flat ground, and the static ones skipped here do
        // not count as left out.
        if (o.isStaticObject() && ground == Ground::Flat) continue;
        btCollisionShape* shape = copy_shape(*o.getCollisionShape(), w.shapes);
        if (!shape) {
            ++w.left_out;
            continue;
        }
        if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
            std::unique_ptr<btRigidBody> body = copy_body(*rb, shape);
            btRigidBody* raw = body.get();
            w.world.addRigidBody(raw);  // Bullet's groups: static and kinematic apart
            if (!raw->isStaticOrKinematicObject()) {
                ++w.dynamic;
                // Only a body whose own shape is a capsule is chased; one with a capsule inside a
                // compound just counts as dynamic.
                if (raw->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
                    w.capsules.push_back(raw);
            }
            w.objects.push_back(std::move(body));
            continue;
        }
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(shape);
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        copy->setActivationState(o.getActivationState());
        copy->setFriction(o.getFriction());
        copy->setRestitution(o.getRestitution());
        if (o.isStaticOrKinematicObject())
            w.world.addCollisionObject(copy.get(), kStaticGroup, kStaticMask);
        else
            w.world.addCollisionObject(copy.get());
        w.objects.push_back(std::move(copy));
    }
}

BareWorld::~BareWorld() = default;

void BareWorld::chase_and_step(Vec3 target, float speed, float dt) {
    Impl& w = *impl_;
    const btVector3 at = to_bt(target);
    for (btRigidBody* b : w.capsules) {
        btVector3 to = at - b->getWorldTransform().getOrigin();
        to.setY(0);
        // Within 1 cm (0.01 squared is 1e-4) the direction keeps its tiny length, which avoids
        // dividing by zero and lets the capsule nearly stop on the target. Farther off, an offset
        // of (3, 4) becomes (0.6, 0.8), so speed 2 gives (1.2, 1.6).
        if (to.length2() > 1e-4f) to.normalize();
        const btVector3 v = b->getLinearVelocity();
        b->setLinearVelocity({to.x() * speed, v.y(), to.z() * speed});
    }
    // Zero substeps makes Bullet take one step of exactly `dt`, with no leftover time carried into
    // the next call.
    w.world.stepSimulation(dt, 0, dt);
}

// Includes the plane of flat ground and the objects that are not rigid bodies.
int BareWorld::object_count() const {
    return impl_->world.getNumCollisionObjects();
}

int BareWorld::dynamic_count() const {
    return impl_->dynamic;
}

int BareWorld::left_out_count() const {
    return impl_->left_out;
}

}  // namespace zd
