/*
 * Turns the setup's flags into installed aids, after the game's scenes are registered, and builds
 * the report from the run's figures, then the bot's.
 */
#include "bot/launch_aids.h"

#include <nlohmann/json.hpp>

#include "bot/auto_turret.h"
#include "bot/bot.h"
#include "game/game_behaviours.h"
#include "run/endgame.h"
#include "run/run_report.h"

namespace zd {

void install_launch_aids(Engine& engine, const GameSetup& setup) {
    if (setup.bot) install_bot(engine);
    if (setup.auto_turret) install_auto_turret(engine);
}

void register_game_content(Engine& engine, const GameSetup& setup) {
    register_game_scenes(engine);
    install_launch_aids(engine, setup);
}

void add_run_report(Engine& engine, nlohmann::json& report) {
    report_run(engine.scene(), report);
    // Written after report_run(), so this tally replaces any "boss_kills" set there.
    report["boss_kills"] = endgame::kill_boss;
    report_bot(engine, report);
}

}  // namespace zd
