/*
 * Damages enemies around the player on a timer, with no line-of-sight test. A scene-load hook adds
 * the turret, whose update banks frame time and fires volleys. Each volley looks up player and
 * enemies afresh, so no pointers outlive it.
 */
#include "bot/auto_turret.h"

#include "enemies/Normal_zombie.h"
#include "enemies/Police_enemy.h"
#include "enemies/boss.h"
#include "platform/services.h"
#include "player/Player.h"

namespace zd {

namespace {

// Common zombies, bosses and police share the fields the turret looks at.
template <class Zombie>
void shoot(const std::vector<Zombie*>& zombies, Vec3 at, float range, int damage) {
    for (Zombie* z : zombies) {
        if (z->isdie || z->enemy_hp_curr <= 0 || !z->object().active_in_hierarchy()) continue;
        if (distance(z->object().position(), at) <= range) z->takedmg(damage);
    }
}

}  // namespace

void auto_turret::update() {
    timer += delta_time();
    if (timer < interval) return;
    // Keeps the remainder so the rate doesn't drift: at interval 1, a timer of 1.3 leaves 0.3. A
    // long frame's backlog fires one volley per update.
    timer -= interval;
    fire();
}

void auto_turret::fire() {
    Player* p = current_scene().find_behaviour<Player>();
    if (!p) return;
    const Vec3 at = p->object().position();
    shoot(current_scene().find_behaviours<Normal_zombie>(), at, range, damage);
    shoot(current_scene().find_behaviours<boss>(), at, range, damage);
    shoot(current_scene().find_behaviours<Police_enemy>(), at, range, damage);
}

namespace {

void add_turret(Scene& s) {
    // Keeps repeated installs from stacking turrets in one scene.
    if (s.find_behaviour<auto_turret>()) return;
    s.create("auto_turret").add<auto_turret>();
    s.flush_creations();
}

}  // namespace

void install_auto_turret(Engine& engine) {
    // Copied before the hook is replaced, so handlers installed earlier still run, ahead of the
    // turret.
    auto previous = engine.on_scene_loaded;
    engine.on_scene_loaded = [previous](Scene& s) {
        if (previous) previous(s);
        add_turret(s);
    };
    if (engine.scene()) add_turret(*engine.scene());
}

}  // namespace zd
