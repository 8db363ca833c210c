// Steps shared by the three explosion behaviours.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/math.h"

namespace zd {

class SceneObject;

// A random clip of `clips` once on `au` (or, without one, on the explosion's own source).
void play_explosion_sound(SceneObject& self, AudioSource* au, const std::vector<AudioClip>& clips);
// Pushes every body with a collider within `radius` of `center` away from it, lifted by 3.
void push_bodies(SceneObject& self, float radius, float power);
// The live window: a fixed 0.2 per frame, not scaled by the frame time. Returns is_exp.
bool count_live_window(float& time_life, bool& is_exp);

}  // namespace zd
