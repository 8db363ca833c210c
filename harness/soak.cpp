// The soak: the bot plays each map for a long stretch of game time with several seeds. Every
// frame the run director's alive counts must equal the living enemies it counts, no position,
// velocity or health may be NaN or infinite, and the scene's objects and the process's memory
// must stay bounded. A fallen player starts the map again (a new run), until the time is played.
// Runs are deterministic by seed: a failure prints the map, the seed and the frame to replay.
//
//   build/zdays_soak                       2 game hours per map and seed, 3 seeds (the long form)
//   build/zdays_soak --minutes 5           the CI form
//   build/zdays_soak --map yard --seed 2 --minutes 30
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "enemies/Normal_zombie.h"
#include "enemies/Police_enemy.h"
#include "enemies/boss.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene.h"
#include "player/Player.h"
#include "run/gamemanager.h"

namespace zd {
namespace {

// The resident memory of this process in megabytes.
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class T>
int living(Scene& s) {
    int n = 0;
    for (T* e : s.find_behaviours<T>())
        if (!e->isdie && !e->object().destroyed()) ++n;
    return n;
}

struct Limits {
    size_t max_objects = 20000;
    double max_growth_mb = 300;  // resident memory growth from the first minute to the end
};

// The checks of one frame; an empty string when all hold.
std::string check_frame(Scene& s) {
    if (gamemanager* gm = gamemanager::instance) {
        const int zombies = living<Normal_zombie>(s) + living<Police_enemy>(s);
        if (gm->curr_quantity != zombies)
            return "the director counts " + std::to_string(gm->curr_quantity) +
                   " living zombies and police, the scene holds " + std::to_string(zombies);
        const int bosses = living<boss>(s);
        if (gm->curr_quantity_boss != bosses)
            return "the director counts " + std::to_string(gm->curr_quantity_boss) +
                   " living bosses, the scene holds " + std::to_string(bosses);
    }
    for (SceneObject* o : s.live_objects()) {
        if (!finite(o->position())) return "object '" + o->path() + "' is at a NaN position";
        if (const RigidBody* rb = o->get<RigidBody>(); rb && !finite(rb->velocity()))
            return "object '" + o->path() + "' has a NaN velocity";
    }
    for (enemy_skeleton* e : s.find_behaviours<enemy_skeleton>())
        if (!std::isfinite(e->enemy_hp_curr) || !std::isfinite(e->enemy_hp_max))
            return "enemy '" + e->object().path() + "' has a health that is no number";
    if (Player* p = Player::instance)
        if (!std::isfinite(p->curr_hp) || !std::isfinite(p->curr_hurry) ||
            !std::isfinite(p->curr_stamina))
            return "the player's gauges are no numbers";
    return "";
}

struct Result {
    bool ok = true;
    double hours = 0;
    long runs = 0;
};

Result soak(const std::string& map, uint64_t seed, double minutes, const Limits& limits) {
    Result r;
    Engine e(make_memory_store(), seed);
    GameSetup setup;
    setup.bot = true;
    register_game_content(e, setup);
    const float dt = 0.02f;
    const long frames = static_cast<long>(minutes * 60 / dt);
    double first_minute_mb = 0;
    size_t most_objects = 0;
    for (long f = 0; f < frames; ++f) {
        if (!e.scene() || e.scene()->name() != map) {
            // The first frame, or the player fell and the results came up: a new run.
            if (!e.load_scene_now(map)) {
                std::fprintf(stderr, "soak: cannot load the map '%s'\n", map.c_str());
                r.ok = false;
                return r;
            }
            ++r.runs;
        }
        e.frame(dt);
        Scene& s = *e.scene();
        std::string problem = s.name() == map ? check_frame(s) : "";
        most_objects = std::max(most_objects, s.object_count());
        if (problem.empty() && s.object_count() > limits.max_objects)
            problem = std::to_string(s.object_count()) + " scene objects";
        if (f == static_cast<long>(60 / dt)) first_minute_mb = resident_mb();
        if (problem.empty() && first_minute_mb > 0 && f % 3000 == 0 &&
            resident_mb() - first_minute_mb > limits.max_growth_mb)
            problem = "memory grew from " + std::to_string(first_minute_mb) + " MB to " +
                      std::to_string(resident_mb()) + " MB";
        if (!problem.empty()) {
            std::fprintf(stderr,
                         "soak: %s, seed %llu, frame %ld (%.1f s of game time): %s\n"
                         "replay: zdays --headless --bot --scene %s --seed %llu --frames %ld\n",
                         map.c_str(), static_cast<unsigned long long>(seed), f, f * dt,
                         problem.c_str(), map.c_str(), static_cast<unsigned long long>(seed),
                         f + 1);
            r.ok = false;
            return r;
        }
    }
    r.hours = frames * dt / 3600.0;
    std::printf(
        "soak: %-13s seed %llu: %.2f game hours in %ld run(s), at most %zu objects, "
        "%.0f MB resident\n",
        map.c_str(), static_cast<unsigned long long>(seed), r.hours, r.runs, most_objects,
        resident_mb());
    std::fflush(stdout);
    return r;
}

int main_soak(int argc, char** argv) {
    double minutes = 120;
    std::vector<std::string> maps = {"Maingameplay", "map_island", "training", "yard"};
    std::vector<uint64_t> seeds = {1, 2, 3};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atof(argv[++i]);
        } else if (a == "--map" && i + 1 < argc) {
            maps = {argv[++i]};
        } else if (a == "--seed" && i + 1 < argc) {
            seeds = {std::strtoull(argv[++i], nullptr, 10)};
        } else {
            std::fprintf(stderr, "usage: %s [--minutes M] [--map NAME] [--seed N]\n", argv[0]);
            return 2;
        }
    }
    if (!(minutes > 0)) return 2;
    double hours = 0;
    for (const std::string& map : maps)
        for (uint64_t seed : seeds) {
            Result r = soak(map, seed, minutes, Limits{});
            if (!r.ok) return 1;
            hours += r.hours;
        }
    std::printf("soak: %.1f game hours played, every check held\n", hours);
    return 0;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) {
    return zd::main_soak(argc, argv);
}
