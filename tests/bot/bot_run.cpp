#include "bot/bot_run.h"

#include <cmath>

#include "bot/bot.h"
#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"

namespace zd::bot_test {

nlohmann::json run_scene_with_bot(const std::string& scene, double seconds, uint64_t seed) {
    Engine e(make_memory_store(), seed);  // a first launch: the settings seed the sensitivity
    GameSetup setup;
    setup.bot = true;
    register_game_content(e, setup);
    nlohmann::json report;
    if (!e.load_scene_now(scene)) return report;
    const long frames = std::lround(seconds / 0.02);
    long done = 0;
    for (; done < frames && e.scene() && !e.app.quit_requested(); ++done) e.frame(0.02f);
    report["frames"] = done;
    report["scene"] = e.scene() ? e.scene()->name() : "";
    add_run_report(e, report);
    return report;
}

}  // namespace zd::bot_test
