#include "bot/bot_run.h"

#include <cmath>

#include "bot/bot.h"
#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"
#include "player/mobile_control.h"

namespace zd::bot_test {

nlohmann::json run_scene_with_bot(const std::string& scene, double seconds, uint64_t seed) {
    // A launch starts with no finger on the screen. The touch flags are class-wide and outlive
    // an engine: a run cut off by the clock while the bot held fire or run would otherwise hand
    // the next run of this process a held button (and a player who can never swap weapons).
    using mc = mobile_control;
    for (bool* flag :
         {&mc::is_mobile_fire, &mc::is_mobile_jump, &mc::is_mobile_reload, &mc::is_mobile_run,
          &mc::is_mobile_night, &mc::is_mobile_genade, &mc::is_mobile_aim, &mc::is_weapon_0,
          &mc::is_weapon_1, &mc::is_weapon_2, &mc::is_pause})
        *flag = false;
    mc::numb_weapon = 0;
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
