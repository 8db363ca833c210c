// Puts the bot on an engine's input hooks for `--bot`, and its counts into the headless report.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "bot/bot.h"
#include "platform/engine.h"

namespace zd {

namespace {

// The bot of each engine that has one. The engine's input hook owns the bot, so an entry
// expires with its engine.
std::map<const Engine*, std::weak_ptr<Bot>>& bots() {
    static std::map<const Engine*, std::weak_ptr<Bot>> all;
    return all;
}

}  // namespace

void install_bot(Engine& engine) {
    auto bot = std::make_shared<Bot>(engine);
    bots()[&engine] = bot;
    engine.input_hooks.push_back([bot] { bot->step(); });
    auto previous = engine.on_scene_loaded;
    engine.on_scene_loaded = [previous, bot](Scene& s) {
        if (previous) previous(s);
        bot->reset();
    };
}

void report_bot(Engine& engine, nlohmann::json& report) {
    auto it = bots().find(&engine);
    if (it == bots().end()) return;
    if (auto bot = it->second.lock()) bot->report(report);
}

}  // namespace zd
