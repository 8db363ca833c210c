// Display only: the object's mesh is drawn as moving water (waves, the night sky and the moon
// mirrored in it, foam along the shore) instead of its flat shape. The mesh's material gives the
// deep water's colour; its top face is the surface. Physics and the game never see the waves.
#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

class Water : public Component {
  public:
    // Where the water meets the land: a ring `shore_radius` metres round the object's place
    // (0: open water everywhere). Foam breaks on it, and the water is lighter for `shallows`
    // metres out from it.
    float shore_radius = 0;
    float shallows = 6;
    Color shallow_color{0.1f, 0.45f, 0.45f, 1};
    float waves = 0.15f;  // metres from trough to crest of the swell
};

}  // namespace zd
