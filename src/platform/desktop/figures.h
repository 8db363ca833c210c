// Articulated low-poly figures: zombies, bosses, police and the player's first-person arms, posed
// procedurally from their animation controller's parameters and drawn as boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/math.h"
#include "platform/render/mat4.h"

namespace zd::gfx {

// Joint angles in degrees and root offsets in metres; every pose blends field by field.
struct Pose {
    float root_y = 0, root_side = 0, root_forward = 0;
    float root_pitch = 0, root_roll = 0;  // the whole body tipping about the feet
    float spine = 0, head_pitch = 0, head_yaw = 0;
    float arm_pitch[2] = {0, 0}, arm_roll[2] = {8, 8}, elbow[2] = {10, 10};
    float leg_pitch[2] = {0, 0}, knee[2] = {0, 0};
};
Pose blend(const Pose& a, const Pose& b, float t);

// What a figure remembers between frames.
struct FigureState {
    Pose pose;
    float phase = 0;     // walk / run cycle, in cycles
    float dead_for = 0;  // seconds since the death pose began
    bool initialised = false;
};

// The pose the controller's parameters ask for now. `rig` picks the motion set.
Pose target_pose(const std::string& rig, const AnimationController* anim, const FigureState& s);

// Advances the state by dt seconds of scaled time: cycles, the death timer and a ~0.2 s blend
// toward the target pose.
void advance_figure(FigureState& s, const std::string& rig, const AnimationController* anim,
                    float dt);

struct FigurePart {
    enum Shape { Box, Sphere } shape = Box;
    Mat4 local;  // in the figure's space: feet at the origin, facing +z
    Color color;
    float emissive = 0;
};

// The parts of a standing figure of `height` metres in `pose`. `mesh` picks the build ("zombie",
// "police", "piggy", "gorilla", "foxy"...).
std::vector<FigurePart> build_figure(const std::string& mesh, float height, Color color,
                                     const Pose& pose);
// The first-person arms (rig "player_arms"), in the arms object's space.
std::vector<FigurePart> build_arms(const AnimationController* anim, const FigureState& s,
                                   Color color);

// A box from a to b of the given thickness (its local y runs along the segment).
Mat4 segment_matrix(Vec3 a, Vec3 b, float width, float depth);

}  // namespace zd::gfx
