/*
 * Fills a pool with `ammo` inactive bullets in start and lends them out through get_ammo. Being
 * inactive is the only mark of a free bullet, so deactivating its object is what returns it to the
 * pool.
 */
#include "weapons/pooling_gun_pistol.h"

#include "platform/scene/scene.h"

namespace zd {

void pooling_gun_pistol::fields(FieldVisitor& v) {
    v.field("ammo", ammo);
    v.field("bullet", bullet);
}

void pooling_gun_pistol::start() {
    for (int i = 0; i < ammo; ++i) create_ammo();
}

// A new resting bullet at the scene root, at the template's own pose.
SceneObject* pooling_gun_pistol::create_ammo() {
    SceneObject* o = object().scene().instantiate(bullet, Vec3{}, Quat{});
    if (!o) return nullptr;
    o->set_active(false);
    pool.push_back(o);
    return o;
}

SceneObject* pooling_gun_pistol::get_ammo() {
    SceneObject* found = nullptr;
    for (SceneObject* o : pool)
        if (exists(o) && !o->active_self()) {
            found = o;
            break;
        }
    if (!found) found = create_ammo();
    // Activated before it is returned, so a second call in the same frame picks a different
    // bullet.
    if (found) found->set_active(true);
    return found;
}

}  // namespace zd
