// The run's figures for the headless report: the day, the tallies, and the player's health and
// hunger, where the current scene has a director and a player.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/scene.h"

namespace zd {

// `scene` is the current scene, or null when there is none.
void report_run(Scene* scene, nlohmann::json& report);

}  // namespace zd
