// The bot's feet: backing off, strafing, running for it, keeping clear of walls, barrels,
// crates and live grenades, stepping to a clear shot, and fetching supplies.
#include <algorithm>
#include <cmath>

#include "bot/bot.h"
#include "bot/bot_geometry.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace zd {

using namespace bot_geometry;

void Bot::move(const BotView& v, int target) {
    const Vec3 pos = flat(v.eye);
    Vec3 want;
    float nearest = 1e9f;
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        const Vec3 z = v.zombies[i];
        const float d = flat_distance(z, pos);
        nearest = std::min(nearest, d);
        // A boss is slower than a walk but hits hard: give it a wide berth.
        const float keep = v.big[i] ? boss_distance : v.armed[i] ? police_distance : keep_distance;
        const float weight = v.big[i] ? 3.0f : 2.0f;
        if (d < keep && d > 0.01f) want += normalized(pos - flat(z)) * ((keep - d) / keep * weight);
    }
    // With the knife in hand, one zombie is met at arm's length rather than kept away.
    int close = 0;
    for (const Vec3& z : v.zombies) close += flat_distance(z, pos) < 4 ? 1 : 0;
    const bool dry = slot_empty_[1] && slot_empty_[2];
    // Both guns dry with a case lying about: the case comes first, the knife fight can wait.
    const bool to_case = dry && !v.cases.empty();
    const bool knifing = !v.gun && target >= 0 && !v.big[target] && (dry || close <= knife_crowd) &&
                         now_ >= busy_until_ && !to_case;
    if (knifing) {
        const Vec3 to = flat(v.zombies[target]) - pos;
        const float d = length(to);
        want = d > 1.0f ? normalized(to) * std::min(1.0f, d - 0.9f) : normalized(to) * -0.3f;
    }
    // A supply case holds a fresh gun with full magazines: fetched whenever no zombie is at hand.
    bool fetching = false;
    // A case's gun takes the place of one of the two (the case decides which), so it is worth
    // the walk only once they run low; a gun never seen in hand is taken for a full one.
    const int rounds = rounds_left();
    int around = 0;
    for (const Vec3& z : v.zombies) around += flat_distance(z, pos) < 10 ? 1 : 0;
    const bool clear = nearest > 6 || (rounds < case_low && around < 4) || dry;
    if (!knifing && clear && rounds < case_rounds) {
        float best = 1e9f;
        Vec3 at;
        for (const Vec3& c : v.cases) {
            const float d = flat_distance(c, pos);
            if (d < best) best = d, at = c;
        }
        if (best < 1e9f) {
            want += normalized(flat(at) - pos) * (dry ? 3.0f : 1.5f);
            fetching = true;
            case_at_ = at;
        }
    }
    // The case at the bot's feet is gone: its gun is in hand now, whether the bot came for it or
    // ran into it.
    if (case_close_) {
        bool still = false;
        for (const Vec3& c : v.cases) still = still || flat_distance(c, case_at_) < 0.5f;
        if (!still) new_gun_at_ = now_ + 0.3f;
    }
    case_close_ = false;
    for (const Vec3& c : v.cases) {
        if (flat_distance(c, pos) >= 3) continue;
        case_close_ = true;
        case_at_ = c;
    }
    // A live grenade on the ground is run from, whoever threw it.
    bool grenade_near = false;
    for (const Vec3& g : v.live_grenades) {
        const float d = flat_distance(g, pos);
        if (d < 8 && d > 0.01f) {
            want += normalized(pos - flat(g)) * ((8 - d) / 8 * 6);
            grenade_near = true;
        }
    }
    // A zombie that cannot be seen and keeps its distance (caught on something) is no threat
    // that should keep the bot from its business.
    float nearest_threat = 1e9f;
    for (size_t i = 0; i < v.zombies.size(); ++i) {
        const float d = flat_distance(v.zombies[i], pos);
        if (v.in_sight[i] || d < 6) nearest_threat = std::min(nearest_threat, d);
    }
    const bool threatened = (nearest_threat < keep_distance && !knifing) || grenade_near;
    for (const Vec3& b : v.barrels) {
        if (fetching) break;  // a case may lie by a barrel; the bot does not shoot on the way
        const float d = flat_distance(b, pos);
        if (d < 9 && d > 0.01f) want += normalized(pos - flat(b)) * ((9 - d) / 9 * 3);
    }
    for (const Vec3& o : v.obstacles) {
        const float d = flat_distance(o, pos);
        if (d < 3.5f && d > 0.01f) want += normalized(pos - flat(o)) * ((3.5f - d) / 3.5f * 3);
    }
    // A case not wanted yet is walked round: its gun would take the place of a stocked one.
    for (const Vec3& c : v.cases) {
        const float d = flat_distance(c, pos);
        if (!fetching && d < 3.5f && d > 0.01f)
            want += normalized(pos - flat(c)) * ((3.5f - d) / 3.5f * 3);
    }
    // Away from where the grenade will go off.
    if (now_ - last_throw_ < 4.5f) {
        const float d = flat_distance(blast_at_, pos);
        if (d < 9 && d > 0.01f) want += normalized(pos - blast_at_) * ((9 - d) / 9 * 3);
    }
    // Keep off the walls and out of the corners; the push grows fast near a wall, where a crowd
    // pins the bot.
    auto wall_push = [this](float p) {
        const float over = std::fabs(p) - wall_margin;
        if (over <= 0) return 0.0f;
        const float push = over / 2 + (over > 6 ? (over - 6) * 2 : 0.0f);
        return p > 0 ? -push : push;
    };
    want.x += wall_push(pos.x);
    want.z += wall_push(pos.z);
    Vec3 supply;
    const bool hungry = v.hunger < hunger_fight && !sparing_;
    const float target_d = target >= 0 ? flat_distance(v.zombies[target], pos) : 0;
    if (fetching) {
    } else if (!threatened && hungry && target >= 0 && (target_d > 20 || !v.in_sight[target])) {
        // Hungry and the zombies keep away: go and meet one.
        want += normalized(flat(v.zombies[target]) - pos);
    } else if (!threatened && forage(v, supply)) {
        want += normalized(flat(supply) - pos);
    } else if (!threatened && length(pos) > 12) {
        want += normalized(-pos) * 0.5f;
    }

    // Strafe across the nearest zombie's line, changing side now and then or when stuck.
    const float moved = flat_distance(pos, last_pos_);
    last_pos_ = pos;
    if (length(want) > 0.2f && moved < 0.01f)
        stuck_time_ += engine_.clock.unscaled_delta_time();
    else
        stuck_time_ = 0;
    if (stuck_time_ > 0.4f) tap(c_.jump);  // caught on something: hop free
    if (now_ >= next_strafe_flip_ || stuck_time_ > 0.4f) {
        strafe_sign_ = -strafe_sign_;
        next_strafe_flip_ = now_ + 2.5f;
        stuck_time_ = 0;
    }
    if (threatened && target >= 0) {
        const Vec3 to = normalized(flat(v.zombies[target] - pos));
        want += Vec3{to.z, 0, -to.x} * (0.6f * strafe_sign_);
    }
    if (target >= 0 && !v.in_sight[target] && nearest > 4) {
        // Something in the way: step sideways for a clear line.
        const Vec3 to = normalized(flat(v.zombies[target] - pos));
        want += Vec3{to.z, 0, -to.x} * (0.8f * strafe_sign_);
    }
    if (target >= 0 && std::fabs(step_to_mark_) > step_window) {
        const Vec3 to = normalized(flat(v.zombies[target] - pos));
        want += to * (step_to_mark_ > 0 ? 0.6f : -0.6f);
    }

    // Very close: run for it while stamina lasts, looking where the feet go.
    int swarm = 0;
    for (size_t i = 0; i < v.zombies.size(); ++i)
        swarm +=
            flat_distance(v.zombies[i], pos) < (v.big[i] ? 5.0f : 3.5f) ? (v.big[i] ? 3 : 1) : 0;
    if (!escaping_ && !knifing && (nearest < 1.8f || swarm >= 3) && v.stamina > 0.35f &&
        now_ >= busy_until_) {
        escaping_ = true;
        escape_until_ = now_ + 1.4f;
    }
    if (escaping_ && (now_ >= escape_until_ || v.stamina < 0.1f || nearest > 6)) {
        escaping_ = false;
        hold(c_.run, false);
    }
    if (escaping_) {
        hold(c_.fire, false);
        firing_ = false;
        const Vec3 away = length(want) > 0.01f ? want : v.look * -1.0f;
        turn_to(yaw_of(away), 0, false);
        const float off = std::fabs(wrap180(yaw_of(away) - yaw_of(v.look)));
        hold(c_.run, off < 45);
        c_.move->set(0, 1);
        return;
    }

    if (length(want) < 0.15f) {
        c_.move->release();
        return;
    }
    // In flight the feet go at full speed; otherwise as far as the wish goes.
    want = threatened || length(want) > 1 ? normalized(want) : want;
    const Vec3 fwd = normalized(flat(v.look));
    const Vec3 right{fwd.z, 0, -fwd.x};
    c_.move->set(dot(want, right), dot(want, fwd));
}

// Supplies are fetched while no zombie is near: a medical box when hurt, ammunition for the
// gun in hand when its reserve has room, grenades when short of them.
// Rounds left in both guns, as last seen in hand; a gun never seen is taken for a full one.
int Bot::rounds_left() const {
    constexpr int kFullLoad = 120;
    int rounds = 0;
    for (int slot : {1, 2}) rounds += rounds_[slot] < 0 ? kFullLoad : rounds_[slot];
    return rounds;
}

bool Bot::forage(const BotView& v, Vec3& at) const {
    float nearest = 1e9f;
    for (const Vec3& z : v.zombies) nearest = std::min(nearest, flat_distance(z, v.eye));
    if (nearest < 10) return false;
    float best = 1e9f;
    auto consider = [&](const std::vector<Vec3>& boxes, bool needed) {
        if (!needed) return;
        for (const Vec3& b : boxes) {
            const float d = flat_distance(b, v.eye);
            if (d < best && d < nearest) best = d, at = b;
        }
    };
    consider(v.medkits, v.hp < 75);
    consider(v.ammo_boxes, v.gun && v.reserve < 60);
    consider(v.grenade_boxes, v.grenades < 2);
    return best < 1e9f;
}

}  // namespace zd
