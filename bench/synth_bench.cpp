/*
 * Measures how long the game's sound clips take to synthesise, first all families in one pass with
 * a samples-per-second rate, then each family as its own benchmark registered during static
 * initialisation; both register the game's sounds before asking for the family list.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/sound_recipes.h"
#include "platform/audio/synth.h"

namespace {

// What loading a scene costs when every family's clip is made once.
void BM_SynthAllFamiliesOnce(benchmark::State& state) {
    zd::register_game_sounds();
    const std::vector<std::string> families = zd::clip_families();
    std::size_t samples = 0;
    for (auto _ : state) {
        for (const std::string& f : families) {
            zd::PcmClip clip = zd::synthesize_clip(f);
            samples += clip.samples.size();
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthAllFamiliesOnce)->Unit(benchmark::kMillisecond);

// One family at a time, to see which recipe is dear.
const bool kPerFamily = [] {
    zd::register_game_sounds();
    for (const std::string& f : zd::clip_families()) {
        // The name is captured by value because the benchmark runs long after this loop and its
        // list are gone.
        benchmark::RegisterBenchmark(("BM_SynthClip/" + f).c_str(), [f](benchmark::State& state) {
            for (auto _ : state) {
                zd::PcmClip clip = zd::synthesize_clip(f);
                benchmark::DoNotOptimize(clip.samples.data());
            }
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
