// The browser frontend's loop: the session on the page's canvas, the page's events, and one frame
// per animation frame (emscripten_set_main_loop). The page reads the game's state for its tests
// with Module.zdaysState() (zd_web_state).
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"

namespace zd {

// Adds what the app knows of the game to the page's state (the run's figures, the player).
using WebStateSource = std::function<void(Engine&, nlohmann::json&)>;

// Starts the game on the page; returns only on failure (the reason is on the page), with the exit
// code. `engine` must outlive the page (the loop keeps running after main returns).
int run_web(Engine& engine, WebStateSource state);

}  // namespace zd
