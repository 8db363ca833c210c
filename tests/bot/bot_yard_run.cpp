#include "bot/bot_yard_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "platform/render/render.h"
#include "platform/anim/animation_controller.h"

#include "bot/bot.h"
#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"

namespace zd::bot_test {

nlohmann::json run_yard_with_bot(double seconds, uint64_t seed, float sensi) {
    register_bot_support();
    Engine e(make_memory_store(), seed);
    e.prefs().set_float("sensi", sensi);
    GameSetup setup;
    setup.bot = true;
    register_game_content(e, setup);
    nlohmann::json report;
    if (!e.load_scene_now("yard")) return report;
    const long frames = std::lround(seconds / 0.02);
    long done = 0;
    const bool trace = std::getenv("BOT_TRACE") != nullptr;
    for (; done < frames && e.scene() && !e.app.quit_requested(); ++done) {
        e.frame(0.02f);
        if (trace && done % 25 == 0) {
            Scene& s = *e.scene();
            auto txt = [&](const char* p) { auto* o = s.find(p); auto* t = o ? o->get<UiText>() : nullptr; return t ? t->text : std::string("?"); };
            SceneObject* pl = s.find("Player");
            if (!pl) { std::printf("t=%.1f scene=%s\n", done*0.02, s.name().c_str()); continue; }
            Vec3 pp = pl->position();
            int alive = 0, bigs = 0; float nd = 1e9f, bd = 1e9f;
            for (SceneObject* z : s.find_with_tag("enemy")) {
                auto* a = z->get<AnimationController>();
                if (a && a->get_bool("isdie")) continue;
                ++alive; nd = std::min(nd, distance(z->position(), pp));
                auto* sm = z->get_in_children<SkinnedMesh>();
                if (sm && sm->mesh != "zombie") { ++bigs; bd = std::min(bd, distance(z->position(), pp)); }
            }
            std::printf("t=%.1f hp=%s ammo=%s gren=%s day=%s alive=%d nd=%.1f bigs=%d bd=%.1f pos=(%.1f,%.1f)\n", done*0.02, txt("Canvas/hud/hp_bg/hp_text").c_str(), txt("Canvas/hud/ammo").c_str(), txt("Canvas/hud/genade").c_str(), txt("Canvas/run_hud/day").c_str(), alive, nd, bigs, bd, pp.x, pp.z);
        }
    }
    report["frames"] = done;
    report["scene"] = e.scene() ? e.scene()->name() : "";
    add_run_report(e, report);
    return report;
}

}  // namespace zd::bot_test
