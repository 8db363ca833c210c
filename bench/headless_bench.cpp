// Frames per second of the real yard, headless, with the bot playing: the whole game (physics,
// behaviours, the bot's touches) at the fixed 0.02 s frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bot/bot.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"

namespace {

void BM_YardHeadlessWithBot(benchmark::State& state) {
    zd::register_bot_support();
    const long frames = state.range(0);
    long total = 0;
    std::unique_ptr<zd::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();  // the last run's teardown and this one's loading are not frames
        engine.reset();
        engine = std::make_unique<zd::Engine>(zd::make_memory_store(), 1);
        zd::Engine& e = *engine;
        e.prefs().set_float("sensi", 1);  // as the settings seed it on a first launch
        zd::GameSetup setup;
        setup.bot = true;
        zd::register_game_content(e, setup);
        const bool loaded = e.load_scene_now("yard");
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the yard did not load");
            break;
        }
        for (long i = 0; i < frames && e.scene(); ++i) e.frame(0.02f);
        total += frames;
    }
    engine.reset();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(total),
                                               benchmark::Counter::kIsRate);
}
// 60 s and 5 minutes of game time: the first waves, then a yard full of corpses and bosses.
BENCHMARK(BM_YardHeadlessWithBot)->Arg(3000)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace
