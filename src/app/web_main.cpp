// zdays in the browser: the page's program. The same game as the desktop build, over the browser
// frontend; progress and options in the page's storage. The page's address may choose the start
// and the language for one visit: index.html?scene=NAME&seed=N&lang=en (tests, trying a map).
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bot/auto_turret.h"
#include "bot/bot.h"
#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web/web_app.h"
#include "platform/web/web_js.h"
#include "platform/web/web_options.h"
#include "platform/web/web_store.h"
#include "player/Player.h"
#include "weapons/gun_pistol.h"

namespace {

// "a=1&b=2" from the page's address, decoded by the page.
std::map<std::string, std::string> page_query() {
    std::map<std::string, std::string> out;
    // Strips tabs and newlines from names and values so that they can serve as separators:
    // ?scene=NAME&seed=7 arrives as scene, tab, NAME, newline, seed, tab, 7.
    const char* text = emscripten_run_script_string(
        "(function(){var o=[];new URLSearchParams(location.search).forEach(function(v,k){"
        "o.push(k.replace(/[\\t\\n]/g,'')+'\\t'+v.replace(/[\\t\\n]/g,''))});"
        "return o.join('\\n')})()");
    // Copied at once, because the buffer belongs to Emscripten and a later call may reuse it.
    std::string all = text ? text : "";
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        size_t tab = line.find('\t');
        // A repeated name keeps its last value. A name given without one maps to an empty string,
        // which is enough for the flags main looks up with count().
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    return out;
}

// Shots fired: cartridges leaving the magazines of the guns in the scene, counted every frame.
struct ShotCounter {
    const zd::Scene* scene = nullptr;
    // Magazine contents at the previous step, keyed by gun address; these stored pointers are
    // compared, not followed.
    std::map<const zd::gun_pistol*, int> last;
    long shots = 0;
    void step(zd::Engine& e) {
        zd::Scene* s = e.scene();
        // Addresses from a scene that has gone could match guns in the next one, so a change of
        // scene drops the old counts.
        if (s != scene) last.clear(), scene = s;
        if (!s) return;
        std::map<const zd::gun_pistol*, int> now;
        for (zd::gun_pistol* g : s->find_behaviours<zd::gun_pistol>()) {
            auto it = last.find(g);
            // Only a fall counts: 30 to 27 adds three shots, while a reload from 5 to 30 adds none
            // and becomes the new baseline. A gun seen for the first time has nothing to compare
            // with.
            if (it != last.end() && g->curr_ammo < it->second) shots += it->second - g->curr_ammo;
            now[g] = g->curr_ammo;
        }
        // Keeps only the guns found this frame, so a removed gun leaves no stale entry.
        last.swap(now);
    }
};

// Shared by the input hook that counts and the state report that reads.
ShotCounter g_shots;

void game_state(zd::Engine& e, nlohmann::json& out) {
    nlohmann::json report;
    zd::add_run_report(e, report);
    out["run"] = report;
    out["shots"] = g_shots.shots;
    zd::Scene* s = e.scene();
    if (zd::Player* p = s ? s->find_behaviour<zd::Player>() : nullptr) {
        zd::Vec3 pos = p->object().position();
        out["player"] = {{"position", {pos.x, pos.y, pos.z}}, {"hp", p->curr_hp}};
    } else {
        out["player"] = nullptr;
    }
}

}  // namespace

int main() {
    // The content is packed into the page's data at /content.
    setenv("ZDAYS_CONTENT_DIR", "/content", 0);
    std::map<std::string, std::string> q = page_query();
    uint64_t seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) | 1;
    if (auto it = q.find("seed"); it != q.end())
        seed = std::strtoull(it->second.c_str(), nullptr, 10);

    auto store = std::make_unique<zd::WebStore>();
    zd::WebStore* web_store = store.get();
    auto* engine = new zd::Engine(std::move(store), seed);  // lives as long as the page

    zd::register_game_scenes(*engine);
    zd::open_web_options(*engine, q.count("lang") ? q["lang"] : std::string());
    if (q.count("bot")) zd::install_bot(*engine);
    if (q.count("auto_turret")) zd::install_auto_turret(*engine);
    if (engine->scene_list().empty()) {
        zd_js_notice("The game's content is missing from this page's data.");
        return 2;
    }
    std::string first = zd::first_scene_name();
    if (auto it = q.find("scene"); it != q.end() && !it->second.empty()) first = it->second;
    if (!engine->has_scene(first)) {
        std::string why =
            "no scene named '" + first + "'; known scenes: " + zd::scene_names(*engine);
        zd::report_error(why);
        zd_js_notice(why.c_str());
        return 2;
    }
    if (!engine->load_scene_now(first)) {
        zd_js_notice("The first scene could not be loaded (see the console).");
        return 1;
    }
    engine->input_hooks.push_back([engine] { g_shots.step(*engine); });
    return zd::run_web(*engine, [web_store](zd::Engine& e, nlohmann::json& out) {
        game_state(e, out);
        out["store"] = {{"ok", web_store->storage_ok()},
                        {"failed_writes", web_store->failed_writes()},
                        {"keys", web_store->size()}};
    });
}
