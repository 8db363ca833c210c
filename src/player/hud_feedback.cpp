/*
 * Turns the state of the run and the player into the values of the UiCombatFeedback on the same
 * object; without one, update does nothing. Hits, kills and wounds are found by comparison: start
 * records the damage and kill tallies, and each update sets the current tallies and health against
 * those last seen. Marks jump to 1 and fade with unscaled time, while the crosshair eases toward a
 * target spread.
 */
#include "player/hud_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "player/mobile_control.h"
#include "run/endgame.h"
#include "run/spawn_re.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"
#include "weapons/targets.h"

namespace zd {

namespace {

constexpr float kDegrees = 57.29578f;

// Fades `v` toward 0 over `seconds`.
float fade(float v, float dt, float seconds) {
    // The loss per frame is a share of the whole duration: 0.05 s of a 0.25 s mark takes off 0.2.
    // A duration of zero clears the value instead of dividing by it.
    return seconds > 0 ? std::max(0.0f, v - dt / seconds) : 0.0f;
}

// Degrees clockwise from `forward` to `to`, both on the ground plane, in (-180, 180].
float bearing(Vec3 forward, Vec3 to) {
    float a = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
    // The difference of two atan2 angles can leave the range, so it is wrapped: from 170 to -170
    // gives -340, which becomes 20.
    float deg = a * kDegrees;
    while (deg > 180) deg -= 360;
    while (deg <= -180) deg += 360;
    return deg;
}

}  // namespace

void hud_feedback::fields(FieldVisitor& v) {
    v.field("spread_rest", spread_rest);
    v.field("spread_per_degree", spread_per_degree);
    v.field("spread_settle", spread_settle);
    v.field("hit_seconds", hit_seconds);
    v.field("kill_seconds", kill_seconds);
    v.field("damage_seconds", damage_seconds);
    v.field("low_health_from", low_health_from);
}

void hud_feedback::start() {
    // Taking the tallies as they stand keeps damage and kills already counted from raising a mark
    // on the first frame.
    last_dmg_ = endgame::dmg;
    last_kills_ = endgame::kill + endgame::kill_boss;
    if (UiCombatFeedback* f = object().get<UiCombatFeedback>()) f->spread = spread_rest;
}

void hud_feedback::update() {
    UiCombatFeedback* f = object().get<UiCombatFeedback>();
    if (!f) return;
    const float dt = unscaled_delta_time();
    update_crosshair(*f, dt);
    update_marks(*f, dt);
    update_damage(*f, dt);
    update_objective(*f);
}

void hud_feedback::update_objective(UiCombatFeedback& f) {
    // Cleared first, so that each early return leaves the arrow off.
    f.objective = false;
    Player* p = Player::instance;
    if (!p || !spawn_re::instance) return;
    const Vec3 at = p->object().position();
    const SceneObject* best = nullptr;
    float best_d = 1e18f;
    for (const SceneObject* c : spawn_re::instance->placed_cases()) {
        if (!exists(c) || !c->active_in_hierarchy()) continue;
        Vec3 d = c->position() - at;
        float dist = d.x * d.x + d.z * d.z;
        if (dist < best_d) best_d = dist, best = c;
    }
    if (!best) return;
    f.objective = true;
    f.objective_bearing = bearing(p->object().forward(), best->position() - at);
}

void hud_feedback::update_crosshair(UiCombatFeedback& f, float dt) {
    Player* p = Player::instance;
    SceneObject* held = inventory::instance ? inventory::instance->weapon : nullptr;
    const gun_pistol* gun = held && exists(held) ? held->get<gun_pistol>() : nullptr;
    f.crosshair = p && !p->isdie;
    f.dot = !gun;
    float target = spread_rest;
    if (gun) {
        // While the trigger is held the kick of each shot opens it, wider as the sustained
        // recoil grows; it settles back once the shooting stops.
        if (mobile_control::is_mobile_fire && gun->curr_ammo > 0)
            target += spread_per_degree *
                      (std::fabs(gun->max_rate_recoil_x) + std::fabs(gun->rate_recoil_increase));
        // With the default values, 2.5 degrees of recoil give 10 + 6 * 2.5 = 25, and aiming halves
        // that to 12.5.
        if (p && p->is_aim) target *= 0.5f;
    }
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float k = std::clamp(spread_settle * dt, 0.0f, 1.0f);
    f.spread += (target - f.spread) * k;
}

void hud_feedback::update_marks(UiCombatFeedback& f, float dt) {
    // Fading comes before the tally checks, so a mark raised this frame starts at its full 1.
    f.hit = fade(f.hit, dt, hit_seconds);
    f.kill = fade(f.kill, dt, kill_seconds);
    const int kills = endgame::kill + endgame::kill_boss;
    if (endgame::dmg > last_dmg_) f.hit = 1;
    if (kills > last_kills_) f.kill = 1;
    last_dmg_ = endgame::dmg;
    last_kills_ = kills;
}

void hud_feedback::update_damage(UiCombatFeedback& f, float dt) {
    for (auto& d : f.damage) d.strength = fade(d.strength, dt, damage_seconds);
    std::erase_if(f.damage, [](const UiCombatFeedback::Damage& d) { return d.strength <= 0; });
    Player* p = Player::instance;
    if (!p) {
        f.low_health = 0;
        last_hp_ = -1;
        return;
    }
    const float share = p->max_hp > 0 ? std::clamp(p->curr_hp / p->max_hp, 0.0f, 1.0f) : 1.0f;
    // Rises from 0 at the threshold to 1 at no health: with 0.35, a share of 0.14 gives 0.6.
    f.low_health = low_health_from > 0 && !p->isdie
                       ? std::clamp((low_health_from - share) / low_health_from, 0.0f, 1.0f)
                       : 0.0f;
    // A negative last_hp_ means there is no earlier reading, so a player's first frame does not
    // count as a wound.
    const bool hurt = last_hp_ >= 0 && p->curr_hp < last_hp_;
    last_hp_ = p->curr_hp;
    if (!hurt) return;
    // The blow came from the nearest enemy the player could have been hit by.
    const Vec3 at = p->object().position();
    SceneObject* source = nullptr;
    float best = 1e9f;
    for (const char* tag : {"enemy", "police"})
        for (SceneObject* e : current_scene().find_with_tag(tag)) {
            if (!e->active_in_hierarchy() || !is_enemy_tag(e)) continue;
            Vec3 d = e->position() - at;
            float dist = d.x * d.x + d.z * d.z;
            if (dist < best) best = dist, source = e;
        }
    if (!source) return;
    Vec3 to = source->position() - at;
    const float b = bearing(p->object().forward(), to);
    // A new blow from about the same side refreshes that mark instead of stacking another.
    for (auto& d : f.damage)
        if (std::fabs(
                bearing(Vec3{std::sin(d.bearing / kDegrees), 0, std::cos(d.bearing / kDegrees)},
                        Vec3{std::sin(b / kDegrees), 0, std::cos(b / kDegrees)})) < 30) {
            // Comparing through direction vectors lets bearing() handle the wrap: 175 and -170 are
            // 15 apart, not 345.
            d.bearing = b, d.strength = 1;
            return;
        }
    // At most four marks are kept. New ones go to the back and refreshed ones keep their place, so
    // the front is the one added earliest.
    if (f.damage.size() >= 4) f.damage.erase(f.damage.begin());
    f.damage.push_back({b, 1});
}

}  // namespace zd
