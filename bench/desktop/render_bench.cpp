// Frames of 10 and 200 animated zombies drawn in a real window (run it under Xvfb when there is
// no display: xvfb-run -a build/zdays_render_bench). Reports the CPU time of a frame (collect,
// animate, draw, finish) and the draw calls it issued: the calls stay the same from 10 to 200.
// Under Mesa's software renderer the GPU's vertex work runs on the calling thread and is counted
// as CPU time; BM_CollectAnimatedZombies is the game's own CPU share.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/anim/animation_controller.h"
#include "platform/desktop/desktop_session.h"

namespace zd {
namespace {

void horde(Engine& engine, int count) {
    engine.render.ambient_intensity = 0.3f;
    engine.render.fog_density = 0.08f;
    Scene& scene = engine.start_empty_scene("bench");
    SceneObject& ground = scene.create("ground");
    auto& gm = ground.add<MeshRenderer>();
    gm.shape = MeshShape::Plane;
    gm.size = {200, 1, 200};
    SceneObject& cam = scene.create("cam");
    cam.set_position({0, 6, -8});
    cam.set_rotation(Quat::euler(18, 0, 0));
    cam.add<Camera>();
    const char* builds[] = {"zombie_a", "zombie_b", "zombie_c"};
    for (int i = 0; i < count; ++i) {
        // Two hundred stand on 20 x 10 places; ten stand on places picked among them so that
        // every build is seen both near and far (beyond the distant level of detail's range),
        // as in the crowd.
        static const int kTen[] = {9, 10, 11, 49, 50, 51, 189, 190, 191, 100};
        const int slot = count == 10 ? kTen[i] : i % 200;
        SceneObject& z = scene.create("zombie");
        z.set_position(
            {static_cast<float>(slot % 20) * 1.2f - 12, 0, static_cast<float>(slot / 20) * 2.5f});
        z.set_rotation(Quat::euler(0, 180, 0));
        auto& s = z.add<SkinnedMesh>();
        s.mesh = builds[i % 3];
        auto& a = z.add<AnimationController>();
        a.rig = "zombie";
        a.set_bool(i % 2 ? "isrun" : "iswalk", true);
        a.set_int("run_numb", i % 3);
    }
    scene.flush_creations();
}

void BM_DrawAnimatedZombies(benchmark::State& state) {
    Engine engine;
    horde(engine, static_cast<int>(state.range(0)));
    DesktopSession session(engine);
    SessionConfig c;
    c.width = 1280, c.height = 720, c.audio = false;
    std::string error;
    if (!session.open(c, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) session.step(1.0f / 60), session.present();  // uploads, warm-up
    for (auto _ : state) {
        session.handle_events();
        session.step(1.0f / 60);
        glFinish();
        session.present();
    }
    state.counters["draw_calls"] = session.draw_calls();
    state.counters["figures"] = static_cast<double>(session.frame_scene().models.size());
    state.counters["joints"] = static_cast<double>(session.frame_scene().joints.size());
}
BENCHMARK(BM_DrawAnimatedZombies)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2);

// The CPU side alone, no window: gathering the frame, choosing and sampling every figure's clips.
void BM_CollectAnimatedZombies(benchmark::State& state) {
    Engine engine;
    horde(engine, static_cast<int>(state.range(0)));
    gfx::SceneCollector collector;
    gfx::FrameScene frame;
    for (auto _ : state) {
        collector.collect(*engine.scene(), 1.0f / 60, 16.0f / 9, frame);
        benchmark::DoNotOptimize(frame.joints.data());
    }
    state.counters["joints"] = static_cast<double>(frame.joints.size());
}
BENCHMARK(BM_CollectAnimatedZombies)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd
