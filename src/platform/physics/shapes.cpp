// Bullet shapes for colliders, with their object's scale applied the way level designers expect:
// a box scales per axis, a sphere by its largest axis, a capsule's radius by the larger of x and
// z and its height by y.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {

constexpr float kMinExtent = 1e-4f;  // Bullet cannot handle zero-sized shapes

}  // namespace

std::unique_ptr<btCollisionShape> make_shape(const Collider& c, Vec3 scale) {
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (c.shape()) {
        case ColliderShape::Box: {
            btVector3 half(std::max(std::fabs(c.size().x) * s.x * 0.5f, kMinExtent),
                           std::max(std::fabs(c.size().y) * s.y * 0.5f, kMinExtent),
                           std::max(std::fabs(c.size().z) * s.z * 0.5f, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin sits inside the box; keep it smaller than the box itself.
            box->setMargin(std::min(box->getMargin(), half.minAxis() * 0.5f));
            return box;
        }
        case ColliderShape::Sphere: {
            float r = std::fabs(c.radius()) * std::max({s.x, s.y, s.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Capsule: {
            float r = std::max(std::fabs(c.radius()) * std::max(s.x, s.z), kMinExtent);
            float h = std::fabs(c.height()) * s.y;
            // Bullet's height is the straight part between the caps; a capsule shorter than its
            // two caps is a sphere.
            return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

Vec3 scaled_center(const Collider& c, Vec3 scale) {
    Vec3 m = c.center();
    return {m.x * scale.x, m.y * scale.y, m.z * scale.z};
}

btTransform object_transform(const SceneObject& o) {
    return btTransform(to_bt(o.rotation()), to_bt(o.position()));
}

btTransform body_transform(const SceneObject& o, Vec3 offset) {
    Quat r = o.rotation();
    return btTransform(to_bt(r), to_bt(o.position() + r * offset));
}

void set_object_pose(SceneObject& o, const btTransform& body, Vec3 offset, bool rotation) {
    Quat r = from_bt(body.getRotation());
    if (rotation) o.set_rotation(r);
    // With rotation frozen the object keeps its own; the offset turns with it.
    Quat turn = rotation ? r : o.rotation();
    o.set_position(from_bt(body.getOrigin()) - turn * offset);
}

btTransform standalone_transform(const Collider& c, Vec3 scale) {
    const SceneObject& o = c.object();
    Quat r = o.rotation();
    return btTransform(to_bt(r), to_bt(o.position() + r * scaled_center(c, scale)));
}

}  // namespace zd
