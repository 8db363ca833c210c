// Rigid bodies: mass, gravity, velocity and forces.
#include "platform/physics/physics.h"

namespace zd {

void RigidBody::set_mass(float m) { mass_ = m; }
void RigidBody::set_use_gravity(bool g) { use_gravity_ = g; }
void RigidBody::set_kinematic(bool k) { kinematic_ = k; }
void RigidBody::set_freeze_rotation(bool f) { freeze_rotation_ = f; }
Vec3 RigidBody::velocity() const { return velocity_; }
void RigidBody::set_velocity(Vec3 v) { velocity_ = v; }
void RigidBody::add_force(Vec3, ForceMode) {}
void RigidBody::add_explosion_force(float, Vec3, float, float, ForceMode) {}
void RigidBody::on_attach() {}
void RigidBody::on_detach() {}
void RigidBody::on_active_changed(bool) {}

}  // namespace zd
