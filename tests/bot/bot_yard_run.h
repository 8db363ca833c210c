// Runs the real yard headless with the bot, in this process, and returns the headless report.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace zd::bot_test {

// `seconds` of game time at 0.02 s a frame, from a fresh preference store (a first launch).
nlohmann::json run_yard_with_bot(double seconds, uint64_t seed);

}  // namespace zd::bot_test
