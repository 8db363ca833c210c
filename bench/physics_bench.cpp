// Physics step cost with a horde: 200 upright capsules (zombie bodies) walking on a floor, each
// given a velocity every step as the game does, plus ray casts and sphere sweeps among them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace zd {
namespace {

struct Horde {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("bench");
    std::vector<RigidBody*> bodies;

    explicit Horde(int count) {
        SceneObject& floor = scene->create("floor");
        floor.set_position({0, -0.5f, 0});
        Collider::add_box(floor, {200, 1, 200});
        floor.tag = "ground";
        for (int i = 0; i < count; ++i) {
            SceneObject& z = scene->create("zombie");
            z.set_position({(i % 20) * 1.5f - 15, 1, (i / 20) * 1.5f - 7.5f});
            z.layer = 8;
            Collider::add_capsule(z, 0.3f, 1.8f, {0, 0.9f, 0});
            RigidBody& rb = z.add<RigidBody>();
            rb.set_mass(60);
            rb.set_freeze_rotation(true);
            bodies.push_back(&rb);
        }
        for (int s = 0; s < 50; ++s) step(s);  // settle on the floor
    }

    void step(int s) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            float dir = ((s / 100 + static_cast<int>(i)) % 2) ? 1.0f : -1.0f;
            Vec3 v = bodies[i]->velocity();
            bodies[i]->set_velocity({dir * 1.5f, v.y, 0.5f * dir});
        }
        scene->physics().step();
    }
};

void BM_PhysicsStep200Capsules(benchmark::State& state) {
    Horde horde(200);
    int s = 0;
    for (auto _ : state) horde.step(s++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep200Capsules)->Unit(benchmark::kMicrosecond);

void BM_RaycastAmong200Capsules(benchmark::State& state) {
    Horde horde(200);
    RayHit hit;
    int i = 0;
    for (auto _ : state) {
        float z = (i++ % 10) * 1.5f - 7.5f;
        benchmark::DoNotOptimize(horde.scene->physics().raycast({-40, 1, z}, {1, 0, 0}, 100, hit));
    }
}
BENCHMARK(BM_RaycastAmong200Capsules)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAmong200Capsules(benchmark::State& state) {
    Horde horde(200);
    RayHit hit;
    int i = 0;
    // A bite: a short sweep from just outside one zombie toward its neighbour.
    for (auto _ : state) {
        Vec3 from =
            horde.bodies[i++ % horde.bodies.size()]->object().position() + Vec3{0.55f, 1, 0};
        benchmark::DoNotOptimize(
            horde.scene->physics().sphere_cast(from, 0.2f, {1, 0, 0}, 1.5f, hit, 1u << 8));
    }
}
BENCHMARK(BM_SphereCastAmong200Capsules)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd
