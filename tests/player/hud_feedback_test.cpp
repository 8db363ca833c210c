// The HUD's combat feedback in the yard, frame by frame: hit and kill marks when the run's
// tallies grow, the side a blow came from, the low-health vignette, and a crosshair that opens
// while firing and settles when the firing stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "game/game_behaviours.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "player/player_fixture.h"
#include "run/endgame.h"
#include "run/spawn_re.h"
#include "weapons/inventory.h"

namespace zd::test {
namespace {

class HudFeedbackYard : public ::testing::Test {
  protected:
    void SetUp() override {
        capture_errors(&errors);
        reset_touch_flags();
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard")) << (errors.empty() ? "" : errors.front());
        engine.frame(0.02f);
        s = engine.scene();
        p = Player::instance;
        ASSERT_NE(p, nullptr);
        SceneObject* o = s->find("Canvas/run_hud/combat_feedback");
        ASSERT_NE(o, nullptr);
        f = o->get<UiCombatFeedback>();
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override {
        reset_touch_flags();
        capture_errors(nullptr);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) engine.frame(0.02f);
    }

    std::vector<std::string> errors;
    Engine engine;
    Scene* s = nullptr;
    Player* p = nullptr;
    UiCombatFeedback* f = nullptr;
};

TEST_F(HudFeedbackYard, MarksAHitAndAKillThenFades) {
    EXPECT_EQ(f->hit, 0);
    endgame::dmg += 25;
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(f->hit, 1);
    EXPECT_EQ(f->kill, 0) << "damage alone is no kill";
    endgame::kill_boss += 1;
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(f->kill, 1);
    run(1.0f);
    EXPECT_EQ(f->hit, 0);
    EXPECT_EQ(f->kill, 0);
}

TEST_F(HudFeedbackYard, ABlowShowsTheSideItCameFrom) {
    // An attacker straight to the player's right, closer than anything else.
    SceneObject& attacker = s->create("attacker");
    attacker.tag = "enemy";
    const Vec3 at = p->object().position();
    attacker.set_position(at + p->object().right() * 1.0f);
    s->flush_creations();
    p->curr_hp -= 10;
    engine.frame(0.02f);
    ASSERT_EQ(f->damage.size(), 1u);
    EXPECT_NEAR(f->damage[0].bearing, 90, 2);
    EXPECT_FLOAT_EQ(f->damage[0].strength, 1);
    // Another blow from the same side refreshes the mark; one from behind adds a second.
    attacker.set_position(at - p->object().forward() * 1.0f);
    p->curr_hp -= 10;
    engine.frame(0.02f);
    ASSERT_EQ(f->damage.size(), 2u);
    EXPECT_NEAR(std::fabs(f->damage[1].bearing), 180, 2);
    run(2.0f);
    EXPECT_TRUE(f->damage.empty()) << "the marks fade out";
}

TEST_F(HudFeedbackYard, TheVignetteDeepensAsHealthRunsLow) {
    struct Case {
        float share, vignette;
    } cases[] = {{1.0f, 0}, {0.35f, 0}, {0.175f, 0.5f}, {0.01f, 0.97f}};
    for (const Case& c : cases) {
        p->curr_hp = p->max_hp * c.share;
        engine.frame(0.02f);
        EXPECT_NEAR(f->low_health, c.vignette, 0.02) << "at " << c.share << " of health";
    }
}

TEST_F(HudFeedbackYard, TheCrosshairOpensWhileFiringAndSettles) {
    // The pistol slot: a gun, not the knife's dot.
    SceneObject* two = s->find("Canvas/controls/btn_weapon1");
    ASSERT_NE(two, nullptr);
    UiButton& b = *two->get<UiButton>();
    b.press();
    engine.frame(0.02f);
    b.release();
    b.click();
    run(2.0f);
    ASSERT_NE(inventory::instance, nullptr);
    ASSERT_FALSE(f->dot) << "no gun in hand after choosing slot 2";
    const float rest = f->spread;
    mobile_control::is_mobile_fire = true;
    run(0.5f);
    EXPECT_GT(f->spread, rest + 3) << "the crosshair does not open while firing";
    mobile_control::is_mobile_fire = false;
    run(1.5f);
    EXPECT_NEAR(f->spread, rest, 0.5f);
}

TEST(HudFeedbackRest, AnArrowPointsToTheSupplyCaseWhileItWaits) {
    Engine engine;
    ASSERT_GT(register_game_scenes(engine), 0);
    GameSetup aids;
    aids.auto_turret = true;  // clears the days quickly, so the rest and its case come
    install_launch_aids(engine, aids);
    ASSERT_TRUE(engine.load_scene_now("yard"));
    engine.frame(0.02f);
    Scene& s = *engine.scene();
    auto* f = s.find("Canvas/run_hud/combat_feedback")->get<UiCombatFeedback>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->objective) << "no case before the first rest";
    bool seen = false;
    for (int i = 0; i < 50 * 240 && !seen; ++i) {
        engine.frame(0.02f);
        if (!f->objective) continue;
        seen = true;
        // The arrow's bearing is the case's direction from where the player looks.
        const SceneObject* c = nullptr;
        for (const SceneObject* k : spawn_re::instance->placed_cases())
            if (exists(k) && k->active_in_hierarchy()) c = k;
        ASSERT_NE(c, nullptr);
        const SceneObject& p = Player::instance->object();
        const Vec3 to = c->position() - p.position();
        const float side = to.x * p.right().x + to.z * p.right().z;
        const float ahead = to.x * p.forward().x + to.z * p.forward().z;
        EXPECT_NEAR(f->objective_bearing, std::atan2(side, ahead) * 57.29578f, 1.0f);
    }
    EXPECT_TRUE(seen) << "no supply case came in four minutes of the yard";
}

}  // namespace
}  // namespace zd::test
