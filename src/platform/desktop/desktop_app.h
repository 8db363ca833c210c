// The desktop frontend: a window, the renderer, the UI, the controls and the sound.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zd {

// What a launch asks of the window (main() fills it from the command line).
struct DesktopOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string bindings;        // a file of key bindings; empty = the default ones
    long frames = 0;             // stop after this many frames of 1/60 s (0: not given)
    double seconds = 0;          // stop after this many real seconds of play (0: not given)
    std::string screenshot;      // a PNG of the last of `frames` frames
    std::string pictures;        // the folder of the UI's pictures (NAME.png)
    std::string record_audio;    // a WAV file to write what the mixer plays to (empty: none)
    std::string touch_controls;  // "fade" or "always" (remembered); empty: as last set
};

struct DesktopRun {
    int code = 0;         // the process exit code
    bool played = false;  // a window opened and frames ran
    long frames = 0;
    double game_seconds = 0;  // real seconds fed to the game
    double wall_seconds = 0;
};

// Whether the on-screen controls stay shown: `mode` ("always" / "fade", from the command line)
// when given, else the options file's choice, else one an older version kept with the saved
// progress (copied into the options file then), else false. A change is written to the options.
bool touch_controls_always(Engine& engine, const std::string& mode);

// Runs the game in a window until the player quits; with o.frames, for that many frames of
// 1/60 s (then writes o.screenshot); with o.seconds, in real time until that much time was
// played. Frames are capped at the display's refresh rate (60 when it is unknown) even where
// vsync does nothing, and a minimised or hidden window only waits for events.
DesktopRun run_desktop(Engine& engine, const DesktopOptions& o);

}  // namespace zd
