// The headless runtime: the same game with no window, GPU or sound card.
#pragma once

#include "app/command_line.h"
#include "platform/engine.h"

namespace zd {

// Runs frames of o.dt until o.seconds of game time have passed or the game quits, then prints one
// line of JSON on stdout. Returns the process exit code.
int run_headless(Engine& engine, const Options& o);

}  // namespace zd
