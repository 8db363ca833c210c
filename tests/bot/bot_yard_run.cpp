/*
 * Loads the "yard" scene into an engine of its own with the bot switched on, steps it at 0.02 s a
 * frame and returns the run's report as JSON. Content is registered before the load, and a failed
 * load returns the report still null. With BOT_TRACE set in the environment, the loop also prints
 * the state of the fight every 25 frames.
 */
#include "bot/bot_yard_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/ui/ui.h"
#include "platform/render/render.h"
#include "platform/anim/animation_controller.h"

#include "bot/bot.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"

namespace zd::bot_test {

nlohmann::json run_yard_with_bot(double seconds, uint64_t seed) {
    register_bot_support();
    Engine e(make_memory_store(), seed);  // a first launch: the settings seed the sensitivity
    GameSetup setup;
    setup.bot = true;
    register_game_content(e, setup);
    nlohmann::json report;
    if (!e.load_scene_now("yard")) return report;
    // Rounded, because 0.02 has no exact binary form and truncating the quotient could lose a
    // frame: 900 seconds must give 45000.
    const long frames = std::lround(seconds / 0.02);
    long done = 0;
    for (; done < frames && e.scene() && !e.app.quit_requested(); ++done) {
        e.frame(0.02f);
        if (done % 25 == 0 && std::getenv("BOT_TRACE")) {
            Scene& s = *e.scene();
            auto txt = [&](const char* p) { auto* o = s.find(p); auto* t = o ? o->get<UiText>() : nullptr; return t ? t->text : std::string("?"); };
            SceneObject* pl = s.find("Player");
            if (!pl) continue;
            Vec3 pp = pl->position();
            int alive = 0, bigs = 0, pol = 0; float nd = 1e9f, bd = 1e9f;
            auto en = s.find_with_tag("enemy"); for (auto* q : s.find_with_tag("police")) en.push_back(q);
            for (SceneObject* z : en) {
                auto* a = z->get<AnimationController>();
                // An enemy with no animation controller counts as alive; only a set "isdie" drops
                // it.
                if (a && a->get_bool("isdie")) continue;
                ++alive; nd = std::min(nd, distance(z->position(), pp));
                if (z->tag == "police") ++pol;
                auto* sm = z->get_in_children<SkinnedMesh>();
                // A big is a living enemy, not police, whose skinned mesh is not "zombie"; bd
                // stays at 1e9 when there is none.
                if (sm && sm->mesh != "zombie" && z->tag != "police") { ++bigs; bd = std::min(bd, distance(z->position(), pp)); }
            }
            std::printf("t=%.1f hp=%s ammo=%s gren=%s alive=%d pol=%d nd=%.1f bigs=%d bd=%.1f pos=(%.1f,%.1f) hunger=%s\n", done*0.02, txt("Canvas/hud/hp_bg/hp_text").c_str(), txt("Canvas/hud/ammo").c_str(), txt("Canvas/hud/genade").c_str(), alive, pol, nd, bigs, bd, pp.x, pp.z, "");
        }
    }
    report["frames"] = done;
    report["scene"] = e.scene() ? e.scene()->name() : "";
    add_run_report(e, report);
    return report;
}

}  // namespace zd::bot_test
