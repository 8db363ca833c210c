// Turns the ParticleEffects of live objects into camera-facing sprites for one frame, by each
// effect's age: bursts fly apart, fireballs swell and cool, smoke rises and thins, sparks and
// debris fall. Pure CPU work into a pool that is allocated once, testable without a window.
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/render/effects.h"

namespace zd {
class PhysicsWorld;
struct RayHit;
}  // namespace zd

namespace zd::gfx {

enum class SpriteShape { Disc, Star, Streak, Chunk, Puff };

struct Sprite {
    Vec3 position;
    float size = 0.1f;  // metres across (the streak's thickness)
    Color color;        // alpha: the sprite's opacity (or brightness, when added)
    Vec3 axis;          // a streak's length and direction in the world; unused otherwise
    SpriteShape shape = SpriteShape::Disc;
    float spin = 0;         // turns of the sprite about the view direction
    bool additive = false;  // light added to the scene (flash, fire, sparks) or paint over it
};

// At most this many sprites a frame; further ones are left out.
constexpr size_t kMaxSprites = 4096;

// The frame's sprites. The storage is reserved on first use and kept, so drawing many effects
// never allocates after the first frame.
class SpritePool {
  public:
    void clear();
    // False (and nothing added) when the pool is full.
    bool push(const Sprite& s);
    const std::vector<Sprite>& sprites() const { return sprites_; }
    // How many times the storage has been allocated (1 after the first use).
    int allocations() const { return allocations_; }

  private:
    std::vector<Sprite> sprites_;
    int allocations_ = 0;
};

// Adds the sprites of `effect` (its age and seed set) shown at `origin`, turned by `rotation`;
// `velocity` is the object's own (a tracer's trail). Returns 0..1: how bright the effect still
// is (its light follows it), 0 once its time is over.
float emit_sprites(const ParticleEffect& effect, Vec3 origin, Quat rotation, Vec3 velocity,
                   SpritePool& pool);

// The height of the first still surface (ground, a wall, a prop: nothing that moves) straight
// below `from` within `depth` metres; false when there is none. The rays' hits go into `hits`,
// the caller's list, whose room is kept from one blast to the next.
using GroundProbe = std::function<bool(Vec3 from, float depth, float& height)>;
GroundProbe still_ground(PhysicsWorld& world, std::vector<RayHit>& hits);

// Where each chunk of a debris effect shown at `origin` comes to rest (effect.floors): the ground
// under the spot it falls to, asked once per chunk when the effect appears. Without an answer a
// chunk rests a little below where it was thrown from.
void settle_debris(ParticleEffect& effect, Vec3 origin, const GroundProbe& ground);

// How strongly an effect with a shake radius shakes a view `distance` metres away, 0..1.
float shake_strength(const ParticleEffect& effect, float distance);

}  // namespace zd::gfx
