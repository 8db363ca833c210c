// The desktop frontend: a window, the renderer, the UI, the controls and the sound.
#pragma once

#include "app/command_line.h"
#include "platform/engine.h"

namespace zd {

struct DesktopRun {
    int code = 0;         // the process exit code
    bool played = false;  // a window opened and frames ran
    long frames = 0;
    double game_seconds = 0;  // real seconds fed to the game
    double wall_seconds = 0;
};

// Runs the game in a window until the player quits; with o.frames, for that many frames of
// 1/60 s (then writes o.screenshot); with o.seconds, in real time until that much time was
// played. Frames are capped at the display's refresh rate (60 when it is unknown) even where
// vsync does nothing, and a minimised or hidden window only waits for events.
DesktopRun run_desktop(Engine& engine, const Options& o);

}  // namespace zd
