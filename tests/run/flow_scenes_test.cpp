// The small behaviours between scenes: the intro, the loading screen, the credits, the exit zone
// and the training ground, each on a scene built in code.
#include <gtest/gtest.h>

#include <string>

#include "menu/Menu_manager.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/player_fixture.h"
#include "run/Intro_manger.h"
#include "run/credit_manager.h"
#include "run/exit_to_menu.h"
#include "run/loading_scene.h"
#include "run/training_text.h"
#include "run/traning_manager.h"

namespace zd::test {
namespace {

// Holds an engine with an empty scene, the intro behaviour and its skip button. The menu is
// registered under its own name with a builder that adds nothing, so a test can watch the change
// of scene really happen. The fade time and the button are assigned before flush_creations, so
// both are in place when the pending creations are processed.
struct IntroScene {
    IntroScene() {
        engine.register_scene("menu_fps", [](Scene&) { return true; });
        s = &engine.start_empty_scene("intro_test");
        skip = &s->create("button_skip");
        intro = &s->create("Intro").add<Intro_manger>();
        intro->max_time_fade = 1;
        intro->button_skip = skip;
        s->flush_creations();
    }
    // A quarter second is exact in binary floating point, so 179 steps add up to exactly 44.75 and
    // a test can stop one frame short of a limit.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    Engine engine;
    Scene* s = nullptr;
    SceneObject* skip = nullptr;
    Intro_manger* intro = nullptr;
};

TEST(FlowIntro, HandsOverToTheMenuAfterFortyFiveSecondsWithoutInput) {
    IntroScene w;
    w.frames(179);  // 44.75 s
    // An empty name means that no change of scene has been asked for.
    EXPECT_EQ(w.engine.requested_scene(), "");
    EXPECT_FALSE(w.skip->active_self());
    w.engine.frame(0.25f);  // the clock reaches 45 s during this frame
    // The change must be complete after this second frame.
    w.engine.frame(0.25f);
    ASSERT_NE(w.engine.scene(), nullptr);
    EXPECT_EQ(w.engine.scene()->name(), "menu_fps");
}

TEST(FlowIntro, SkipButtonLoadsTheMenu) {
    IntroScene w;
    w.engine.frame(0.25f);
    w.intro->click_skip();
    // No frame runs after the click, so the request is checked here and not the active scene.
    EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
}

// A second tap while the button shows does not restart the count.
TEST(FlowIntro, TapShowsTheSkipButtonForTheFadeTime) {
    IntroScene w;
    w.engine.frame(0.25f);
    EXPECT_FALSE(w.skip->active_self());
    w.intro->click_creen();
    w.frames(2);  // 0.5 s
    EXPECT_TRUE(w.skip->active_self());
    // If this tap restarted the count at 0.5 s, it would end at 1.5 s and the checks after the 1 s
    // frame would fail.
    w.intro->click_creen();
    w.engine.frame(0.25f);  // 0.75 s
    EXPECT_TRUE(w.skip->active_self());
    w.engine.frame(0.25f);  // 1 s: the count ends, the button still shows this frame
    EXPECT_TRUE(w.skip->active_self());
    EXPECT_FALSE(w.intro->is_click);
    EXPECT_FLOAT_EQ(w.intro->curr_time_fade, 0);
    w.engine.frame(0.25f);
    EXPECT_FALSE(w.skip->active_self());
}

// Builds a loading screen for one map number. The number travels through the static
// Menu_manager::numb_scene, so it is written before the behaviour exists, and each new fixture
// overwrites what the last one left.
struct LoadingScene {
    explicit LoadingScene(int map) {
        Menu_manager::numb_scene = map;
        for (const char* name : {"training", "Maingameplay", "map_island"})
            engine.register_scene(name, [](Scene&) { return true; });
        s = &engine.start_empty_scene("loading_test");
        SceneObject& o = s->create("Loading");
        l = &o.add<loading_scene>();
        l->max_time = 3;
        l->bar = &s->create("bar").add<UiImage>();
        l->text_loading = &s->create("text").add<UiText>();
        l->panel = &s->create("panel");
        background = &l->panel->add<UiImage>();
        // A marker picture: if it is still there after a frame, the screen chose no background.
        background->picture = "as_set";
        // The order matters, because the map number picks the picture by position: 1 gives
        // bg_town.
        for (const char* pic : {"bg_training", "bg_town", "bg_island"}) {
            UiImage& holder = s->create(pic).add<UiImage>();
            holder.picture = pic;
            l->image_panel.push_back(&holder);
        }
        s->flush_creations();
    }
    Engine engine;
    Scene* s = nullptr;
    loading_scene* l = nullptr;
    UiImage* background = nullptr;
};

TEST(FlowLoading, BarAndPercentFollowTheTime) {
    LoadingScene w(1);
    for (int i = 0; i < 6; ++i) w.engine.frame(0.25f);  // 1.5 s of 3
    EXPECT_FLOAT_EQ(w.l->bar->fill_amount, 0.5f);
    EXPECT_EQ(w.l->text_loading->text, "50%");
    EXPECT_EQ(w.engine.requested_scene(), "");
}

struct MapCase {
    int map;
    const char* background;
    const char* scene;  // the loading screen itself when nothing is loaded
};

TEST(FlowLoading, ShowsTheMapsBackgroundAndLoadsItWhenTheTimeRunsOut) {
    // Maps 3 and -1 lie just outside the three known ones, on either side. They must leave the
    // marker picture alone and keep the loading screen up.
    const MapCase cases[] = {
        {0, "bg_training", "training"}, {1, "bg_town", "Maingameplay"},
        {2, "bg_island", "map_island"}, {3, "as_set", "loading_test"},
        {-1, "as_set", "loading_test"},
    };
    for (const MapCase& c : cases) {
        // Adds the map number to any failure message from this round of the loop.
        SCOPED_TRACE(c.map);
        LoadingScene w(c.map);
        w.engine.frame(0.5f);
        EXPECT_EQ(w.background->picture, c.background);
        for (int i = 0; i < 4; ++i) w.engine.frame(0.5f);  // 2.5 s
        EXPECT_EQ(w.engine.scene()->name(), "loading_test");
        w.engine.frame(0.5f);  // 3 s: the time runs out, the change follows the frame
        EXPECT_EQ(w.engine.scene()->name(), c.scene);
    }
}

// With no map to go to the screen stays, its time held at the end.
TEST(FlowLoading, TheFrameThatOvershootsShowsMoreThanAHundred) {
    LoadingScene w(7);
    w.engine.frame(3.3f);
    // The text comes from the time before it is held back: 3.3 / 3 gives 110%, and only then does
    // curr_time return to 3.
    EXPECT_EQ(w.l->text_loading->text, "110%");
    EXPECT_FLOAT_EQ(w.l->curr_time, 3);
    w.engine.frame(0.5f);
    // The held 3 s plus 0.5 s gives 3.5 / 3 = 1.1667. The percentage is cut, not rounded, so it
    // reads 116 and not 117.
    EXPECT_EQ(w.l->text_loading->text, "116%");
    EXPECT_FLOAT_EQ(w.l->bar->fill_amount, 3.5f / 3);
    EXPECT_EQ(w.engine.scene()->name(), "loading_test");
}

TEST(FlowExit, OnlyThePlayerEnteringTheZoneGoesBackToTheMenu) {
    Engine engine;
    Scene& s = engine.start_empty_scene("exit_test");
    exit_to_menu& zone = s.create("exit_zone").add<exit_to_menu>();
    SceneObject& zombie = s.create("zombie");
    zombie.tag = "enemy";
    SceneObject& player = s.create("Player");
    player.tag = "Player";
    s.flush_creations();
    // Hands the zone a contact directly, so the test needs no colliders and no physics step.
    auto touch = [&](SceneObject* other) {
        Contact c;
        c.other = other;
        zone.on_trigger_enter(c);
    };
    // The touches that must do nothing come first, since a request left by the player would hide a
    // wrong one. A contact without an object has to be tolerated too.
    touch(&zombie);
    touch(nullptr);
    EXPECT_EQ(engine.requested_scene(), "");
    touch(&player);
    EXPECT_EQ(engine.requested_scene(), "menu_fps");
}

TEST(FlowCredits, ReturnButtonLoadsTheMenu) {
    Engine engine;
    Scene& s = engine.start_empty_scene("credit_test");
    credit_manager& c = s.create("Credit").add<credit_manager>();
    s.flush_creations();
    c.click_quit();
    EXPECT_EQ(engine.requested_scene(), "menu_fps");
}

TEST(FlowTraining, PlayerStartsWithHalfHealthAndHalfBattery) {
    PlayerRig rig;
    traning_manager& t = rig.s->create("Training").add<traning_manager>();
    rig.begin();
    EXPECT_EQ(t.p, rig.body);
    EXPECT_TRUE(t.is_dmg);
    EXPECT_FLOAT_EQ(rig.p->curr_hp, rig.p->max_hp / 2);
    EXPECT_FLOAT_EQ(rig.p->curr_batt, rig.p->max_batt / 2);
    // Done once: later changes stand.
    rig.p->curr_hp = rig.p->max_hp;
    // Were the halving repeated each frame, health would drop from full again here.
    rig.frame();
    EXPECT_FLOAT_EQ(rig.p->curr_hp, rig.p->max_hp);
}

TEST(FlowTraining, BoardsFaceThePlayerStandingUpright) {
    PlayerRig rig;
    SceneObject& board = rig.s->create("board");
    board.set_position({0, 2, 10});
    training_text& t = board.add<training_text>();
    rig.begin();
    // The player stands at the same z as the board and 10 m along x, so the expected direction is
    // exactly +x.
    rig.body->set_position({10, 0.05f, 10});
    rig.frame();
    EXPECT_FLOAT_EQ(t.vec.x, rig.body->position().x);
    // The target keeps the board's own height of 2. Aiming at the player's 0.05 would tilt the
    // board down, with a forward y of about -0.19.
    EXPECT_FLOAT_EQ(t.vec.y, 2);
    EXPECT_FLOAT_EQ(t.vec.z, rig.body->position().z);
    const Vec3 f = board.forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_NEAR(f.z, 0, 1e-4);
}

}  // namespace
}  // namespace zd::test
