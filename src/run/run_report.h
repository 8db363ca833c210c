// The run's figures for the headless report: the day, the tallies, and the player's health and
// hunger, where the current scene has a director and a player.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"

namespace zd {

void report_run(Engine& engine, nlohmann::json& report);

}  // namespace zd
