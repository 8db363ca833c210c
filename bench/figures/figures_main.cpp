// zdays_figures: the performance figures bench/run prints, measured on the real game.
//
//   horde N     the whole game frame (physics, behaviours, sync) with N zombies chasing a standing
//               player in the yard, 200 warm-up frames then 1000 timed; beside it Bullet alone
//               stepping a copy of what the game's Bullet world holds after the warm-up (its
//               bodies, shapes, static world and settings), and the same with a flat plane for
//               the static world
//   allocs      heap allocations per frame in a firefight's steady state (the bot in the yard)
//   objects     scene objects alive and allocated, the slot table and the heap after 10 minutes,
//               1 hour and 2 hours of play (the bot in the yard, the player kept standing)
//   menu        the menu's frame with a saved-progress store on disk
//   report [CPU.json [GPU.json]]   all of them, then each figure with its target and one JSON
//               line {"figures":[{"name":...,"value":...,"target":...,"met":...},...]}; the drawn
//               frames come from the window benchmark's JSON outputs when given: CPU.json run
//               with Mesa's rasteriser off (the game's CPU part), GPU.json with it on (the
//               software rasteriser's time is what that run took more)
// Each prints one JSON object on a line of its own. Heap allocations are counted by wrapping
// malloc in this binary.
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "platform/engine.h"
#include "platform/physics/bare_world.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/scene/object_ref.h"
#include "player/Player.h"
#include "run/gamemanager.h"

// ---- the malloc hook ------------------------------------------------------------------------
// (Left out with -DZDAYS_FIGURES_NO_ALLOC_HOOK, for a copy to run under heaptrack, which needs
// malloc for itself.)

namespace {
// Counts allocation calls, not bytes or live blocks. Nothing is subtracted on free, so a
// measurement reads the counter before and after its frames and takes the difference. Constant
// initialisation makes it usable for allocations that happen before main.
std::atomic<long> g_allocations{0};
}

// ---- where the counted allocations come from ------------------------------------------------
// With ZDAYS_FIGURES_TRACE_ALLOCS=1 in the environment, each counted stretch (the timed frames of
// a figure) also notes the call stack of every allocation, and prints the commonest stacks to
// stderr afterwards (addresses as `module(+offset)`: `addr2line -Cfie zdays_figures OFFSET`).
// The table is fixed-size, so the hook itself allocates nothing.

namespace {

constexpr int kTraceDepth = 16, kTraceSlots = 4096;
struct TraceSlot {
    long count = 0;
    int depth = 0;
    void* frames[kTraceDepth];
};
TraceSlot g_trace[kTraceSlots];
std::atomic<bool> g_tracing{false};
thread_local bool t_in_trace = false;

void trace_note() {
    if (!g_tracing.load(std::memory_order_relaxed) || t_in_trace) return;
    t_in_trace = true;
    void* f[kTraceDepth + 2];
    const int n = backtrace(f, kTraceDepth + 2) - 2;  // without the hook and its wrapper
    if (n > 0) {
        size_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<size_t>(f[i + 2])) * 1099511628211ull;
        for (int probe = 0; probe < kTraceSlots; ++probe) {
            TraceSlot& s = g_trace[(h + probe) % kTraceSlots];
            if (s.count == 0) {
                s.depth = n;
                std::memcpy(s.frames, f + 2, n * sizeof(void*));
            } else if (s.depth != n || std::memcmp(s.frames, f + 2, n * sizeof(void*)) != 0) {
                continue;
            }
            ++s.count;
            break;
        }
    }
    t_in_trace = false;
}

bool trace_wanted() {
    const char* v = std::getenv("ZDAYS_FIGURES_TRACE_ALLOCS");
    return v && *v && std::strcmp(v, "0") != 0;
}

void trace_begin() {
    if (!trace_wanted()) return;
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now, not inside the hook
    for (TraceSlot& s : g_trace) s.count = 0;
    g_tracing = true;
}

void trace_end(const char* what, int frames) {
    if (!g_tracing) return;
    g_tracing = false;
    std::vector<int> order;
    for (int i = 0; i < kTraceSlots; ++i)
        if (g_trace[i].count) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return g_trace[a].count > g_trace[b].count; });
    std::fprintf(stderr, "== allocations in %s by call stack (per frame) ==\n", what);
    for (size_t k = 0; k < order.size() && k < 400; ++k) {
        const TraceSlot& s = g_trace[order[k]];
        std::fprintf(stderr, "-- %.2f a frame\n", double(s.count) / std::max(frames, 1));
        char** names = backtrace_symbols(const_cast<void**>(s.frames), s.depth);
        for (int i = 0; i < s.depth; ++i) std::fprintf(stderr, "   %s\n", names ? names[i] : "?");
        std::free(names);
    }
}

}  // namespace

#ifndef ZDAYS_FIGURES_NO_ALLOC_HOOK
extern "C" {
// These are glibc's own allocator entry points, declared by hand. The wrappers below must forward
// to them, because calling malloc from inside malloc would recurse without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

extern "C" void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t a, size_t b) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    return __libc_calloc(a, b);
}
extern "C" void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    return __libc_realloc(p, n);
}
extern "C" void* memalign(size_t a, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    return __libc_memalign(a, n);
}
extern "C" int posix_memalign(void** out, size_t a, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    *out = __libc_memalign(a, n);
    return *out ? 0 : 12;
}
extern "C" void* aligned_alloc(size_t a, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    trace_note();
    return __libc_memalign(a, n);
}
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr int kWarmup = 200, kTimed = 1000;
constexpr float kChaseSpeed = 3.5f;  // Bullet alone: how fast its capsules go for the player

double micros_since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

// Builds an engine with the game content registered and the scene already loaded. Without a store
// it uses one held in memory, so nothing saved on disk influences the run. A scene that fails to
// load ends the process, so callers use the result without checking it.
std::unique_ptr<zd::Engine> launch(const std::string& scene, bool bot,
                                   std::unique_ptr<zd::PreferenceStore> store = nullptr) {
    auto e = std::make_unique<zd::Engine>(store ? std::move(store) : zd::make_memory_store(), 1);
    zd::GameSetup setup;
    setup.bot = bot;
    zd::register_game_content(*e, setup);
    if (!e->load_scene_now(scene)) {
        std::fprintf(stderr, "zdays_figures: the scene '%s' did not load\n", scene.c_str());
        std::exit(1);
    }
    return e;
}

// Bullet alone stepping a copy of the game's Bullet world, its capsules driven toward the player
// each step: warm-up steps, then the timed ones.
double bare_bullet_frame_us(zd::BareWorld& bare, zd::Vec3 player) {
    for (int i = 0; i < kWarmup; ++i) bare.chase_and_step(player, kChaseSpeed, kDt);
    const auto t = Clock::now();
    for (int i = 0; i < kTimed; ++i) bare.chase_and_step(player, kChaseSpeed, kDt);
    return micros_since(t) / kTimed;
}

nlohmann::json horde(int n) {
    auto e = launch("yard", false);
    zd::Scene& s = *e->scene();
    zd::gamemanager* gm = s.find_behaviour<zd::gamemanager>();
    zd::Player* player = s.find_behaviour<zd::Player>();
    if (!gm || gm->enemy.empty() || !player) {
        std::fprintf(stderr, "zdays_figures: the yard has no run director, zombie or player\n");
        std::exit(1);
    }
    gm->is_wave_clear = true;  // only the horde below: the waves stop
    const zd::Vec3 at = player->object().position();
    // Rings around the player, 6 m out and 1.2 m apart, every other zombie a runner where the
    // yard has more than one kind.
    for (int i = 0; i < n; ++i) {
        const float ring = 6 + 1.2f * (i / 24), angle = (i % 24) * 6.2831853f / 24 + ring;
        const zd::Vec3 p{at.x + ring * std::cos(angle), at.y + 0.1f, at.z + ring * std::sin(angle)};
        s.instantiate(gm->enemy[i % gm->enemy.size()], p);
    }
    auto keep_standing = [&] {
        gm->is_wave_clear = true;
        player->curr_hp = player->max_hp;  // the player stands through it all
    };
    for (int i = 0; i < kWarmup; ++i) keep_standing(), e->frame(kDt);
    // Bullet alone gets what the game's world holds after the warm-up: the same bodies, shapes,
    // static world and settings (bare_world.h).
    zd::BareWorld same(s.physics(), zd::BareWorld::Ground::Same);
    zd::BareWorld flat(s.physics(), zd::BareWorld::Ground::Flat);
    trace_begin();
    const long allocs_before = g_allocations.load();
    const auto t = Clock::now();
    for (int i = 0; i < kTimed; ++i) keep_standing(), e->frame(kDt);
    const double game_us = micros_since(t) / kTimed;
    const double allocs = double(g_allocations.load() - allocs_before) / kTimed;
    trace_end(("the horde of " + std::to_string(n)).c_str(), kTimed);
    const double bare_boxes = bare_bullet_frame_us(same, at);
    const double bare_plane = bare_bullet_frame_us(flat, at);
    return {{"figure", "horde"},
            {"zombies", n},
            {"game_us", game_us},
            {"bullet_boxes_us", bare_boxes},
            {"bullet_plane_us", bare_plane},
            {"bullet_objects", same.object_count()},
            {"bullet_dynamic_bodies", same.dynamic_count()},
            {"bullet_objects_left_out", same.left_out_count()},
            {"allocs_per_frame", allocs}};
}

nlohmann::json firefight_allocations() {
    auto e = launch("yard", true);
    // A minute of play to reach the steady fight, then 1000 frames counted.
    for (int i = 0; i < 3000 && e->scene() && e->scene()->name() == "yard"; ++i) e->frame(kDt);
    trace_begin();
    const long before = g_allocations.load();
    int frames = 0;
    for (; frames < kTimed && e->scene() && e->scene()->name() == "yard"; ++frames) e->frame(kDt);
    const long counted = g_allocations.load() - before;
    trace_end("the firefight", frames);
    return {{"figure", "firefight_allocations"},
            {"frames", frames},
            {"allocs_per_frame", frames ? double(counted) / frames : -1.0}};
}

// The heap in use, in megabytes: the allocator's own count of its small blocks and mapped ones.
double heap_mb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

// Two hours of play in the yard (360,000 frames headless, under a minute): the bot fights with the
// player kept standing (health and hunger filled before every frame, as the horde's player is),
// so that the run goes on. The scene's objects alive and in memory, the slot table and the heap
// after 10 minutes, 1 hour and 2 hours, and the most objects in memory from 10 minutes on. The
// heap fills within the first hour: the waves grow for some days, and the engine's records of
// sounds played and of log lines fill up to their caps.
nlohmann::json objects_over_two_hours() {
    auto e = launch("yard", true);
    const size_t at_start = e->scene()->object_count();
    const long ten_min = static_cast<long>(600 / kDt), hour = static_cast<long>(3600 / kDt),
               two_hours = 2 * hour;
    nlohmann::json out = {{"figure", "objects"}, {"allocated_at_start", at_start}};
    size_t most = 0;
    long f = 0;
    while (f < two_hours && e->scene() && e->scene()->name() == "yard") {
        if (zd::Player* p = zd::Player::instance) {
            p->curr_hp = p->max_hp;
            p->curr_hurry = p->max_hurry;
        }
        e->frame(kDt);
        ++f;
        zd::Scene& s = *e->scene();
        if (f >= ten_min) most = std::max(most, s.object_count());
        if (f == ten_min || f == hour || f == two_hours) {
            const std::string at = f == ten_min ? "_10_min" : f == hour ? "_1_h" : "_2_h";
            out["alive" + at] = s.live_objects().size();
            out["allocated" + at] = s.object_count();
            out["slots" + at] = zd::ObjectSlots::size();
            out["heap_mb" + at] = heap_mb();
            if (zd::gamemanager* gm = zd::gamemanager::instance) out["day" + at] = gm->numb_wave;
        }
    }
    out["frames"] = f;
    out["scene"] = e->scene() ? e->scene()->name() : "";
    out["most_allocated_after_10_min"] = most;
    return out;
}

// Write calls this process has made so far (the kernel's count; -1 where it is not told).
long write_calls() {
    std::FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return -1;
    char key[64];
    long value = -1, found = -1;
    while (std::fscanf(f, "%63s %ld", key, &value) == 2)
        if (std::strcmp(key, "syscw:") == 0) found = value;
    std::fclose(f);
    return found;
}

nlohmann::json menu_frame() {
    const std::string path = "/tmp/zdays_figures_menu_" + std::to_string(getpid()) + ".sqlite3";
    zd::StoreOpenResult r = zd::open_sqlite_store(path);
    if (!r.store) {
        std::fprintf(stderr, "zdays_figures: cannot open %s: %s\n", path.c_str(), r.error.c_str());
        std::exit(1);
    }
    auto e = launch("menu_fps", false, std::move(r.store));
    for (int i = 0; i < kWarmup; ++i) e->frame(kDt);
    trace_begin();
    const long writes_before = write_calls();
    const long before = g_allocations.load();
    const auto t = Clock::now();
    for (int i = 0; i < kTimed; ++i) e->frame(kDt);
    const double frame_us = micros_since(t) / kTimed;
    const long counted = g_allocations.load() - before;
    const long writes = write_calls() - writes_before;
    trace_end("the menu", kTimed);
    // No write reaches the store's file (nor anything else) in a frame where no stored value
    // changed: the menu's frames change none once the wallet is written.
    nlohmann::json out = {
        {"figure", "menu"},
        {"frame_us", frame_us},
        {"allocs_per_frame", double(counted) / kTimed},
        {"write_calls_per_frame", writes_before < 0 ? -1.0 : double(writes) / kTimed}};
    e.reset();
    std::remove(path.c_str());
    return out;
}

}  // namespace

// One figure of the report, with its target (a bound the figure must not pass) where the task
// sets one.
struct Figure {
    std::string name;
    double value;
    bool has_target;
    double target;
    bool at_most;  // met when value <= target (else value >= target)
    std::string unit;
};

// The drawn frames from the window benchmark's JSON (google-benchmark format), by zombie count:
// the game's CPU part and the whole frame in ms, and the draw calls.
struct DrawnFrame {
    double cpu_ms = 0, frame_ms = 0, draw_calls = 0;
};
bool read_render(const std::string& path, std::map<int, DrawnFrame>& out) {
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("benchmarks")) return false;
    for (const auto& b : j["benchmarks"]) {
        const std::string name = b.value("name", "");
        if (name.rfind("BM_DrawAnimatedZombies/", 0) != 0) continue;
        const int n = std::atoi(name.c_str() + std::strlen("BM_DrawAnimatedZombies/"));
        const double cpu = b.value("cpu_ms", 0.0);
        if (b.value("error_occurred", false) || !(cpu > 0)) continue;  // a failed run
        out[n] = {cpu, b.value("frame_ms", 0.0), b.value("draw_calls", 0.0)};
    }
    return !out.empty();
}

int report(const std::string& cpu_path, const std::string& gpu_path) {
    std::vector<Figure> f;
    double game200 = 0, game50 = 0, game800 = 0;
    for (int n : {50, 200, 800}) {
        nlohmann::json h = horde(n);
        std::printf("%s\n", h.dump().c_str());
        std::fflush(stdout);
        const std::string z = std::to_string(n);
        const double game = h["game_us"], boxes = h["bullet_boxes_us"],
                     plane = h["bullet_plane_us"];
        (n == 50 ? game50 : n == 200 ? game200 : game800) = game;
        f.push_back({"game_frame_us_" + z, game, false, 0, true, "us"});
        f.push_back({"game_over_bullet_yard_ground_" + z, game / boxes, true, 1.25, true, "x"});
        // Beside it, against Bullet with one plane for ground: shown, with no target (the
        // yard's static objects are part of the physics the game asks for).
        f.push_back({"game_over_bullet_flat_ground_" + z, game / plane, false, 0, true, "x"});
        // Shown without a target: the horde is made at once after the scene loads, 4 s before
        // the count, so its count holds the police's first volleys (Bullet's memory for more
        // shots out than ever before); the steady state that has the target is the firefight's.
        f.push_back(
            {"allocations_per_frame_horde_" + z, h["allocs_per_frame"], false, 0, true, ""});
    }
    f.push_back({"game_frame_ms_200", game200 / 1000, true, 1, true, "ms"});
    // How the frame grows from 50 zombies to 800 (16 times as many).
    f.push_back({"game_frame_800_over_50", game50 > 0 ? game800 / game50 : 0, false, 0, true, "x"});
    nlohmann::json a = firefight_allocations();
    std::printf("%s\n", a.dump().c_str());
    f.push_back({"allocations_per_frame_firefight", a["allocs_per_frame"], true, 0, true, ""});
    nlohmann::json o = objects_over_two_hours();
    std::printf("%s\n", o.dump().c_str());
    // The whole two hours are played (the player cannot fall); the figures need all of them.
    f.push_back({"objects_run_frames", o["frames"], true, 360000, false, ""});
    if (o.contains("allocated_2_h")) {
        for (const char* at : {"10_min", "2_h"}) {
            const double alive = o[std::string("alive_") + at],
                         allocated = o[std::string("allocated_") + at];
            f.push_back({std::string("objects_alive_after_") + at, alive, false, 0, true, ""});
            f.push_back(
                {std::string("objects_allocated_after_") + at, allocated, false, 0, true, ""});
            // Destroyed objects freed: no more in memory than alive, but for the last frame's
            // destroyed, which wait for the next physics step.
            f.push_back({std::string("objects_allocated_over_alive_after_") + at,
                         alive > 0 ? allocated / alive : 0, true, 1.05, true, "x"});
        }
        f.push_back({"objects_most_allocated_after_10_min", o["most_allocated_after_10_min"], false,
                     0, true, ""});
        // Memory after the warm-up (the first hour): the heap and the slot table stay put.
        const double heap1h = o["heap_mb_1_h"], heap2h = o["heap_mb_2_h"];
        f.push_back({"heap_mb_after_10_min", o["heap_mb_10_min"], false, 0, true, "MB"});
        f.push_back({"heap_mb_after_1_h", heap1h, false, 0, true, "MB"});
        f.push_back({"heap_mb_after_2_h", heap2h, false, 0, true, "MB"});
        f.push_back({"heap_2_h_over_1_h", heap2h / heap1h, true, 1.05, true, "x"});
        const double slots1h = o["slots_1_h"], slots2h = o["slots_2_h"];
        f.push_back({"object_slots_2_h_over_1_h", slots2h / slots1h, true, 1.05, true, "x"});
    }
    nlohmann::json m = menu_frame();
    std::printf("%s\n", m.dump().c_str());
    f.push_back({"menu_frame_us", m["frame_us"], false, 0, true, "us"});
    f.push_back({"allocations_per_frame_menu", m["allocs_per_frame"], true, 0, true, ""});
    f.push_back({"write_calls_per_frame_menu", m["write_calls_per_frame"], true, 0, true, ""});
    // The drawn frame: the CPU part from the run with the rasteriser off, the software
    // rasteriser's time as what the run with it on took more.
    std::map<int, DrawnFrame> cpu, gpu;
    if (!cpu_path.empty() && read_render(cpu_path, cpu) && cpu.count(10) && cpu.count(200)) {
        for (int n : {10, 200, 800})
            if (cpu.count(n))
                f.push_back({"drawn_frame_cpu_ms_" + std::to_string(n), cpu[n].cpu_ms, false, 0,
                             true, "ms"});
        f.push_back(
            {"drawn_frame_cpu_200_over_10", cpu[200].cpu_ms / cpu[10].cpu_ms, true, 2, true, "x"});
        if (cpu.count(800))
            f.push_back({"drawn_frame_cpu_800_over_10", cpu[800].cpu_ms / cpu[10].cpu_ms, false, 0,
                         true, "x"});
    } else {
        std::fprintf(stderr,
                     "zdays_figures: no drawn-frame CPU figures (no window benchmark "
                     "output with the rasteriser off)\n");
    }
    if (!gpu_path.empty() && read_render(gpu_path, gpu) && gpu.count(10) && gpu.count(200)) {
        for (int n : {10, 200, 800})
            if (gpu.count(n) && cpu.count(n))
                f.push_back({"drawn_frame_gpu_software_ms_" + std::to_string(n),
                             std::max(0.0, gpu[n].frame_ms - cpu[n].cpu_ms), false, 0, true, "ms"});
        f.push_back({"draw_calls_10", gpu[10].draw_calls, false, 0, true, ""});
        f.push_back({"draw_calls_200_minus_10", gpu[200].draw_calls - gpu[10].draw_calls, true, 0,
                     true, ""});
        if (gpu.count(800))
            f.push_back({"draw_calls_800_minus_10", gpu[800].draw_calls - gpu[10].draw_calls, true,
                         0, true, ""});
    } else {
        std::fprintf(stderr, "zdays_figures: no drawn-frame figures with the rasteriser on\n");
    }
    nlohmann::json all = nlohmann::json::array();
    int unmet = 0;
    std::printf("\n%-46s %12s %10s  %s\n", "figure", "value", "target", "met");
    for (const Figure& x : f) {
        nlohmann::json j = {{"name", x.name}, {"value", x.value}};
        if (x.has_target) {
            const bool met = x.at_most ? x.value <= x.target : x.value >= x.target;
            unmet += !met;
            j["target"] = x.target;
            j["met"] = met;
            std::printf("%-46s %12.3f %7s%.2f  %s\n", x.name.c_str(), x.value,
                        x.at_most ? "<= " : ">= ", x.target, met ? "yes" : "NO");
        } else {
            j["target"] = nullptr;
            j["met"] = nullptr;
            std::printf("%-46s %12.3f %10s  -\n", x.name.c_str(), x.value, "(none)");
        }
        all.push_back(j);
    }
    std::printf("%d of the targets not met\n", unmet);
    std::printf("%s\n", nlohmann::json{{"figures", all}}.dump().c_str());
    return 0;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "report")
        return report(args.size() > 1 ? args[1] : "", args.size() > 2 ? args[2] : "");
    if (args.empty())
        args = {"horde", "50", "horde", "200", "horde", "800", "allocs", "objects", "menu"};
    for (size_t i = 0; i < args.size(); ++i) {
        nlohmann::json j;
        if (args[i] == "horde" && i + 1 < args.size())
            j = horde(std::atoi(args[++i].c_str()));
        else if (args[i] == "allocs")
            j = firefight_allocations();
        else if (args[i] == "objects")
            j = objects_over_two_hours();
        else if (args[i] == "menu")
            j = menu_frame();
        else {
            std::fprintf(stderr,
                         "zdays_figures: unknown figure '%s' (horde N, allocs, objects, menu)\n",
                         args[i].c_str());
            return 2;
        }
        std::printf("%s\n", j.dump().c_str());
        std::fflush(stdout);
    }
    return 0;
}
