// Frames of 10, 200 and 800 animated zombies drawn in a real window (run it under Xvfb when there
// is no display: xvfb-run -a build/zdays_render_bench). Per frame it reports
//   cpu_ms      the game's own CPU work for the frame: the events, the engine's frame, gathering
//               the scene, posing the figures, the UI layout, filling the buffers and issuing
//               every GL call up to the swap (the thread's CPU time, without glFinish and swap);
//   frame_ms    the whole frame in wall time, glFinish and swap included;
//   draw_calls  the calls of the scene: they stay the same from 10 to 800.
// Mesa's software renderer (llvmpipe) shades vertices on the calling thread inside the draw
// calls, work a real device does on its GPU; so cpu_ms is the game's CPU part only when the
// rasteriser is switched off: run with GALLIUM_NOOP=1 (Mesa then accepts and drops every draw),
// as bench/run does for that figure. The benchmark's label says which one ran.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        // Eight hundred stand on 20 x 40 places, the first two hundred where the 200 stand.
        const int slot = count == 10 ? kTen[i] : i;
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

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool rasteriser_off() {
    const char* v = std::getenv("GALLIUM_NOOP");
    return v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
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
    // ZDAYS_RENDER_BENCH_SHOTS=DIR: a picture of the horde's 40th frame, DIR/horde_N.png, to
    // compare the drawing before and after a change.
    if (const char* dir = std::getenv("ZDAYS_RENDER_BENCH_SHOTS")) {
        for (int i = 0; i < 34; ++i) session.step(1.0f / 60), session.present();
        session.step(1.0f / 60);
        const std::string path =
            std::string(dir) + "/horde_" + std::to_string(state.range(0)) + ".png";
        std::string error;
        if (!write_png(path, session.capture(), error)) std::fprintf(stderr, "%s\n", error.c_str());
        session.present();
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = thread_cpu_seconds();
        session.handle_events();
        session.step(1.0f / 60);
        cpu += thread_cpu_seconds() - cpu_start;
        glFinish();
        session.present();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.SetLabel(rasteriser_off() ? "rasteriser off" : "rasteriser on");
    state.counters["cpu_ms"] = frames > 0 ? cpu * 1000 / frames : 0;
    state.counters["frame_ms"] = frames > 0 ? wall * 1000 / frames : 0;
    state.counters["draw_calls"] = session.draw_calls();
    state.counters["figures"] = static_cast<double>(session.frame_scene().models.size());
    state.counters["joints"] = static_cast<double>(session.frame_scene().joints.size());
}
BENCHMARK(BM_DrawAnimatedZombies)
    ->Arg(10)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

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
BENCHMARK(BM_CollectAnimatedZombies)->Arg(10)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd
