// Rigid bodies: mass, gravity, velocity and forces. Velocity lives here as well as in Bullet so
// that game code reading it between steps sees its own writes at once.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

// Holds a body's mass, velocity and settings on the component and passes them on to Bullet when a
// Bullet body exists. Velocity and rotation freeze are pushed at once, while mass and kinematic
// changes mark the body dirty and wait for a rebuild at the next sync. Calls that reach into the
// world first check the shared alive flag, because a component may outlive it.
bool world_alive(const RigidBody::Internal* bi) {
    return bi && bi->world && *bi->world_alive;
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (world_alive(internal_.get())) internal_->world->forget(*this);
}

void RigidBody::set_mass(float m) {
    if (m == mass_) return;
    mass_ = m;
    changed();
}

void RigidBody::set_use_gravity(bool g) {
    // Nothing is queued, because step reads this flag for each body.
    use_gravity_ = g;
}

void RigidBody::set_kinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    changed();
}

void RigidBody::changed() {
    if (!internal_) return;
    internal_->dirty = true;
    if (world_alive(internal_.get())) internal_->world->queue(*this);
}

void RigidBody::set_freeze_rotation(bool f) {
    freeze_rotation_ = f;
    if (internal_ && internal_->body) {
        internal_->body->setAngularFactor(f ? 0 : 1);
        if (f) {
            internal_->body->setAngularVelocity({0, 0, 0});
            // The saved spin is cleared too, or a rebuild would bring it back.
            internal_->angular = {};
        }
    }
}

Vec3 RigidBody::velocity() const {
    return velocity_;
}

void RigidBody::set_velocity(Vec3 v) {
    velocity_ = v;
    // A kinematic body only remembers the value, since its motion in Bullet comes from its poses.
    if (internal_ && internal_->body && !kinematic_) internal_->body->setLinearVelocity(to_bt(v));
}

void RigidBody::add_force(Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    float m = std::max(mass_, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            set_velocity(velocity_ + force * PhysicsWorld::kFixedStep / m);
            break;
        case ForceMode::Impulse:
            // An impulse of 12 on mass 3 adds 4 to the velocity.
            set_velocity(velocity_ + force / m);
            break;
        case ForceMode::VelocityChange:
            set_velocity(velocity_ + force);
            break;
        case ForceMode::Acceleration:
            set_velocity(velocity_ + force * PhysicsWorld::kFixedStep);
            break;
    }
}

void RigidBody::add_explosion_force(float force, Vec3 center, float radius, float upwards_modifier,
                                    ForceMode mode) {
    Vec3 pos = object().position();
    float d = distance(center, pos);
    float falloff = 1;
    if (radius > 0) {
        if (d >= radius) return;
        // At distance 4 in a radius of 10, 0.6 of the force remains. A radius of zero or less
        // skips this and applies full force at any distance.
        falloff = 1 - d / radius;
    }
    // Lowering the origin tilts the push upwards; the falloff still uses the real centre.
    Vec3 from = center - Vec3{0, upwards_modifier, 0};
    Vec3 dir = normalized(pos - from);
    add_force(dir * (force * falloff), mode);
}

void RigidBody::on_attach() {
    object().scene().physics().add(*this);
}

void RigidBody::on_detach() {
    if (world_alive(internal_.get())) internal_->world->owner.remove(*this);
}

// Out of the world and back with a new serial: after every body made before.
void RigidBody::on_renewed() {
    if (!world_alive(internal_.get())) return;
    PhysicsWorld& w = internal_->world->owner;
    w.remove(*this);
    // Only a zero serial makes add draw a new one.
    internal_->id = 0;
    w.add(*this);
}

void RigidBody::on_active_changed(bool) {
    changed();
}

void RigidBody::on_pose_changed() {
    // A pose that write_back is setting on this body came from Bullet and must not be queued as a
    // move by game code.
    if (world_alive(internal_.get()) && internal_->world->writing != this)
        internal_->world->queue(*this);
}

}  // namespace zd
