/*
 * Plays the game for a set number of fixed-length frames, times each one and prints the outcome as
 * a single JSON line. run_headless asks headless_frame_count for the length, steps the engine in a
 * loop, sorts the measured times into percentiles and hands them to print_run_report. With audio
 * recording on, a local mixer is attached to the engine's audio for the length of the loop, and it
 * must be detached before the function returns and destroys it.
 */
#include "app/headless_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "bot/launch_aids.h"
#include "bot/state_hash.h"
#include "platform/audio/audio_recorder.h"
#include "platform/log.h"

namespace zd {

// A frame count wins over seconds. With neither given, 10 s at the default dt of 0.02 comes to 500
// frames; a span shorter than half a frame still plays one.
long headless_frame_count(const Options& o) {
    if (o.frames > 0) return o.frames;
    const double seconds = o.seconds > 0 ? o.seconds : Options::kDefaultHeadlessSeconds;
    // The limits of the command line keep this well inside a long.
    return std::max(1L, std::lround(seconds / o.dt));
}

void print_run_report(Engine& e, const Options& o, long frames, double game_seconds,
                      double wall_seconds, const FrameFigures* figures) {
    nlohmann::json report;
    report["frames"] = frames;
    report["game_seconds"] = game_seconds;
    report["scene"] = e.scene() ? e.scene()->name() : "";
    report["wall_seconds"] = wall_seconds;
    report["seed"] = o.seed;
    add_run_report(e, report);
    report["state_hash"] = state_hash_text(e.scene());
    // Without figures these keys are left out rather than written as zero.
    if (figures) {
        report["frame_us_p50"] = figures->us_p50;
        report["frame_us_p99"] = figures->us_p99;
        report["frame_us_p100"] = figures->us_p100;
        report["alive_seconds"] = figures->alive_seconds;
    }
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
}

int run_headless(Engine& e, const Options& o) {
    auto wall_start = std::chrono::steady_clock::now();
    const float dt = static_cast<float>(o.dt);
    const long total = headless_frame_count(o);
    long frames = 0;
    // --record-audio: the mixer runs at the game's pace and writes what it would play.
    std::unique_ptr<Mixer> mixer;
    AudioRecorder recorder;
    if (!o.record_audio.empty()) {
        mixer = std::make_unique<Mixer>();
        std::string error;
        if (!recorder.open(o.record_audio, *mixer, error)) {
            report_error(error);
            return 2;
        }
        e.audio.set_backend(mixer.get());
        e.audio.clip_seconds = [m = mixer.get()](const std::string& n) {
            return m->clip_seconds(n);
        };
    }
    std::vector<float> frame_us;
    // Reserves at most a million entries, about 4 MB, since the count may reach 100 million; a
    // longer run grows the vector as it goes.
    frame_us.reserve(static_cast<size_t>(std::min(total, 1'000'000L)));
    FrameFigures figures;
    long alive_frames = 0;
    while (frames < total && !e.app.quit_requested() && e.scene()) {
        const auto frame_start = std::chrono::steady_clock::now();
        e.frame(dt);
        frame_us.push_back(
            std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - frame_start)
                .count());
        ++frames;
        if (player_alive(e.scene())) ++alive_frames;
        if (mixer) {
            Vec3 at;
            Quat facing;
            if (e.scene()) listener_pose(*e.scene(), at, facing);
            mixer->update(e.audio, at, facing);
            mixer->render(o.dt);
        }
    }
    if (mixer) {  // the file is complete, and the engine no longer points at the mixer
        recorder.close();
        e.audio.set_backend(nullptr);
        e.audio.clip_seconds = nullptr;
    }
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    if (!frame_us.empty()) {
        std::sort(frame_us.begin(), frame_us.end());
        // Picks the sample at a fraction of the sorted list, rounded to a tenth of a microsecond:
        // with 500 frames, 0.5 gives index 249, 0.99 gives 494 and 1.0 the last, 499.
        auto at = [&](double q) {
            return std::round(double(frame_us[static_cast<size_t>(q * (frame_us.size() - 1))]) *
                              10) /
                   10;
        };
        figures.us_p50 = at(0.5), figures.us_p99 = at(0.99), figures.us_p100 = at(1.0);
    }
    figures.alive_seconds = alive_frames * o.dt;
    print_run_report(e, o, frames, frames * o.dt, wall, &figures);
    // A run that ends with no scene returns failure, though its report line is still printed.
    return e.scene() ? 0 : 1;
}

}  // namespace zd
