/*
 * Applies one equipped skill to the running game, frame by frame, by changing the player, the held
 * weapon or the time scale directly. start() loads the skill number from the preferences and
 * resets the timers and once-only flags; update() then dispatches on that number. The steps reach
 * the player through Player::instance and the run's state through director(), and do nothing while
 * what they need is absent. The meat bonus is handed on through static members, which outlive the
 * object and are therefore zeroed in start().
 */
#include "player/Fps_skill.h"

#include "audio/player_sound.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "player/Player.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"
#include "run/gamemanager.h"
#include "weapons/gun_pistol.h"
#include "weapons/knife.h"

namespace zd {

namespace {

// Emergency sprint wakes at a fifth of the health or less.
constexpr float kSprintHealthShare = 20.0f / 100.0f;
// The death bomb's explosion stands upright at the body and is cleared away after this.
const Quat kBombRotation = Quat::euler(-90, 0, 0);
constexpr float kBombLifetime = 4;
// Time runs at half speed while bullet time holds.
constexpr float kBulletTime = 0.5f;

// Null when nothing is held or the held weapon is no knife, so callers must test the result.
knife* held_knife(const Player& p) {
    return exists(p.weapon) ? p.weapon->get<knife>() : nullptr;
}

gun_pistol* held_gun(const Player& p) {
    return exists(p.weapon) ? p.weapon->get<gun_pistol>() : nullptr;
}

}  // namespace

void Fps_skill::fields(FieldVisitor& v) {
    v.field("numb_skill", numb_skill);
    v.field("s1_curr_time_ac", s1_curr_time_ac);
    v.field("s1_max_time_ac", s1_max_time_ac);
    v.field("s1_curr_time_col", s1_curr_time_col);
    v.field("s1_max_time_col", s1_max_time_col);
    v.field("s1_is_ac_once", s1_is_ac_once);
    v.field("s1_is_ac", s1_is_ac);
    v.field("s1_is_col", s1_is_col);
    v.field("s2_rate_hp_regen", s2_rate_hp_regen);
    v.field("s2_curr_time", s2_curr_time);
    v.field("rate_time", rate_time);
    v.field("manager", manager);
    v.field("day1", day1);
    v.field("day2", day2);
    v.field("s3_wave", s3_wave);
    v.field("gold_day1", gold_day1);
    v.field("gold_day2", gold_day2);
    v.field("gold_day3", gold_day3);
    v.field("s4_is_ac", s4_is_ac);
    v.field("s4_hp", s4_hp);
    v.field("s4_genade", s4_genade);
    v.field("s5_rate_speed", s5_rate_speed);
    v.field("s5_knife_dmg", s5_knife_dmg);
    v.field("s5_is_ac", s5_is_ac);
    v.field("s7_is_ac", s7_is_ac);
    v.field("s7_bomb", s7_bomb);
}

void Fps_skill::start() {
    // Replaces any number that came in through fields().
    numb_skill = prefs_keys::read_progress(prefs(), prefs_keys::skill);
    s1_is_ac_once = false;
    s1_is_ac = false;
    s1_is_col = false;
    s4_is_ac = false;
    s5_is_ac = false;
    s7_is_ac = false;
    // Both timers count down, so they begin full; a zero here would end the sprint or its cooldown
    // at once.
    s1_curr_time_ac = s1_max_time_ac;
    s1_curr_time_col = s1_max_time_col;
    // A bonus left by an earlier run never carries over; the meat bonus sets its own each frame.
    s3_gold = 0;
    s3_rate_gold = 0;
}

void Fps_skill::update() {
    set_skill();
}

void Fps_skill::on_detach() {
    // Only bullet time touches the time scale here. The engine may already be gone at teardown,
    // hence the second test.
    if (numb_skill == 6 && has_engine()) set_time_scale(1);
}

void Fps_skill::set_skill() {
    switch (numb_skill) {
        case 1:
            s1();
            break;
        case 2:
            s2();
            break;
        case 3:
            s3();
            break;
        case 4:
            s4();
            break;
        case 5:
            s5();
            break;
        case 6:
            s6();
            break;
        case 7:
            s7();
            break;
        default:
            break;
    }
}

gamemanager* Fps_skill::director() const {
    return exists(manager) ? manager->get<gamemanager>() : nullptr;
}

// Moves from ready to active to cooling down and back. Health is tested only to begin: with 150
// max_hp the sprint starts at 30 or less and then runs its full time even if the player heals.
void Fps_skill::s1() {
    Player* p = Player::instance;
    if (!p) return;
    if (!s1_is_col && p->curr_hp <= kSprintHealthShare * p->max_hp) s1_is_ac = true;
    if (s1_is_ac) {
        s1_curr_time_ac -= delta_time();
        // The sound and the log line belong to the first active frame; the flag is cleared again
        // when the sprint ends.
        if (!s1_is_ac_once) {
            if (player_sound::instance) player_sound::instance->use_s1();
            debug_log("speed");
            s1_is_ac_once = true;
        }
        // Refilling every active frame cancels whatever running has cost since the last one.
        p->curr_stamina = p->max_stamina;
    }
    // The active timer is refilled here, so this branch runs for one frame per sprint and the
    // branch below carries the cooldown on.
    if (s1_curr_time_ac <= 0) {
        s1_is_ac = false;
        s1_curr_time_ac = s1_max_time_ac;
        debug_log("stopspeed");
        s1_is_col = true;
        s1_is_ac_once = false;
        s1_curr_time_col -= delta_time();
    } else if (s1_is_col) {
        s1_curr_time_col -= delta_time();
    }
    if (s1_curr_time_col <= 0) {
        s1_is_col = false;
        s1_curr_time_col = s1_max_time_col;
    }
}

void Fps_skill::s2() {
    Player* p = Player::instance;
    const gamemanager* gm = director();
    if (!p || !gm || !gm->is_relax) return;
    // At least rate_time seconds must pass between two heals. The clock restarts at full health
    // too, so waiting there stores up no extra healing.
    if (time_since_start() - s2_curr_time < rate_time) return;
    if (p->max_hp > p->curr_hp) p->curr_hp += s2_rate_hp_regen;
    s2_curr_time = time_since_start();
}

void Fps_skill::s3() {
    const gamemanager* gm = director();
    if (!gm) return;
    s3_wave = gm->numb_wave;
    // Copied before s3_gold is recomputed, so this value trails the bonus by one frame.
    s3_rate_gold = s3_gold;
    if (s3_wave <= day1)
        s3_gold = static_cast<float>(gold_day1);
    else if (s3_wave < day2)
        s3_gold = static_cast<float>(gold_day2);
    else if (s3_wave > day2)
        s3_gold = static_cast<float>(gold_day3);
}

void Fps_skill::s4() {
    Player* p = Player::instance;
    // Player::instance is set in Player::start(), which also fills the vitals; waiting for it
    // keeps this bonus from being overwritten there. The flag then stops the bonus from growing
    // every frame.
    if (!p || s4_is_ac) return;
    p->max_hp += s4_hp;
    p->curr_hp += s4_hp;
    p->quantity_genade += s4_genade;
    p->max_quantity_genade += s4_genade;
    s4_is_ac = true;
}

void Fps_skill::s5() {
    Player* p = Player::instance;
    if (!p || !p->is_meele) return;
    knife* k = held_knife(*p);
    if (!k) return;
    if (!s5_is_ac) {
        // The base damage is saved once because dmg is rewritten below; reading it again each
        // frame would pile bonus upon bonus. The same guard keeps second_fire from being divided
        // repeatedly.
        s5_knife_dmg = static_cast<float>(k->dmg);
        // A divider of 0 would leave no interval at all; the knife keeps its own pace then.
        if (s5_rate_speed != 0) k->second_fire /= s5_rate_speed;
        s5_is_ac = true;
    }
    // Each missing health point adds one damage: a base of 40 at 35 of 100 health gives 40 + 65 =
    // 105.
    k->dmg = trunc_to_int(s5_knife_dmg + (p->max_hp - p->curr_hp));
}

void Fps_skill::s6() {
    // Normal speed is the default on every path, so time recovers on the next frame once the
    // player stops aiming, reloads or switches to melee. With a max_ammo of 30, slow motion needs
    // 1 to 10 rounds left; an empty gun gets none.
    float scale = 1;
    if (const Player* p = Player::instance; p && !p->is_meele)
        if (const gun_pistol* g = held_gun(*p))
            if (g->curr_ammo > 0 && g->curr_ammo <= g->max_ammo / 3)
                scale = p->is_aim ? kBulletTime : 1;
    set_time_scale(scale);
}

void Fps_skill::s7() {
    Player* p = Player::instance;
    // isdie stays set over many frames, so the flag limits the death to one explosion.
    if (!p || !p->isdie || s7_is_ac) return;
    if (SceneObject* bomb =
            object().scene().instantiate(s7_bomb, p->object().position(), kBombRotation))
        object().scene().destroy(bomb, kBombLifetime);
    s7_is_ac = true;
}

}  // namespace zd
