// Runs a real map headless with the bot, in this process, and returns the headless report.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zd::bot_test {

// `seconds` of game time at 0.02 s a frame, from a fresh preference store (a first launch).
nlohmann::json run_scene_with_bot(const std::string& scene, double seconds, uint64_t seed);

}  // namespace zd::bot_test
