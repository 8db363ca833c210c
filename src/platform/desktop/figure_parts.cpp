// The boxes a posed figure is drawn with.
#include <algorithm>
#include <cmath>

#include "platform/desktop/figure_util.h"
#include "platform/desktop/figures.h"

namespace zd::gfx {

using namespace figure;

// Maps the unit box, which spans -0.5 to 0.5, onto the segment: three columns are the box's axes
// scaled to full size, the last is the midpoint. Row 3 is not written, so a default Mat4 must
// already hold 0, 0, 0, 1 there.
Mat4 segment_matrix(Vec3 a, Vec3 b, float width, float depth) {
    Vec3 y = b - a;
    float len = length(y);
    // Coincident ends have no direction and dividing by their length would give NaN, so such a box
    // stands upright with next to no height.
    y = len > 1e-5f ? y / len : Vec3{0, 1, 0};
    // The cross product needs a hint that is not nearly parallel to y, so segments within about 26
    // degrees of the z axis use x instead. An upright segment gets x = (1,0,0) and z = (0,0,1):
    // width runs sideways, depth front to back.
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

// Parts are laid out as if the body stood upright; box() applies root last, so a fall tips the
// whole figure as one piece. build_arms leaves root at its default.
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
    // Pitch acts before roll. Root offsets are multiplied by H, so a root_y of 0.07 lifts a 1.8
    // tall figure by 0.126.
    b.root = pose_matrix(
        {p.root_side * H, p.root_y * H, p.root_forward * H},
        Quat::axis_angle({0, 0, 1}, p.root_roll) * Quat::axis_angle({1, 0, 0}, p.root_pitch));
    const float thigh = 0.25f * H, shin = 0.24f * H, torso = 0.3f * H, head = 0.13f * H;
    const float upper = 0.19f * H, fore = 0.19f * H;
    const Vec3 pelvis{0, thigh + shin + 0.02f * H, 0};
    // A positive spine angle leans the torso toward +z. The legs hang from the pelvis and do not
    // follow it.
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
            // The head is 0.12 H deep, so its front is 0.06 H from the centre; 0.062 H puts the
            // eyes just proud of it instead of buried inside.
            Vec3 e = head_c + face * (0.062f * H) + side * (0.026f * H * s) + head_dir * 0.01f * H;
            b.box(segment_matrix(e - head_dir * 0.008f * H, e + head_dir * 0.008f * H, 0.02f * H,
                                 0.01f * H),
                  {1.0f, 0.25f, 0.1f, 1}, 1);
        }
    } else {
        // A peaked cap.
        Vec3 c = head_c + head_dir * (head * 0.45f);
        // Slightly wider and deeper than the head and starting just below the crown, so the cap
        // encloses the top without coplanar faces.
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
        // Positive roll swings either arm outward, because s mirrors it, and positive pitch raises
        // it forward: 0 hangs down, 90 points ahead. The spine's lean is added afterwards, so the
        // arms tilt with the torso.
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
        // Knees fold backward, the opposite sign to the elbows. With leg_pitch 40 and knee 70 the
        // shin ends up 30 degrees behind vertical.
        Vec3 sdir = rot_x(tdir, p.knee[i]);
        Vec3 foot = knee + sdir * shin;
        b.limb(hip, knee, 0.11f * H * std::min(bulk, 1.3f), legs);
        b.limb(knee, foot, 0.09f * H, legs);
    }
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(b.parts);
}

// Starts from the rest position and layers states in order: run and aim replace the hands, attacks
// offset them, reload and throw ease them away and back, death drops them. Later steps build on
// earlier ones, so the order matters.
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
        // Peaks twelve times per phase cycle, so its pace follows the rate set in advance_figure.
        float kick = std::fabs(std::sin(cyc * 6));
        if (number(a, "numb_weapon") <= 1)
            hand[1].z += 0.12f * kick, hand[1].x -= 0.05f * kick;  // knife stabs
        else
            hand[0].z -= 0.03f * kick, hand[1].z -= 0.03f * kick;  // recoil
    }
    // At 0.6 s the weight is 1 and the left hand is fully at the lowered position; by 1.2 s it is
    // back.
    if (float w = hump(since(a, "isreload"), 1.2f); w > 0)
        hand[0] = lerp(hand[0], {-0.1f, -0.45f, 0.3f}, w), hand[1].y += 0.04f * w;
    if (float w = hump(since(a, "is_throw"), 0.8f); w > 0)
        hand[1] = lerp(hand[1], {0.25f, 0.1f, 0.25f}, w);
    if (flag(a, "isdie")) hand[0].y -= 0.6f, hand[1].y -= 0.6f;
    // The vertical sway runs at twice the sideways frequency, which traces a figure of eight.
    for (auto& h : hand) h.y += bob * std::sin(cyc * 2), h.x += bob * 0.5f * std::sin(cyc);
    const Vec3 rest[2] = {{0.05f, -0.21f, 0.46f}, {0.16f, -0.22f, 0.3f}};

    Build b;
    const Color skin = shade(color, 1.05f), sleeve{0.2f, 0.22f, 0.17f, 1};
    // Forearms from below the view to the hands; the sleeves end at the elbows.
    for (int i = 0; i < 2; ++i) {
        // Elbows follow half of the hand's shift from rest. Running moves the right hand by (0.04,
        // -0.06, -0.04), so its elbow goes to (0.32, -0.45, 0.15).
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
