// The bot's frame: lift the fingers whose tap is over, look at the HUD, then choose a target,
// handle the weapon (swap, reload), throw a grenade at a group, aim and fire, and move.
#include "bot/bot.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "bot/bot_geometry.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"

namespace zd {

using namespace bot_geometry;

namespace {

constexpr float kAimHeight = 1.1f;     // metres above a zombie's feet: its chest
constexpr float kTurnPerFrame = 8.0f;  // degrees of view turn a swipe gives in one frame
constexpr float kMaxSwipe = 160.0f;    // reference pixels: the longest drag in one frame
constexpr float kThrowSpeed = 14.0f;   // m/s a grenade leaves the hand with (learnt by throwing)
constexpr float kGravity = 9.81f;
constexpr float kLookSpeedFire = 1.5f;  // the fire joystick turns 1.5 degrees a frame at full tilt

// The launch pitch (degrees, positive up) that carries a throw from `height` to the ground at
// `range` metres, on the low arc.
float throw_pitch(float range, float height) {
    float best = 0, best_err = 1e9f;
    for (float deg = -15; deg <= 45; deg += 0.5f) {
        const float a = deg / kDeg;
        const float vx = kThrowSpeed * std::cos(a), vy = kThrowSpeed * std::sin(a);
        // Time to fall to the ground: height + vy t - g t^2 / 2 = 0.
        const float t = (vy + std::sqrt(vy * vy + 2 * kGravity * height)) / kGravity;
        const float err = std::fabs(vx * t - range);
        if (err < best_err) best = deg, best_err = err;
    }
    return best;
}

// A fresh side arm: the pistol (12 rounds, 60 in reserve) or the heavy pistol (7 and 42).
bool is_side_arm(int mag, int reserve) {
    return (mag == 12 && reserve == 60) || (mag == 7 && reserve == 42);
}

}  // namespace

// ---- fingers ------------------------------------------------------------------------------

void Bot::tap(UiButton* b, int frames) {
    if (!b || b->held()) return;
    b->press();
    taps_.push_back({b, frames});
}

// A tap lifts after its frames: the finger comes up over the button, which completes a click.
void Bot::lift_fingers() {
    for (auto it = taps_.begin(); it != taps_.end();) {
        if (--it->frames > 0) {
            ++it;
            continue;
        }
        UiButton* b = it->button;
        it = taps_.erase(it);
        if (b->held()) {
            b->release();
            b->click();
        }
    }
}

void Bot::hold(UiButton* b, bool down) {
    if (!b) return;
    if (down && !b->held())
        b->press();
    else if (!down && b->held())
        b->release();
}

void Bot::release_everything() {
    hold(c_.fire, false);
    hold(c_.run, false);
    hold(c_.aim, false);
    c_.fire_stick->release();
    c_.move->release();
    c_.look->drag = {};
    c_.look->touched = false;
    firing_ = false;
}

// ---- set-up -------------------------------------------------------------------------------

void Bot::reset() {
    scene_ = nullptr;
    taps_.clear();
    c_ = {};
    reported_missing_ = false;
    slot_ = 0;
    last_slot_tap_ = -1;
    busy_until_ = 0;
    for (int i = 0; i < 3; ++i) slot_empty_[i] = false, mag_max_[i] = 0, rounds_[i] = i ? -1 : 0;
    knife_hp_ = knife_banned_until_ = 0;
    last_hp_ = -1;
    last_hurt_ = -100;
    reloading_ = throwing_ = escaping_ = false;
    had_gun_ = firing_ = false;
    last_mag_ = last_grenades_ = -1;
    next_grenade_ = 0;
    stuck_time_ = 0;
    case_close_ = false;
    new_gun_at_ = -1;
}

bool Bot::bind(Scene& s) {
    if (scene_ == &s && c_.complete()) return true;
    const bool was_missing = reported_missing_;
    reset();
    reported_missing_ = was_missing;
    c_ = find_bot_controls(s);
    if (!c_.complete()) {
        // A scene without the run's controls (a menu) is simply not played.
        if (s.find("Canvas/controls") && !reported_missing_) {
            report_error("bot: scene '" + s.name() + "' lacks " + missing_bot_controls(s) +
                         " under Canvas; the bot does not play it");
            reported_missing_ = true;
        }
        return false;
    }
    scene_ = &s;
    bound_at_ = engine_.clock.time_since_start();
    last_pos_ = c_.camera->position();
    return true;
}

// ---- the frame ----------------------------------------------------------------------------

void Bot::step() {
    Scene* s = engine_.scene();
    if (!s || !bind(*s)) return;
    now_ = engine_.clock.time_since_start();
    lift_fingers();
    const BotView& v = read_view();
    track_hud(v);
    if (v.hp <= 0) {  // dead: the fingers leave the screen
        release_everything();
        return;
    }
    // Every kill brings the next day's bigger wave nearer, and the day ends with its last zombie:
    // while not hungry, the bot leaves that one alone and keeps away from it.
    int of_day = 0;
    bool at_hand = false;  // a far one may be out of reach when hunger calls for it
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        if (v.roamer[i]) continue;
        ++of_day;
        at_hand = flat_distance(v.zombies[i], v.eye) < 20;
    }
    // Short of rounds, the day is ended instead: its rest brings the next supply case.
    sparing_ = of_day == 1 && at_hand && v.hunger > stall_hunger && v.hp > 40 &&
               rounds_left() >= case_rounds;
    const int target = choose_target(v);
    manage_weapon(v, target);
    move(v, target);
    if (escaping_) return;  // running away looks where it goes
    if (!try_grenade(v)) aim_and_fire(v, target);
}

void Bot::track_hud(const BotView& v) {
    // A gun in hand that the bot's taps did not choose is taken for the primary one.
    if (v.gun && slot_ == 0 && now_ >= busy_until_) slot_ = 2;
    // A case's gun is in hand, full: the side arms are the ones of 12 and 7 rounds.
    if (new_gun_at_ >= 0 && now_ >= new_gun_at_) {
        new_gun_at_ = -1;
        if (v.gun) {
            slot_ = is_side_arm(v.mag, v.reserve) ? 1 : 2;
            mag_max_[slot_] = 0;
            slot_empty_[slot_] = false;
            last_slot_tap_ = -1;
            busy_until_ = std::max(busy_until_, now_ + 0.5f);
        }
    }
    if (v.gun && slot_ > 0) {
        mag_max_[slot_] = std::max(mag_max_[slot_], v.mag);
        slot_empty_[slot_] = v.mag == 0 && v.reserve == 0;
        rounds_[slot_] = v.mag + v.reserve;
    }
    // Shots: the magazine going down while the finger is on the fire control (or just lifted).
    const bool settled = now_ >= busy_until_ && !reloading_;
    if (v.gun && had_gun_ && settled && now_ - last_fire_ < 0.25f && v.mag < last_mag_)
        counts_.shots += last_mag_ - v.mag;
    if (reloading_) {
        if (v.gun && v.mag > reload_from_) {
            ++counts_.reloads;
            reloading_ = false;
            busy_until_ = now_;
        } else if (now_ >= busy_until_) {
            reloading_ = false;  // it never started (nothing in reserve, or the hands were busy)
        }
    }
    if (last_grenades_ >= 0 && v.grenades < last_grenades_ && now_ - last_throw_ < 2.0f)
        ++counts_.grenades;
    if (last_hp_ >= 0 && v.hp < last_hp_) last_hurt_ = now_;
    last_hp_ = v.hp;
    had_gun_ = v.gun;
    last_mag_ = v.mag;
    last_grenades_ = v.grenades;
}

// The nearest zombie in sight, or the nearest of all when none is; a boss counts as a little
// farther than it is, so the quick kills come first.
int Bot::choose_target(const BotView& v) const {
    int best = -1, best_seen = -1;
    float best_d = 1e9f, best_seen_d = 1e9f;
    // One who shoots back goes first, unless a zombie is already at the bot's throat.
    bool biting = false;
    for (size_t i = 0; i < v.zombies.size(); ++i)
        biting = biting || (!v.armed[i] && flat_distance(v.zombies[i], v.eye) < 3);
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        float d = flat_distance(v.zombies[i], v.eye);
        if (v.big[i]) d += v.rager[i] ? 1000 : boss_bias;  // a rager is never shot at
        if (v.armed[i] && v.in_sight[i] && !biting) d -= 10;
        if (d < best_d) best = static_cast<int>(i), best_d = d;
        if (v.in_sight[i] && d < best_seen_d) best_seen = static_cast<int>(i), best_seen_d = d;
    }
    return best_seen >= 0 ? best_seen : best;
}

// ---- weapon -------------------------------------------------------------------------------

void Bot::manage_weapon(const BotView& v, int target) {
    if (now_ < busy_until_ || throwing_) return;
    const float nearest = target >= 0 ? flat_distance(v.zombies[target], v.eye) : 1e9f;

    int close = 0, around = 0;
    for (const Vec3& z : v.zombies) {
        close += flat_distance(z, v.eye) < 4 ? 1 : 0;
        around += flat_distance(z, v.eye) < 10 ? 1 : 0;
    }
    const bool dry = slot_empty_[1] && slot_empty_[2];
    const int best_gun = !slot_empty_[2] ? 2 : !slot_empty_[1] ? 1 : 0;
    // The knife for one zombie at arm's length (or when the guns are dry), a gun for the rest.
    int want = slot_;
    if (slot_ == 0) {
        // Losing the knife fight: back to a gun, and no knife for a while.
        const bool losing = v.hp < knife_hp_ - 12 || (target >= 0 && v.big[target]);
        if (losing) knife_banned_until_ = now_ + 30;
        if (!dry && (close > knife_crowd || nearest > 3.5f || losing)) want = best_gun;
    } else if (dry || (nearest < knife_range && around <= knife_crowd && v.hp > 50 && !sparing_ &&
                       !v.big[target] && now_ >= knife_banned_until_)) {
        // A swap leaves the hands empty for a while: only worth it with nobody else about.
        want = 0;
    } else if (slot_empty_[slot_]) {
        want = best_gun;
    }
    if (want != slot_ && want != last_slot_tap_) {
        hold(c_.fire, false);
        firing_ = false;
        tap(c_.slot[want]);
        if (want == 0) knife_hp_ = v.hp;
        last_slot_tap_ = want;
        slot_ = want;
        busy_until_ = now_ + swap_time;
        ++counts_.swaps;
        return;
    }
    if (!v.gun || v.reserve <= 0) return;
    const int full = mag_max_[slot_];
    const bool empty = v.mag == 0;
    const bool low_and_quiet = full > 0 && v.mag * 3 < full && nearest > reload_clear;
    const bool short_and_alone = full > 0 && v.mag < full && nearest > top_up_clear;
    if (empty || low_and_quiet || short_and_alone) {
        hold(c_.fire, false);
        firing_ = false;
        tap(c_.reload, 3);
        reloading_ = true;
        reload_from_ = v.mag;
        busy_until_ = now_ + 5.0f;  // cleared as soon as the magazine label rises
    }
}

// ---- grenades -----------------------------------------------------------------------------

bool Bot::try_grenade(const BotView& v) {
    if (throwing_) {
        hold(c_.fire, false);
        firing_ = false;
        c_.fire_stick->release();
        turn_to(throw_yaw_, throw_pitch_, false);
        if (now_ >= busy_until_) throwing_ = false;
        return true;
    }
    if (v.grenades <= 0 || now_ < next_grenade_ || now_ < busy_until_) return false;
    // A grenade is kept for a crowd (the yard's wanderers, far off, are none of it) unless meat
    // is wanted: the bot has few, and the later days bring the crowds.
    const auto wave = std::count(v.roamer.begin(), v.roamer.end(), false);
    if (!(v.hunger < hunger_fight) && wave < grenade_crowd) return false;
    // A group: 3 or more zombies within 6 m of one of them, that one 12 to 25 m away (the blast
    // hurts the thrower too, and they come on through the fuse).
    int best = -1, best_n = 0;
    float nearest = 1e9f;
    for (const Vec3& z : v.zombies) nearest = std::min(nearest, flat_distance(z, v.eye));
    if (nearest < 8) return false;  // no time to wind up
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        const float d = flat_distance(v.zombies[i], v.eye);
        if (d < 12 || d > 25) continue;
        int n = 0;
        for (const Vec3& o : v.zombies) n += flat_distance(o, v.zombies[i]) <= 6 ? 1 : 0;
        if (n > best_n) best = static_cast<int>(i), best_n = n;
    }
    if (best < 0 || best_n < 3) return false;
    Vec3 centre;
    int n = 0;
    for (const Vec3& o : v.zombies)
        if (flat_distance(o, v.zombies[best]) <= 6) centre += o, ++n;
    centre = centre / static_cast<float>(n);
    // They keep coming through the wind-up and the fuse: meet them nearer.
    const float d = flat_distance(centre, v.eye);
    const float range = std::clamp(d - grenade_lead, 10.0f, 18.0f);
    throw_yaw_ = yaw_of(centre - v.eye);
    blast_at_ = flat(v.eye) + normalized(flat(centre - v.eye)) * range;
    throw_pitch_ = -throw_pitch(range, v.eye.y);
    hold(c_.fire, false);
    firing_ = false;
    tap(c_.genade);
    throwing_ = true;
    last_throw_ = now_;
    busy_until_ = now_ + grenade_hold;
    next_grenade_ = now_ + 5.0f;
    turn_to(throw_yaw_, throw_pitch_, false);
    return true;
}

// ---- aim and fire -------------------------------------------------------------------------

// Turns the view toward yaw / pitch: by the look drag, or by the fire joystick while firing.
void Bot::turn_to(float yaw, float pitch, bool firing) {
    const float s = engine_.prefs().get_float(prefs_keys::sensi);
    const float yaw_err = wrap180(yaw - yaw_of(c_.camera->forward()));
    const float pitch_err = pitch_of(c_.camera->forward()) - pitch;  // > 0: tilt up
    if (!(s > 0)) {
        // The settings seed the sensitivity as the scene starts; give them a moment.
        if (!reported_sensi_ && now_ - bound_at_ > 1) {
            report_error(
                "bot: the look sensitivity (preference \"sensi\") is 0 or was never saved, so "
                "the view cannot turn; save one in the settings or start from a store that has it");
            reported_sensi_ = true;
        }
        return;
    }
    if (firing) {
        c_.look->drag = {};
        c_.look->touched = false;
        const float k = kLookSpeedFire * s;
        c_.fire_stick->set(std::clamp(0.8f * yaw_err / k, -1.0f, 1.0f),
                           std::clamp(0.8f * pitch_err / k, -1.0f, 1.0f));
        return;
    }
    c_.fire_stick->release();
    const float turn_yaw = std::clamp(0.8f * yaw_err, -kTurnPerFrame, kTurnPerFrame);
    const float turn_pitch = std::clamp(0.8f * pitch_err, -kTurnPerFrame, kTurnPerFrame);
    const Vec2 drag{std::clamp(turn_yaw * 5 / s, -kMaxSwipe, kMaxSwipe),
                    std::clamp(turn_pitch * 5 / s, -kMaxSwipe, kMaxSwipe)};
    c_.look->drag = drag;
    c_.look->touched = drag.x != 0 || drag.y != 0;
}

void Bot::aim_and_fire(const BotView& v, int target) {
    if (target < 0) {
        hold(c_.fire, false);
        firing_ = false;
        turn_to(yaw_of(v.look), 0, false);  // look level, ready
        return;
    }
    const Vec3 aim = v.zombies[target] + Vec3{0, v.big[target] ? 1.4f : kAimHeight, 0};
    const Vec3 to = aim - v.eye;
    const float dist = length(flat(to));
    const float yaw_err = std::fabs(wrap180(yaw_of(to) - yaw_of(v.look)));
    const float pitch_err = std::fabs(pitch_of(to) - pitch_of(v.look));
    const float width = std::max(2.5f, std::atan2(0.3f, std::max(dist, 0.1f)) * kDeg);
    const float tolerance = firing_ ? 2 * width : width;

    // Meat comes from kills, and every kill brings the next day's bigger wave nearer: the bot
    // hunts when hungry and otherwise keeps the zombies at a distance, shooting only the close.
    // A boss is fought off whatever the hunger: it outlasts a walk and bites hard.
    const bool boss = v.big[target];
    const bool hurt = now_ - last_hurt_ < 4;
    bool hunt = !v.rager[target] && (v.hunger < hunger_fight || dist < self_defence || hurt ||
                                     v.armed[target] || (boss && dist < boss_range));
    if (sparing_ && !v.roamer[target] && dist >= self_defence) hunt = false;
    bool want = hunt && now_ >= busy_until_ && yaw_err < tolerance && pitch_err < 8;
    if (v.gun)
        want = want && v.in_sight[target] && v.mag > 0 && dist < gun_range &&
               !barrel_in_line(v, to) && !rager_in_line(v, to) &&
               (at_bullet_step(dist) || (boss && dist < 6));
    else
        want = want && dist < knife_reach;
    // Hunting but between two marks: step in or out to the nearest one (see move).
    step_to_mark_ = 0;
    if (hunt && v.gun && v.mag > 0 && !want && shot_spacing > 0 && dist < gun_range) {
        const float along = dist - muzzle_ahead;
        step_to_mark_ = along - shot_spacing * std::round(along / shot_spacing);
    }
    hold(c_.fire, want);
    firing_ = want;
    if (want) last_fire_ = now_;
    // The knife sweeps across the target so the blade keeps meeting it.
    float yaw = yaw_of(to);
    if (want && !v.gun) yaw += std::sin(now_ * knife_sweep_rate) * knife_sweep;
    turn_to(yaw, pitch_of(to), want);
}

// A bullet covers shot_spacing metres between two of the physics' looks at it, so it only meets
// a zombie that stands near one of those marks; a zombie in between is flown through.
bool Bot::at_bullet_step(float dist) const {
    if (!(shot_spacing > 0)) return true;
    const float along = dist - muzzle_ahead;
    if (along < shot_spacing - step_window) return true;  // close enough to meet it anyway
    const float phase = along - shot_spacing * std::round(along / shot_spacing);
    return std::fabs(phase) < step_window;
}

// A shot that may go on into a barrel near the player would blow it up on top of them.
bool Bot::barrel_in_line(const BotView& v, Vec3 to) const {
    const Vec3 dir = normalized(flat(to));
    for (const Vec3& b : v.barrels) {
        const Vec3 rel = flat(b - v.eye);
        const float along = dot(rel, dir);
        if (along < 0 || length(rel) > 8) continue;
        const float off = length(rel - dir * along);
        if (off < 1.5f) return true;
    }
    return false;
}

// A stray bullet would enrage it: no shot passes near one.
bool Bot::rager_in_line(const BotView& v, Vec3 to) const {
    const Vec3 dir = normalized(flat(to));
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        if (!v.rager[i]) continue;
        const Vec3 rel = flat(v.zombies[i] - v.eye);
        const float along = dot(rel, dir);
        if (along < 0) continue;
        if (length(rel - dir * along) < 2.0f) return true;
    }
    return false;
}

void Bot::report(nlohmann::json& out) const {
    out["shots"] = counts_.shots;
    out["reloads"] = counts_.reloads;
    out["swaps"] = counts_.swaps;
    out["grenades"] = counts_.grenades;
}

}  // namespace zd
