// The headless runtime: the same game with no window, GPU or sound card.
#pragma once

#include "app/command_line.h"
#include "platform/engine.h"

namespace zd {

// Runs frames of o.dt until o.frames frames or o.seconds of game time have passed (10 s when
// neither is given) or the game quits, then prints one line of JSON on stdout. Returns the
// process exit code.
int run_headless(Engine& engine, const Options& o);
// How many frames of o.dt a headless run plays.
long headless_frame_count(const Options& o);
// What a headless run measured of its frames, for the report.
struct FrameFigures {
    double us_p50 = 0, us_p99 = 0, us_p100 = 0;  // the wall time of one frame, in microseconds
    double alive_seconds = 0;                    // game seconds the player had health left
};

// The one-line JSON report of a run that ended: frames, game and wall seconds, scene, seed, and
// every subsystem's figures, the state hash, and the frame figures where given.
void print_run_report(Engine& engine, const Options& o, long frames, double game_seconds,
                      double wall_seconds, const FrameFigures* figures = nullptr);

}  // namespace zd
