/*
 * Turns animation parameters into a pose and eases each figure toward it. advance_figure moves the
 * cycle phase and death timer first, because the target pose is computed from both, then blends
 * the stored pose toward that target. The target is built in layers: a stance, then either a death
 * fall that ends the work or locomotion followed by short bumps after triggers. A null controller
 * yields the idle stance.
 */
#include "platform/desktop/figures.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/figure_util.h"

namespace zd::gfx {

using namespace figure;

namespace {

// Later layers read or overwrite what earlier ones left in p, so their order is part of the
// result. A rig other than "police" gets the zombie stance; "boss" also gets the rage move.
Pose humanoid_target(const std::string& rig, const AnimationController* a, const FigureState& s) {
    const bool police = rig == "police";
    const bool boss = rig == "boss";
    const float cyc = 2 * kPi * s.phase;
    Pose p;
    // Standing: zombies hunch and reach, police hold their gun up.
    if (police) {
        p.arm_pitch[0] = 70, p.arm_roll[0] = -20, p.elbow[0] = 30;
        p.arm_pitch[1] = 80, p.arm_roll[1] = 0, p.elbow[1] = 10;
    } else {
        p.spine = 14 + 2 * std::sin(cyc);
        p.head_pitch = -10;
        for (int i = 0; i < 2; ++i)
            p.arm_pitch[i] = 62 + 4 * std::sin(cyc + i), p.elbow[i] = 18, p.arm_roll[i] = 4;
    }
    if (is_humanoid_dead(a)) {
        // The fall takes 0.8 s and then holds, since smooth() clamps: at 0.4 s f is 0.5 and a
        // forward fall has reached 43 degrees.
        const float f = smooth(s.dead_for / 0.8f);
        // Out-of-range values clamp to the nearest variant. The four fall forward, backward, to
        // the left (-x) and to the right.
        switch (std::clamp(number(a, "die_numb"), 0, 3)) {
            case 0:
                p.root_pitch = 86 * f;
                break;
            case 1:
                p.root_pitch = -86 * f;
                break;
            case 2:
                p.root_roll = 86 * f;
                break;
            default:
                p.root_roll = -86 * f;
                break;
        }
        // Raises the lying body so that its thickness does not sink into the ground.
        p.root_y = 0.07f * f;
        p.spine *= 1 - f, p.head_pitch = 10 * f;
        for (int i = 0; i < 2; ++i)
            p.arm_pitch[i] = 30 + 40 * (1 - f), p.arm_roll[i] = 35 * f, p.elbow[i] = 20,
            p.leg_pitch[i] = 8 * f * (i ? 1 : -1), p.knee[i] = 10 * f;
        // Leaving here keeps strides, bites and dodges from moving a corpse.
        return p;
    }
    const bool run = flag(a, "isrun");
    const bool walk = flag(a, "iswalk") || flag(a, "ismove");
    if (run || walk) {
        const float swing = run ? 42 : 24;
        for (int i = 0; i < 2; ++i) {
            float sgn = i ? -1.0f : 1.0f;
            p.leg_pitch[i] = sgn * swing * std::sin(cyc);
            // The 1.6 radian offset is about a quarter cycle, so each knee bends most midway
            // through its leg's forward swing, lifting the foot. The bend peaks at 78 degrees
            // running and 38 walking.
            p.knee[i] = 8 + (run ? 70 : 30) * std::max(0.0f, std::sin(cyc + sgn * 1.6f));
        }
        // The body sinks twice per cycle, lowest when the legs are furthest apart.
        p.root_y = -(run ? 0.025f : 0.012f) * std::fabs(std::sin(cyc));
        const int variant = police ? 0 : std::clamp(number(a, "run_numb"), 0, 2);
        if (run && variant == 0) {
            p.spine = 15;
            // Police keep the gun stance while running.
            if (!police)
                for (int i = 0; i < 2; ++i)
                    p.arm_pitch[i] = 20 + (i ? -1 : 1) * 40 * std::sin(cyc), p.elbow[i] = 85;
        } else if (run && variant == 1) {
            p.spine = 26, p.head_pitch = -20;
            for (int i = 0; i < 2; ++i) p.arm_pitch[i] = 85 + 10 * std::sin(cyc + i * kPi);
        } else if (run) {
            p.spine = 38, p.head_pitch = -30;
            for (int i = 0; i < 2; ++i)
                p.arm_pitch[i] = -30 + 15 * std::sin(cyc + i * kPi), p.elbow[i] = 20,
                p.arm_roll[i] = 12;
        } else if (!police) {
            // Added to the idle reach, whereas the running variants replace it.
            for (int i = 0; i < 2; ++i) p.arm_pitch[i] += 8 * std::sin(cyc + i * kPi);
        }
    }
    // Bites: four variants chosen by "numb".
    if (float w = hump(since(a, "isatk"), 0.6f); w > 0) {
        Pose b = p;
        switch (std::clamp(number(a, "numb"), 0, 3)) {
            case 0:
                b.spine += 25, b.root_forward = 0.12f;
                b.arm_pitch[0] = b.arm_pitch[1] = 100, b.elbow[0] = b.elbow[1] = 5;
                break;
            case 1:
                b.arm_pitch[0] = 115, b.arm_roll[0] = -35, b.spine += 15;
                break;
            case 2:
                b.arm_pitch[1] = 115, b.arm_roll[1] = -35, b.spine += 15;
                break;
            default:
                b.spine += 35, b.head_pitch += 25;
                b.arm_pitch[0] = b.arm_pitch[1] = 90;
                break;
        }
        p = blend(p, b, w);
    }
    // The roll leans the body into the dodge. Overlapping left and right dodges add up.
    if (float w = hump(since(a, "isdogeright"), 0.5f); w > 0)
        p.root_side += 0.3f * w, p.root_roll -= 12 * w;
    if (float w = hump(since(a, "isdogeleft"), 0.5f); w > 0)
        p.root_side -= 0.3f * w, p.root_roll += 12 * w;
    if (float w = hump(since(a, "is_get_stun"), 0.6f); w > 0)
        p.spine -= 18 * w, p.head_pitch -= 20 * w;
    if (boss)
        if (float w = hump(since(a, "is_rage"), 1.5f); w > 0) {
            Pose r = p;
            r.spine = -15, r.head_pitch = -30;
            r.arm_pitch[0] = r.arm_pitch[1] = 160, r.arm_roll[0] = r.arm_roll[1] = 30;
            p = blend(p, r, w);
        }
    // Replaces the stride's leg angles rather than adding to them, tucking both legs together.
    if (float w = hump(since(a, "isjump"), 0.7f); w > 0)
        for (int i = 0; i < 2; ++i) p.leg_pitch[i] = 40 * w, p.knee[i] = 70 * w;
    return p;
}

}  // namespace

// Plain linear mixing: t = 0 gives a, t = 1 gives b, and t is not clamped. A field added to Pose
// must be mixed here too, or it falls back to its default after each blend.
Pose blend(const Pose& a, const Pose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    Pose r;
    r.root_y = mix(a.root_y, b.root_y), r.root_side = mix(a.root_side, b.root_side);
    r.root_forward = mix(a.root_forward, b.root_forward);
    r.root_pitch = mix(a.root_pitch, b.root_pitch), r.root_roll = mix(a.root_roll, b.root_roll);
    r.spine = mix(a.spine, b.spine), r.head_pitch = mix(a.head_pitch, b.head_pitch);
    r.head_yaw = mix(a.head_yaw, b.head_yaw);
    for (int i = 0; i < 2; ++i) {
        r.arm_pitch[i] = mix(a.arm_pitch[i], b.arm_pitch[i]);
        r.arm_roll[i] = mix(a.arm_roll[i], b.arm_roll[i]);
        r.elbow[i] = mix(a.elbow[i], b.elbow[i]);
        r.leg_pitch[i] = mix(a.leg_pitch[i], b.leg_pitch[i]);
        r.knee[i] = mix(a.knee[i], b.knee[i]);
    }
    return r;
}

Pose target_pose(const std::string& rig, const AnimationController* anim, const FigureState& s) {
    return humanoid_target(rig, anim, s);
}

// The exponential step makes easing independent of frame rate: a dt of 0.06 covers about 63% of
// the remaining gap, whether taken in one step or several.
void advance_figure(FigureState& s, const std::string& rig, const AnimationController* a,
                    float dt) {
    float rate = 0.35f;
    if (flag(a, "isrun"))
        rate = 2.4f;
    else if (flag(a, "iswalk") || flag(a, "ismove") || flag(a, "isforward") ||
             flag(a, "isbackward") || flag(a, "ismoveleft") || flag(a, "ismoveright"))
        rate = 1.5f;
    // Wrapping at a whole number of cycles keeps the sines continuous while preserving float
    // precision.
    s.phase = std::fmod(s.phase + rate * dt, 1000.0f);
    // Resetting while alive lets a revived figure play its next fall from the start.
    s.dead_for = is_humanoid_dead(a) ? s.dead_for + dt : 0;
    Pose target = target_pose(rig, a, s);
    // The first call snaps to the target, so a new figure does not ease in from the default pose.
    if (!s.initialised) {
        s.pose = target, s.initialised = true;
        return;
    }
    // Settles within about 0.2 s; death falls are paced by dead_for instead.
    s.pose = blend(s.pose, target, 1 - std::exp(-dt / 0.06f));
}

}  // namespace zd::gfx
