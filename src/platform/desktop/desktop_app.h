// The desktop frontend: a window, the renderer, the UI, the controls and the sound.
#pragma once

#include "app/command_line.h"
#include "platform/engine.h"

namespace zd {

// Runs the game in a window until the player quits (or, with o.frames, for that many frames,
// then writes o.screenshot). Returns the process exit code.
int run_desktop(Engine& engine, const Options& o);

}  // namespace zd
