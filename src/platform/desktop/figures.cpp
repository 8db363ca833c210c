#include "platform/desktop/figures.h"

#include <algorithm>
#include <cmath>

namespace zd::gfx {

namespace {

constexpr float kPi = 3.14159265f;

bool flag(const AnimationController* a, const char* n) {
    return a && a->get_bool(n);
}
int number(const AnimationController* a, const char* n) {
    return a ? a->get_int(n) : 0;
}
float since(const AnimationController* a, const char* n) {
    return a ? a->since_trigger(n) : 1e9f;
}
// A smooth bump from 0 up to 1 and back over `len` seconds after a trigger.
float hump(float t, float len) {
    return t >= 0 && t < len ? std::sin(kPi * t / len) : 0.0f;
}
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
bool is_humanoid_dead(const AnimationController* a) {
    return flag(a, "isdie") || flag(a, "isdead");
}

Vec3 rot_x(Vec3 v, float deg) {
    return Quat::axis_angle({1, 0, 0}, deg) * v;
}
Vec3 rot_z(Vec3 v, float deg) {
    return Quat::axis_angle({0, 0, 1}, deg) * v;
}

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
        const float f = smooth(s.dead_for / 0.8f);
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
        p.root_y = 0.07f * f;
        p.spine *= 1 - f, p.head_pitch = 10 * f;
        for (int i = 0; i < 2; ++i)
            p.arm_pitch[i] = 30 + 40 * (1 - f), p.arm_roll[i] = 35 * f, p.elbow[i] = 20,
            p.leg_pitch[i] = 8 * f * (i ? 1 : -1), p.knee[i] = 10 * f;
        return p;
    }
    const bool run = flag(a, "isrun");
    const bool walk = flag(a, "iswalk") || flag(a, "ismove");
    if (run || walk) {
        const float swing = run ? 42 : 24;
        for (int i = 0; i < 2; ++i) {
            float sgn = i ? -1.0f : 1.0f;
            p.leg_pitch[i] = sgn * swing * std::sin(cyc);
            p.knee[i] = 8 + (run ? 70 : 30) * std::max(0.0f, std::sin(cyc + sgn * 1.6f));
        }
        p.root_y = -(run ? 0.025f : 0.012f) * std::fabs(std::sin(cyc));
        const int variant = police ? 0 : std::clamp(number(a, "run_numb"), 0, 2);
        if (run && variant == 0) {
            p.spine = 15;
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
    if (float w = hump(since(a, "isjump"), 0.7f); w > 0)
        for (int i = 0; i < 2; ++i) p.leg_pitch[i] = 40 * w, p.knee[i] = 70 * w;
    return p;
}

}  // namespace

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

void advance_figure(FigureState& s, const std::string& rig, const AnimationController* a,
                    float dt) {
    float rate = 0.35f;
    if (flag(a, "isrun"))
        rate = 2.4f;
    else if (flag(a, "iswalk") || flag(a, "ismove") || flag(a, "isforward") ||
             flag(a, "isbackward") || flag(a, "ismoveleft") || flag(a, "ismoveright"))
        rate = 1.5f;
    s.phase = std::fmod(s.phase + rate * dt, 1000.0f);
    s.dead_for = is_humanoid_dead(a) ? s.dead_for + dt : 0;
    Pose target = target_pose(rig, a, s);
    if (!s.initialised) {
        s.pose = target, s.initialised = true;
        return;
    }
    // Settles within about 0.2 s; death falls are paced by dead_for instead.
    s.pose = blend(s.pose, target, 1 - std::exp(-dt / 0.06f));
}

Mat4 segment_matrix(Vec3 a, Vec3 b, float width, float depth) {
    Vec3 y = b - a;
    float len = length(y);
    y = len > 1e-5f ? y / len : Vec3{0, 1, 0};
    Vec3 hint = std::fabs(y.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Vec3 x = normalized(cross(y, hint));
    Vec3 z = cross(x, y);
    Vec3 mid = (a + b) * 0.5f;
    Mat4 m;
    const Vec3 cols[3] = {x * width, y * len, z * depth};
    for (int c = 0; c < 3; ++c)
        m.at(0, c) = cols[c].x, m.at(1, c) = cols[c].y, m.at(2, c) = cols[c].z;
    m.at(0, 3) = mid.x, m.at(1, 3) = mid.y, m.at(2, 3) = mid.z;
    return m;
}

namespace {

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

struct Build {
    std::vector<FigurePart> parts;
    Mat4 root;
    void box(const Mat4& local, Color c, float emissive = 0) {
        parts.push_back({FigurePart::Box, root * local, c, emissive});
    }
    void limb(Vec3 a, Vec3 b, float w, Color c) { box(segment_matrix(a, b, w, w), c); }
};

}  // namespace

std::vector<FigurePart> build_figure(const std::string& mesh, float height, Color color,
                                     const Pose& p) {
    const float H = height;
    float bulk = 1, arm_w = 1;
    if (mesh == "gorilla") bulk = 1.45f, arm_w = 1.8f;
    if (mesh == "piggy") bulk = 1.6f;
    const bool zombie_like = mesh != "police";

    Build b;
    b.root = pose_matrix(
        {p.root_side * H, p.root_y * H, p.root_forward * H},
        Quat::axis_angle({0, 0, 1}, p.root_roll) * Quat::axis_angle({1, 0, 0}, p.root_pitch));
    const float thigh = 0.25f * H, shin = 0.24f * H, torso = 0.3f * H, head = 0.13f * H;
    const float upper = 0.19f * H, fore = 0.19f * H;
    const Vec3 pelvis{0, thigh + shin + 0.02f * H, 0};
    const Vec3 up = rot_x({0, 1, 0}, p.spine);
    const Vec3 neck = pelvis + up * torso;
    const Vec3 side{1, 0, 0};
    const Color skin = shade(color, 1.15f), cloth = shade(color, 0.8f), legs = shade(color, 0.55f);

    // Torso and head.
    b.box(segment_matrix(pelvis, neck, 0.3f * H * bulk, 0.17f * H * bulk), cloth);
    const Vec3 head_dir = rot_x(up, p.head_pitch);
    const Vec3 head_c = neck + head_dir * (0.02f * H + head * 0.5f);
    b.box(segment_matrix(head_c - head_dir * (head * 0.5f), head_c + head_dir * (head * 0.5f),
                         0.11f * H, 0.12f * H),
          skin);
    const Vec3 face = rot_x({0, 0, 1}, p.spine + p.head_pitch);
    if (zombie_like) {
        // Glowing eyes, visible through the fog.
        for (int s = -1; s <= 1; s += 2) {
            Vec3 e = head_c + face * (0.062f * H) + side * (0.026f * H * s) + head_dir * 0.01f * H;
            b.box(segment_matrix(e - head_dir * 0.008f * H, e + head_dir * 0.008f * H, 0.02f * H,
                                 0.01f * H),
                  {1.0f, 0.25f, 0.1f, 1}, 1);
        }
    } else {
        // A peaked cap.
        Vec3 c = head_c + head_dir * (head * 0.45f);
        b.box(segment_matrix(c, c + head_dir * 0.03f * H, 0.12f * H, 0.13f * H),
              {0.08f, 0.1f, 0.2f, 1});
    }
    if (mesh == "foxy")
        for (int s = -1; s <= 1; s += 2) {
            Vec3 e = head_c + head_dir * (head * 0.5f) + side * (0.04f * H * s);
            b.limb(e, e + head_dir * 0.07f * H + side * 0.02f * H * s, 0.03f * H, skin);
        }

    // Arms from the shoulders, legs from the hips; index 0 is the left side.
    for (int i = 0; i < 2; ++i) {
        const float s = i ? 1.0f : -1.0f;
        Vec3 shoulder = neck - up * (0.03f * H) + side * (0.18f * H * bulk * s);
        Vec3 dir = rot_x(rot_z({0, -1, 0}, s * p.arm_roll[i]), -p.arm_pitch[i]);
        dir = rot_x(dir, p.spine);
        Vec3 elbow = shoulder + dir * upper;
        Vec3 fdir = rot_x(dir, -p.elbow[i]);
        Vec3 hand = elbow + fdir * fore;
        b.limb(shoulder, elbow, 0.075f * H * arm_w, cloth);
        b.limb(elbow, hand, 0.065f * H * arm_w, skin);
        if (!zombie_like && i == 1)  // the police pistol
            b.limb(hand, hand + fdir * 0.1f * H, 0.03f * H, {0.05f, 0.05f, 0.06f, 1});

        Vec3 hip = pelvis + side * (0.08f * H * bulk * s);
        Vec3 tdir = rot_x({0, -1, 0}, -p.leg_pitch[i]);
        Vec3 knee = hip + tdir * thigh;
        Vec3 sdir = rot_x(tdir, p.knee[i]);
        Vec3 foot = knee + sdir * shin;
        b.limb(hip, knee, 0.11f * H * std::min(bulk, 1.3f), legs);
        b.limb(knee, foot, 0.09f * H, legs);
    }
    return std::move(b.parts);
}

std::vector<FigurePart> build_arms(const AnimationController* a, const FigureState& s,
                                   Color color) {
    // Hands and shoulders in the arms object's space (x right, y up, z ahead of the view).
    // The right hand holds the weapon where the loadout puts it (about 0.16, -0.2, 0.3); the left
    // one supports it further out.
    Vec3 hand[2] = {{0.05f, -0.21f, 0.46f}, {0.16f, -0.22f, 0.3f}};
    const Vec3 elbow[2] = {{-0.13f, -0.4f, 0.3f}, {0.3f, -0.42f, 0.17f}};
    const float cyc = 2 * kPi * s.phase;
    const bool run = flag(a, "isrun");
    const bool move = flag(a, "isforward") || flag(a, "isbackward") || flag(a, "ismoveleft") ||
                      flag(a, "ismoveright") || flag(a, "ismove");
    float bob = run ? 0.035f : (move ? 0.012f : 0.004f);
    if (run) hand[0] = {0.02f, -0.3f, 0.36f}, hand[1] = {0.2f, -0.28f, 0.26f};
    if (flag(a, "isaim"))
        hand[0] = {-0.04f, -0.15f, 0.46f}, hand[1] = {0.02f, -0.15f, 0.3f}, bob *= 0.3f;
    if (flag(a, "isatk3")) {
        float kick = std::fabs(std::sin(cyc * 6));
        if (number(a, "numb_weapon") <= 1)
            hand[1].z += 0.12f * kick, hand[1].x -= 0.05f * kick;  // knife stabs
        else
            hand[0].z -= 0.03f * kick, hand[1].z -= 0.03f * kick;  // recoil
    }
    if (float w = hump(since(a, "isreload"), 1.2f); w > 0)
        hand[0] = lerp(hand[0], {-0.1f, -0.45f, 0.3f}, w), hand[1].y += 0.04f * w;
    if (float w = hump(since(a, "is_throw"), 0.8f); w > 0)
        hand[1] = lerp(hand[1], {0.25f, 0.1f, 0.25f}, w);
    if (flag(a, "isdie")) hand[0].y -= 0.6f, hand[1].y -= 0.6f;
    for (auto& h : hand) h.y += bob * std::sin(cyc * 2), h.x += bob * 0.5f * std::sin(cyc);
    const Vec3 rest[2] = {{0.05f, -0.21f, 0.46f}, {0.16f, -0.22f, 0.3f}};

    Build b;
    const Color skin = shade(color, 1.05f), sleeve{0.2f, 0.22f, 0.17f, 1};
    // Forearms from below the view to the hands; the sleeves end at the elbows.
    for (int i = 0; i < 2; ++i) {
        Vec3 e = elbow[i] + (hand[i] - rest[i]) * 0.5f;
        Vec3 cuff = lerp(e, hand[i], 0.45f);
        b.limb(e - normalized(hand[i] - e) * 0.1f, cuff, 0.05f, sleeve);
        b.limb(cuff, hand[i], 0.036f, skin);
        b.box(segment_matrix(hand[i], hand[i] + normalized(hand[i] - e) * 0.05f, 0.05f, 0.035f),
              skin);
    }
    return std::move(b.parts);
}

}  // namespace zd::gfx
