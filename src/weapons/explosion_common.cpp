/*
 * Holds steps that explosions share: a random sound, a push on nearby bodies and the countdown of
 * the harmful window.
 */
#include "weapons/explosion_common.h"

#include "platform/physics/physics.h"
#include "platform/services.h"

namespace zd {

void play_explosion_sound(SceneObject& self, AudioSource* au, const std::vector<AudioClip>& clips) {
    if (!au) au = self.get<AudioSource>();
    if (!au || clips.empty()) return;
    au->play_one_shot(clips[rng().range(0, static_cast<int>(clips.size()))]);
}

void push_bodies(SceneObject& self, float radius, float power) {
    Vec3 center = self.position();
    for (Collider* c : self.scene().physics().overlap_sphere(center, radius))
        if (auto* body = c->object().get<RigidBody>())
            body->add_explosion_force(power, center, radius, 3);
}

bool count_live_window(float& time_life, bool& is_exp) {
    time_life -= 0.2f;
    // Zero still counts as live: a time_life of 0.2 reaches 0 on the first frame and closes the
    // window on the second.
    if (time_life < 0) is_exp = true;
    return is_exp;
}

}  // namespace zd
