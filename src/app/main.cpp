// zdays: the game, in a window or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "bot/auto_turret.h"
#include "bot/bot.h"
#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/input/replay.h"
#include "platform/log.h"
#include "platform/prefs/prefs_path.h"
#include "platform/prefs/sqlite_store.h"

#ifdef ZDAYS_HAVE_DESKTOP
#include "platform/desktop/desktop_app.h"
#endif

namespace {

std::unique_ptr<zd::PreferenceStore> open_store(const std::string& path) {
    zd::StoreOpenResult r = zd::open_sqlite_store(path);
    if (!r.error.empty()) zd::report_error(r.error);
    if (r.store) return std::move(r.store);
    zd::report_error("continuing with an in-memory store: progress made now will not be saved");
    return zd::make_memory_store();
}

}  // namespace

int main(int argc, char** argv) {
    zd::Options o;
    if (auto code = zd::parse_command_line(argc, argv, o)) return *code;
    // --replay: the recorded run's seed, scene and frame time, and (unless told) its length.
    zd::Replay replay;
    if (!o.replay.empty()) {
        std::string error;
        if (!zd::load_replay(o.replay, replay, error)) {
            zd::report_error(error);
            return 2;
        }
        if (!o.scene.empty() && o.scene != replay.header.scene) {
            zd::report_error("--scene '" + o.scene + "' differs from the replay's scene '" +
                             replay.header.scene + "'; drop --scene with --replay");
            return 2;
        }
        o.scene = replay.header.scene;
        o.seed = replay.header.seed, o.seed_given = true;
        o.dt = replay.header.dt;
        if (o.frames == 0 && o.seconds == 0) o.frames = std::max(1L, replay.frames);
    }
    if (!o.seed_given)
        o.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());

    // A headless run (a test, a benchmark, the bot) keeps its progress in memory unless it names
    // a file: it must never spend or add to the player's own saved progress by accident.
    std::unique_ptr<zd::PreferenceStore> store;
    if (o.headless && o.prefs.empty())
        store = zd::make_memory_store();
    else
        store = open_store(o.prefs.empty() ? zd::default_prefs_path() : o.prefs);
    zd::Engine engine(std::move(store), o.seed);

    std::FILE* log_file = nullptr;
    if (o.log == "-") {
        engine.log.sink = stderr;
    } else if (!o.log.empty()) {
        log_file = std::fopen(o.log.c_str(), "w");
        if (!log_file) {
            zd::report_error("cannot write the log file '" + o.log + "'");
            return 2;
        }
        engine.log.sink = log_file;
    }

    zd::register_game_scenes(engine);
    // The options: a run that stops by itself (a test, a benchmark, a picture) keeps them in
    // memory unless it names a file, and never changes the player's own.
    {
        std::string message;
        const std::string path = !o.options.empty() ? o.options
                                 : o.bounded()      ? std::string()
                                                    : zd::default_options_path();
        engine.options.open(path, message);  // a damaged file: the defaults, and why
        if (!message.empty()) zd::report_error(message);
        engine.language.set_folder(zd::content_dir());
        const std::string lang = o.lang.empty() ? engine.options.values().language : o.lang;
        std::string error;
        if (!engine.language.choose(lang, error)) zd::report_error(error);
    }
    // The launch aids asked for on the command line, and no others.
    if (o.bot) zd::install_bot(engine);
    if (o.auto_turret) zd::install_auto_turret(engine);
    if (!o.replay.empty()) zd::InputPlayer(std::move(replay)).install(engine);
    std::string first = o.scene.empty() ? zd::first_scene_name() : o.scene;
    // --record: last on the input hooks, so it sees what the frontend and the bot did.
    zd::InputRecorder recorder;
    if (!o.record.empty()) {
        std::string error;
        if (!recorder.open(o.record, {o.seed, first, o.dt}, error)) {
            zd::report_error(error);
            return 2;
        }
        recorder.install(engine);
    }
    if (engine.scene_list().empty()) return 2;  // no content: already said where it looked
    if (!engine.has_scene(first)) {
        zd::report_error("no scene named '" + first +
                         "'; known scenes: " + zd::scene_names(engine));
        return 2;
    }
    if (!engine.load_scene_now(first)) return 1;

    int rc = 0;
    if (o.headless) {
        rc = zd::run_headless(engine, o);
    } else {
#ifdef ZDAYS_HAVE_DESKTOP
        zd::DesktopOptions window;
        window.width = o.width, window.height = o.height;
        window.fullscreen = o.fullscreen;
        window.bindings = o.bindings;
        window.frames = o.frames;
        window.seconds = o.seconds;
        window.screenshot = o.screenshot;
        window.record_audio = o.record_audio;
        window.touch_controls = o.touch_controls;
        window.pictures = zd::content_dir() + "/pictures";
        zd::DesktopRun run = zd::run_desktop(engine, window);
        if (run.played && o.bounded())
            zd::print_run_report(engine, o, run.frames, run.game_seconds, run.wall_seconds);
        rc = run.code;
#else
        zd::report_error("this build has no window; run with --headless");
        rc = 2;
#endif
    }
    if (!o.record.empty()) {
        std::string error;
        if (!recorder.close(error)) {
            zd::report_error(error);
            if (rc == 0) rc = 1;
        }
    }
    if (log_file) std::fclose(log_file);
    return rc;
}
