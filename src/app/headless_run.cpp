#include "app/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/game_content.h"

namespace zd {

int run_headless(Engine& e, const Options& o) {
    auto wall_start = std::chrono::steady_clock::now();
    const double seconds = o.seconds > 0 ? o.seconds : 10.0;
    const float dt = static_cast<float>(o.dt);
    const long total = std::max(1L, std::lround(seconds / o.dt));
    long frames = 0;
    while (frames < total && !e.app.quit_requested() && e.scene()) {
        e.frame(dt);
        ++frames;
    }
    const double game_seconds = frames * o.dt;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    nlohmann::json report;
    report["frames"] = frames;
    report["game_seconds"] = game_seconds;
    report["scene"] = e.scene() ? e.scene()->name() : "";
    report["wall_seconds"] = wall;
    report["seed"] = o.seed;
    add_run_report(e, report);
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
    return e.scene() ? 0 : 1;
}

}  // namespace zd
