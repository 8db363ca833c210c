// Many player bullets in flight through one gun's pool: the cost of a frame (physics step, each
// bullet's path check, contact dispatch) and of handing out bullets from a large pool.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/services.h"
#include "weapons/fps_bullet.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd {
namespace {

ObjectTemplate bullet_template() {
    return ObjectTemplate("bullet", [](SceneObject& root) {
        root.tag = "bullet";
        Collider::add_sphere(root, 0.05f).set_trigger(true);
        root.add<RigidBody>().set_use_gravity(false);
        auto& b = root.add<fps_bullet>();
        b.dmg = 25;
        b.time_life = 1e9f;  // they fly for the whole run
        b.max_hit_time = 1000000;
    });
}

// A yard with a floor and a few walls the bullets pass through.
void build_yard(Scene& s) {
    SceneObject& ground = s.create("ground");
    ground.tag = "ground";
    ground.set_position({0, -0.5f, 0});
    Collider::add_box(ground, {400, 1, 400});
    for (int i = 0; i < 8; ++i) {
        SceneObject& wall = s.create("wall" + std::to_string(i));
        wall.tag = "object_atk";
        wall.set_position({static_cast<float>(i * 6 - 24), 2, 30});
        Collider::add_box(wall, {4, 4, 0.5f});
    }
}

void BM_BulletsInFlight(benchmark::State& state) {
    Engine engine;
    Scene& s = engine.start_empty_scene("bench");
    build_yard(s);
    auto& pool = s.create("gun").add<pooling_gun_pistol>();
    pool.ammo = static_cast<int>(state.range(0));
    pool.bullet = bullet_template();
    s.flush_creations();
    engine.frame(0.02f);
    for (int i = 0; i < pool.ammo; ++i) {
        SceneObject* b = pool.get_ammo();
        float x = static_cast<float>(i % 40) - 20;
        b->set_position({x, 1 + static_cast<float>(i / 40) * 0.2f, 0});
        b->get<RigidBody>()->set_velocity({0, 0, 40});
    }
    for (auto _ : state) {
        engine.frame(0.02f);
        // Bullets that ran off the yard come back to the start line.
        for (SceneObject* b : pool.bullets())
            if (b->position().z > 60) b->set_position({b->position().x, b->position().y, 0});
        benchmark::DoNotOptimize(pool.bullets().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BulletsInFlight)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_PoolHandOut(benchmark::State& state) {
    Engine engine;
    Scene& s = engine.start_empty_scene("bench");
    auto& pool = s.create("gun").add<pooling_gun_pistol>();
    pool.ammo = static_cast<int>(state.range(0));
    pool.bullet = bullet_template();
    s.flush_creations();
    engine.frame(0.02f);
    // All but the last bullet fly: each hand-out scans the pool to its end.
    for (int i = 0; i + 1 < pool.ammo; ++i) pool.get_ammo();
    for (auto _ : state) {
        SceneObject* b = pool.get_ammo();
        b->set_active(false);
        benchmark::DoNotOptimize(b);
    }
    state.counters["pool"] = static_cast<double>(pool.bullets().size());
}
BENCHMARK(BM_PoolHandOut)->Arg(30)->Arg(300)->Arg(3000);

}  // namespace
}  // namespace zd
