#include "enemies/weapon.h"

#include "enemies/Police_enemy.h"
#include "enemies/enemy_sound.h"
#include "platform/physics/physics.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "weapons/effect_pool.h"

namespace zd {

void weapon::fields(FieldVisitor& v) {
    v.field("holder", holder);
    v.field("headgun", headgun);
    v.field("posfire", posfire);
    v.field("last_fire", last_fire);
    v.field_at_least("rate_fire", rate_fire, 0);
    v.field("bullet", bullet);
    v.field("fire_light", fire_light);
    v.field_at_least("bullet_speed", bullet_speed, 0);
}

// Police shots and flashes out at once when a few officers fire together, with room to spare:
// made while the scene loads rather than at the first volley.
constexpr int kShotCopies = 32, kFlashCopies = 32;

void weapon::awake() {
    keep_pooled(object().scene(), bullet, kShotCopies);
    keep_pooled(object().scene(), fire_light, kFlashCopies);
}

void weapon::update() {
    calratefire();
}

// Fires only while the living holder shoots, and only once more than `rate_fire` has passed.
void weapon::calratefire() {
    if (exists(headgun)) posfire = headgun->position();
    Police_enemy* police = exists(holder) ? holder->get<Police_enemy>() : nullptr;
    if (!police || police->isdie || !police->isatk) return;
    if (time_since_start() - last_fire > rate_fire) {
        last_fire = time_since_start();
        create_bullet();
    }
}

// The shot goes along the gun's own facing: police turn about the vertical axis only, so shots
// are level rather than aimed up or down. The bullet flies for 1.5 s at most and the flash shows
// for half a second, both reused from the scene's pools.
void weapon::create_bullet() {
    Scene& s = current_scene();
    SceneObject* shot = show_pooled(s, bullet, posfire, Quat{}, 1.5f);
    show_pooled(s, fire_light, posfire, Quat::euler(180, 0, 0), 0.5f);
    if (enemy_sound* voice = exists(holder) ? holder->get<enemy_sound>() : nullptr)
        voice->sound_fire();
    if (RigidBody* body = shot ? shot->get<RigidBody>() : nullptr)
        body->set_velocity(object().forward() * bullet_speed);
}

}  // namespace zd
