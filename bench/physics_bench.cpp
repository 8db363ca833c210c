// Physics step cost with a horde: 200 upright capsules (zombie bodies) walking on a floor, each
// given a velocity every step as the game does, plus ray casts and sphere sweeps among them; and a
// frame of many moving bodies with many ray casts in a yard full of crates.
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

// A frame as a busy fight has it: N bodies flying back and forth over a yard of 400 static
// crates, one step, then M ray casts (each shot or sight check is one). The cost of a frame
// should grow with what moves and what is cast, not with how much scenery stands around.
void BM_MovingBodiesAndRaycasts(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int casts = static_cast<int>(state.range(1));
    Scene scene("bench");
    for (int i = 0; i < 400; ++i) {
        SceneObject& crate = scene.create("crate");
        crate.set_position({(i % 20) * 3.0f - 30, 0.5f, (i / 20) * 3.0f - 30});
        Collider::add_box(crate, {1, 1, 1});
    }
    std::vector<RigidBody*> movers;
    for (int i = 0; i < bodies; ++i) {
        SceneObject& o = scene.create("mover");
        o.set_position({(i % 40) * 1.5f - 30, 3 + (i / 40) * 0.5f, -30});
        Collider::add_sphere(o, 0.2f);
        RigidBody& rb = o.add<RigidBody>();
        rb.set_use_gravity(false);
        movers.push_back(&rb);
    }
    PhysicsWorld& world = scene.physics();
    RayHit hit;
    int frame = 0;
    for (auto _ : state) {
        float dir = (frame++ / 100) % 2 ? -1.0f : 1.0f;
        for (RigidBody* rb : movers) rb->set_velocity({0, 0, 6 * dir});
        world.step();
        for (int i = 0; i < casts; ++i) {
            float x = (i % 40) * 1.5f - 30;
            benchmark::DoNotOptimize(world.raycast({x, 3, -40}, {0, -0.05f, 1}, 100, hit));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MovingBodiesAndRaycasts)
    ->Args({50, 50})
    ->Args({200, 200})
    ->Args({800, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd
