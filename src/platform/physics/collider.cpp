// Colliders: shape parameters carried by a scene object.
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

namespace zd {

Collider& Collider::add_box(SceneObject& o, Vec3 size, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Box;
    c.size_ = size;
    c.center_ = center;
    return c;
}
Collider& Collider::add_sphere(SceneObject& o, float radius, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Sphere;
    c.radius_ = radius;
    c.center_ = center;
    return c;
}
Collider& Collider::add_capsule(SceneObject& o, float radius, float height, Vec3 center) {
    Collider& c = o.add<Collider>();
    c.shape_ = ColliderShape::Capsule;
    c.radius_ = radius;
    c.height_ = height;
    c.center_ = center;
    return c;
}
void Collider::set_size(Vec3 s) { size_ = s; }
void Collider::set_radius(float r) { radius_ = r; }
void Collider::set_height(float h) { height_ = h; }
void Collider::set_center(Vec3 c) { center_ = c; }
void Collider::set_trigger(bool t) { trigger_ = t; }
void Collider::set_enabled(bool e) { enabled_ = e; }
void Collider::on_attach() {}
void Collider::on_detach() {}
void Collider::on_active_changed(bool) {}
void Collider::changed() {}

}  // namespace zd
