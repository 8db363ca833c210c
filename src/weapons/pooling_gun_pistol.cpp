#include "weapons/pooling_gun_pistol.h"

#include "platform/scene/scene.h"
#include "weapons/effect_pool.h"

namespace zd {

void pooling_gun_pistol::fields(FieldVisitor& v) {
    v.field("ammo", ammo);
    v.field("bullet", bullet);
}

// The scene's stock of this gun's bullets holds at least `ammo` of them: a gun of a kind taken up
// again shoots the bullets the last one of its kind made.
void pooling_gun_pistol::start() {
    stock_up(object().scene(), bullet, ammo);
}

SceneObject* pooling_gun_pistol::get_ammo() {
    return take_from_stock(object().scene(), bullet);
}

const std::vector<Ref<SceneObject>>& pooling_gun_pistol::bullets() const {
    return stock_of(object().scene(), bullet);
}

}  // namespace zd
