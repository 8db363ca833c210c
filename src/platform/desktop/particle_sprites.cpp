#include "platform/desktop/particle_sprites.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

namespace zd::gfx {

namespace {

constexpr float kGravity = 9.8f;

// A repeatable number in [0, 1) for particle `i` of an effect, one per `channel`.
float random01(unsigned seed, int i, int channel) {
    // Each input is multiplied by its own odd constant so that neighbouring particles and channels
    // give unrelated values. Unsigned arithmetic wraps, which the mixing relies on.
    unsigned h = seed * 0x9E3779B1u ^ (static_cast<unsigned>(i) * 0x85EBCA77u) ^
                 (static_cast<unsigned>(channel) * 0xC2B2AE3Du);
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    // A float holds 24 bits exactly, so the largest result stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// A direction on the sphere; `up` in 0..1 lifts it towards the sky (1: the upper half only).
Vec3 direction(unsigned seed, int i, float up) {
    const float a = random01(seed, i, 0) * 6.2831853f;
    float y = random01(seed, i, 1) * 2 - 1;
    // Positive heights are unchanged and negative ones are raised: with `up` 0.4, -0.5 becomes
    // -0.3 + 0.2 = -0.1. Channels 0 and 1 are used up here, so callers take theirs from 2 on.
    y = y * (1 - up) + up * std::fabs(y);
    // The radius that keeps the vector at length 1; the max guards the root against rounding below
    // zero.
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

// A thrown bit's starting velocity (sparks, blood, debris).
Vec3 thrown_velocity(const ParticleEffect& e, int i) {
    const Vec3 d = direction(e.seed, i, e.kind == ParticleKind::Debris ? 0.7f : 0.3f);
    return d * (e.speed * (0.35f + 0.65f * random01(e.seed, i, 2)));
}

// Seconds until a bit thrown at `vy` upwards falls `drop` metres below where it started.
float landing_time(float vy, float drop) {
    if (drop <= 0 && vy <= 0) return 0;
    return (vy + std::sqrt(std::max(0.0f, vy * vy + 2 * kGravity * drop))) / kGravity;
}

// Where debris rests when nothing is found under it.
constexpr float kDefaultDrop = 0.4f;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color with_alpha(Color c, float a) {
    c.a = std::clamp(a, 0.0f, 1.0f);
    return c;
}

}  // namespace

void SpritePool::clear() {
    // Runs until the full capacity is reserved; after that, clearing keeps the storage and push()
    // never reallocates.
    if (sprites_.capacity() < kMaxSprites) {
        sprites_.reserve(kMaxSprites);
        ++allocations_;
    }
    sprites_.clear();
}

bool SpritePool::push(const Sprite& s) {
    // Covers a push before the first clear(): the pool is still empty, so clearing loses nothing.
    if (sprites_.capacity() < kMaxSprites) clear();
    if (sprites_.size() >= kMaxSprites) return false;
    sprites_.push_back(s);
    return true;
}

float emit_sprites(const ParticleEffect& e, Vec3 origin, Quat rotation, Vec3 velocity,
                   SpritePool& pool) {
    const float t = e.age;
    if (!(t < e.seconds)) return 0;
    const float k = t / e.seconds;  // 0..1 through its time
    const Vec3 up{0, 1, 0};
    const unsigned seed = e.seed;
    Sprite s;
    switch (e.kind) {
        case ParticleKind::Flash: {
            // A star turned at random per shot, over a hot core, both gone within its time.
            const float fade = 1 - k;
            s.position = origin + rotation * Vec3{0, 0, e.size * 0.15f};
            s.additive = true;
            s.shape = SpriteShape::Star;
            s.size = e.size * (0.8f + 0.4f * random01(seed, 0, 2));
            s.spin = random01(seed, 0, 3);
            s.color = with_alpha(e.color, fade);
            pool.push(s);
            s.shape = SpriteShape::Disc;
            s.size = e.size * 0.45f;
            s.color = with_alpha(mix(e.color, {1, 1, 0.9f, 1}, 0.7f), fade);
            pool.push(s);
            for (int i = 1; i < e.count; ++i) {  // sparks thrown forward with the shot
                Vec3 d = rotation * normalized(Vec3{random01(seed, i, 4) - 0.5f,
                                                    random01(seed, i, 5) - 0.5f, 2.0f});
                s.shape = SpriteShape::Streak;
                s.size = e.size * 0.06f;
                s.position = origin + d * (e.size * (0.3f + 1.2f * k));
                s.axis = d * (e.size * 0.5f);
                s.color = with_alpha(e.color, fade);
                pool.push(s);
            }
            return fade;
        }
        case ParticleKind::Fireball: {
            // Puffs swell out fast, go from white heat to the colour to a dull red, and rise.
            const float grow = std::min(1.0f, k * 4);
            const Color hot{1, 0.95f, 0.75f, 1}, dull{0.35f, 0.08f, 0.03f, 1};
            const Color c =
                k < 0.3f ? mix(hot, e.color, k / 0.3f) : mix(e.color, dull, (k - 0.3f) / 0.7f);
            const float alpha = std::pow(1 - k, 1.3f);
            for (int i = 0; i < e.count; ++i) {
                Vec3 d = direction(seed, i, 0.4f);
                float reach = e.speed * (0.4f + 0.6f * random01(seed, i, 2));
                s.position =
                    origin + d * (reach * grow * e.size * 0.25f) + up * (k * e.size * 0.5f);
                s.size = e.size * (0.35f + 0.65f * grow) * (0.6f + 0.5f * random01(seed, i, 3));
                s.shape = SpriteShape::Puff;
                s.spin = random01(seed, i, 4) + k * 0.2f;
                s.additive = true;
                s.color = with_alpha(c, alpha);
                pool.push(s);
            }
            return alpha;
        }
        case ParticleKind::Smoke:
        case ParticleKind::Dust: {
            // Puffs that start one after another, drift out, rise (smoke) or hang low (dust),
            // swell and thin away.
            const bool smoke = e.kind == ParticleKind::Smoke;
            for (int i = 0; i < e.count; ++i) {
                const float start = i == 0 ? 0 : random01(seed, i, 2) * 0.25f;
                const float kk = (k - start) / (1 - start);
                if (kk < 0) continue;
                const float tt = kk * e.seconds;
                Vec3 d = direction(seed, i, smoke ? 0.5f : 0.9f);
                d.y *= smoke ? 0.4f : 0.15f;
                s.position = origin + d * (e.speed * std::sqrt(tt) * 0.8f) +
                             up * (smoke ? e.speed * 0.6f * tt : e.size * 0.2f * kk);
                s.size =
                    e.size * (0.35f + 0.9f * std::sqrt(kk)) * (0.7f + 0.5f * random01(seed, i, 3));
                s.shape = SpriteShape::Puff;
                s.spin = random01(seed, i, 4) + kk * 0.15f;
                s.additive = false;
                const float in = std::min(1.0f, 0.3f + kk * 8);
                s.color = with_alpha(e.color, e.color.a * in * (1 - kk) * (1 - kk));
                pool.push(s);
            }
            return 1 - k;
        }
        case ParticleKind::Sparks:
        case ParticleKind::Blood:
        case ParticleKind::Debris: {
            // Bits thrown out that fall under gravity: sparks as bright streaks, blood as drops,
            // debris as tumbling chunks that stop on the ground.
            const bool sparks = e.kind == ParticleKind::Sparks;
            const bool debris = e.kind == ParticleKind::Debris;
            for (int i = 0; i < e.count; ++i) {
                const Vec3 v = thrown_velocity(e, i);
                const float bit = e.size * (0.5f + 0.7f * random01(seed, i, 3));
                float tt = t;
                float floor_y = origin.y - 10;
                if (debris) {
                    // A chunk stops where it lands, lying on what was found under it.
                    floor_y =
                        (i < static_cast<int>(e.floors.size()) ? e.floors[static_cast<size_t>(i)]
                                                               : origin.y - kDefaultDrop) +
                        bit * 0.3f;
                    tt = std::min(t, landing_time(v.y, origin.y - floor_y));
                }
                Vec3 p = origin + v * tt - up * (0.5f * kGravity * tt * tt);
                if (p.y < floor_y) p.y = floor_y;
                s.position = p;
                // Sparks die out as they fly; blood fades over its second half; debris lies
                // whole where it came down and fades over the last third.
                const float fade = sparks ? 1 - k : std::min(1.0f, (1 - k) * (debris ? 3 : 2));
                s.additive = sparks;
                if (sparks) {
                    Vec3 now = v - up * (kGravity * t);
                    s.shape = SpriteShape::Streak;
                    s.size = e.size * 0.25f;
                    s.axis = now * 0.025f;
                } else {
                    s.shape = debris ? SpriteShape::Chunk : SpriteShape::Disc;
                    s.size = bit;
                    s.axis = {};
                }
                s.spin = random01(seed, i, 4) + (debris ? tt * 1.5f : 0);
                const float shade = 0.7f + 0.3f * random01(seed, i, 5);
                s.color = {e.color.r * shade, e.color.g * shade, e.color.b * shade,
                           e.color.a * fade};
                pool.push(s);
            }
            return sparks ? 1 - k : 0;
        }
        case ParticleKind::Tracer: {
            // A thin hot line trailing the moving object.
            const float v = length(velocity);
            if (v < 1) return 0;
            const Vec3 d = velocity * (1 / v);
            s.shape = SpriteShape::Streak;
            s.additive = true;
            s.size = e.size * 0.03f;
            s.axis = d * (-e.size);
            s.position = origin - d * (e.size * 0.5f);
            s.color = with_alpha(e.color, e.color.a * (1 - k));
            pool.push(s);
            return 1 - k;
        }
    }
    return 0;
}

GroundProbe still_ground(PhysicsWorld& world, std::vector<RayHit>& hits) {
    return [&world, &hits](Vec3 from, float depth, float& height) {
        world.raycast_all(from, {0, -1, 0}, depth, hits);
        for (const RayHit& hit : hits) {
            const RigidBody* body = nullptr;
            for (const SceneObject* o = hit.object; o && !body; o = o->parent())
                body = o->get<RigidBody>();
            if (body && !body->is_kinematic()) continue;  // zombies, the player, loose things
            height = hit.point.y;
            return true;
        }
        return false;
    };
}

void settle_debris(ParticleEffect& e, Vec3 origin, const GroundProbe& ground) {
    e.floors.clear();
    if (e.kind != ParticleKind::Debris) return;
    // The ground under the blast first: where the chunks are thought to fall before each is
    // asked about the spot it reaches.
    float guess = origin.y - kDefaultDrop, h = 0;
    if (ground(origin + Vec3{0, 0.5f, 0}, 40, h)) guess = h;
    e.floors.reserve(static_cast<size_t>(e.count));
    for (int i = 0; i < e.count; ++i) {
        const Vec3 v = thrown_velocity(e, i);
        const float t = landing_time(v.y, origin.y - guess);
        const float top = origin.y + (v.y > 0 ? v.y * v.y / (2 * kGravity) : 0) + 0.2f;
        const Vec3 above{origin.x + v.x * t, top, origin.z + v.z * t};
        e.floors.push_back(ground(above, top - guess + 5, h) ? h : guess);
    }
}

float shake_strength(const ParticleEffect& e, float distance) {
    constexpr float kShakeSeconds = 0.7f;
    // The radius is tested before it divides below; the shake ends after 0.7 s whatever the
    // effect's own duration.
    if (e.shake <= 0 || e.age >= kShakeSeconds || distance >= e.shake) return 0;
    const float near = 1 - distance / e.shake;
    // Halfway out and halfway through, 0.5 * 0.5 * 0.5 leaves 0.125.
    return near * near * (1 - e.age / kShakeSeconds);
}

}  // namespace zd::gfx
