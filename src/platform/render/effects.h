// Effects the frontend draws as camera-facing sprites: flashes, fireballs, smoke, sparks, dust,
// blood, debris and tracers. Content puts one or more on an effect object; the object's own
// lifetime stays as the game gives it, the effect only says how it looks while it lives.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

enum class ParticleKind { Flash, Fireball, Smoke, Sparks, Dust, Blood, Debris, Tracer };

class ParticleEffect : public Component {
  public:
    ParticleKind kind = ParticleKind::Flash;
    float size = 0.3f;  // metres across one sprite at its largest
    Color color{1, 0.8f, 0.5f, 1};
    int count = 1;         // sprites in the burst
    float seconds = 0.5f;  // how long the sprites show from the object's appearance
    float speed = 2;       // metres per second the burst flies apart (rise, for smoke)
    // Shakes the view of a camera closer than this many metres when the effect appears (0: none).
    float shake = 0;

    // The frontend's own state: seconds shown so far and the frame it was last drawn, so an
    // object that comes back from a pool starts its effect over.
    float age = 0;
    unsigned seen = 0;
    unsigned seed = 0;
    // Debris: the height each chunk comes to rest on, found once when the effect appears.
    std::vector<float> floors;
};

}  // namespace zd

namespace zd {

// Display only, for arrivals the game makes at once (the supply case): the object, with its
// children, is drawn flying along its forward axis at `height` metres over its place, slowing as
// it passes over at `arrive` seconds, and is no longer drawn after `seconds`. The object itself
// stays where the game put it.
class FlyOver : public Component {
  public:
    float seconds = 9;
    float arrive = 3.5f;
    float height = 14;
    float distance = 90;  // how far off it is drawn at the start and the end
    float age = 0;        // the frontend's own, as for ParticleEffect
    unsigned seen = 0;
};

// Display only: the object, with its children, is not drawn for `delay` seconds after it appears,
// then is drawn falling from `height` metres onto its place over `fall` seconds.
class DropIn : public Component {
  public:
    float delay = 3.5f;
    float height = 12;
    float fall = 1.2f;
    float age = 0;
    unsigned seen = 0;
};

}  // namespace zd
