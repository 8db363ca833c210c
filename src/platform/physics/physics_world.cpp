// Temporary minimal world: registration and queries that find nothing.
#include "platform/physics/physics.h"

namespace zd {

struct Collider::Internal {};
struct RigidBody::Internal {};
struct PhysicsWorld::Impl {
    bool matrix[32][32];
};

Collider::Collider() = default;
Collider::~Collider() = default;
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    for (auto& row : impl_->matrix)
        for (bool& b : row) b = true;
}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    impl_->matrix[a][b] = impl_->matrix[b][a] = collide;
}
bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->matrix[a][b];
}
bool PhysicsWorld::raycast(Vec3, Vec3, float, RayHit&, uint32_t, bool) { return false; }
std::vector<RayHit> PhysicsWorld::raycast_all(Vec3, Vec3, float, uint32_t, bool) { return {}; }
bool PhysicsWorld::sphere_cast(Vec3, float, Vec3, float, RayHit&, uint32_t, bool) { return false; }
std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3, float, uint32_t, bool) { return {}; }
void PhysicsWorld::add(Collider&) {}
void PhysicsWorld::remove(Collider&) {}
void PhysicsWorld::add(RigidBody&) {}
void PhysicsWorld::remove(RigidBody&) {}

}  // namespace zd
