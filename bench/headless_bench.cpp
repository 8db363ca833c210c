// Frames per second of the real yard, headless, with the bot playing: the whole game (physics,
// behaviours, the bot's touches) at the fixed 0.02 s frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bot/bot.h"
#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"

namespace {

void BM_YardHeadlessWithBot(benchmark::State& state) {
    const long frames = state.range(0);
    long total = 0;
    std::unique_ptr<zd::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();  // the last run's teardown and this one's loading are not frames
        engine.reset();
        engine = std::make_unique<zd::Engine>(zd::make_memory_store(), 1);  // a first launch
        zd::Engine& e = *engine;
        zd::GameSetup setup;
        setup.bot = true;
        zd::register_game_content(e, setup);
        const bool loaded = e.load_scene_now("yard");
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the yard did not load");
            break;
        }
        // Only frames of the yard count: a fallen player's run ends in the cheap end screen.
        long i = 0;
        for (; i < frames && e.scene() && e.scene()->name() == "yard"; ++i) e.frame(0.02f);
        total += i;
    }
    engine.reset();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
// The first minute (the first waves), and three minutes (the bosses come).
BENCHMARK(BM_YardHeadlessWithBot)->Arg(3000)->Arg(9000)->Unit(benchmark::kMillisecond);

}  // namespace
