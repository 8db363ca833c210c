// The game's real scene files: every scene loads cleanly, and a whole launch runs headless from
// the intro through the menu, the loading screen and a map to the results and back, by pressing
// the buttons the scenes bind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "menu/up_stat_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "run/Intro_manger.h"
#include "run/endgame.h"
#include "run/exit_to_menu.h"
#include "run/gamemanager.h"
#include "run/loading_scene.h"
#include "run/traning_manager.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own Engine with the real scene files registered, while the money, tallies and
// spawn choice are statics shared by the whole process. SetUp and TearDown therefore put statics
// back by hand, or one test's run would colour the next.
class FlowContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log writes into this fixture's vector through a raw pointer until TearDown passes
        // null. Without that second call the pointer would outlive the vector.
        capture_errors(&errors);
        manager_money::money = 0;
        endgame::reset();
        gamemanager::number_location_spawn_point = 0;
        // A count of zero means no scene file was found. The fatal check in SetUp keeps the test
        // body from running against an empty engine.
        ASSERT_GT(register_scene_files(engine, (fs::path(content_dir()) / "scenes").string(),
                                       game_behaviours()),
                  0);
    }
    void TearDown() override {
        capture_errors(nullptr);
        endgame::reset();
        manager_money::money = 0;
    }
    // An empty name when no scene is loaded turns a failed load into a readable mismatch instead
    // of a null dereference.
    std::string scene() { return engine.scene() ? engine.scene()->name() : ""; }
    void frames(float seconds, float dt = 0.02f) {
        // Steps until the summed time reaches the asked span: 0.2 s at 0.02 is about ten frames,
        // and float rounding may add or drop one. Checks after it should leave some margin.
        for (float t = 0; t < seconds; t += dt) engine.frame(dt);
    }
    // Presses a button of the current scene, as a finger would, and lets the frame run.
    void press(const std::string& path) {
        // The fatal checks here leave only this helper, not the calling test, so callers check the
        // scene or panel afterwards. It also does not ask whether the button is shown, which is
        // why tests look at active_self of the panel themselves.
        SceneObject* o = engine.scene()->find(path);
        ASSERT_NE(o, nullptr) << path << " in " << scene();
        UiButton* b = o->get<UiButton>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_FALSE(b->on_click.empty()) << path;
        b->click();
        // A scene change asked for by the handler is carried out during a frame, so the caller can
        // read the new scene's name right after press returns.
        engine.frame(0.02f);
    }
    std::string text(const std::string& path) {
        // A missing object or label comes back as a marker holding its path, so the comparison
        // fails with the place named rather than crashing.
        SceneObject* o = engine.scene()->find(path);
        return o && o->get<UiText>() ? o->get<UiText>()->text : "<no label at " + path + ">";
    }

    std::vector<std::string> errors;
    Engine engine;
};

TEST_F(FlowContent, EverySceneLoadsAndRunsWithoutAnError) {
    const std::vector<std::string> expected = {"intro",    "menu_fps",     "Loading",
                                               "credit",   "Maingameplay", "map_island",
                                               "training", "endgame",      "yard"};
    // The list is a minimum, not the full set: the loop below goes over whatever the engine has
    // registered, so a newly added scene is run without touching this test.
    for (const std::string& name : expected) EXPECT_TRUE(engine.has_scene(name)) << name;
    for (const std::string& name : engine.scene_list()) {
        SCOPED_TRACE(name);
        // Cleared per scene, so that an error in one is not blamed on the scenes after it.
        errors.clear();
        // A load may fail with nothing logged, hence the test for empty before front(). The plain
        // front() further down is fine because gtest evaluates the message only when the check has
        // failed, that is, when there is an error to show.
        ASSERT_TRUE(engine.load_scene_now(name)) << (errors.empty() ? "" : errors.front());
        frames(0.2f);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// intro -> menu -> town map panel -> Loading -> the town -> the run ends -> results -> menu,
// whose records now hold the run.
TEST_F(FlowContent, AWholeLaunchThroughTheTownAndBackToTheMenu) {
    ASSERT_EQ(first_scene_name(), "intro");
    ASSERT_TRUE(engine.load_scene_now(first_scene_name()));
    ASSERT_NE(engine.scene()->find_behaviour<Intro_manger>(), nullptr);
    // The skip button is revealed by a first touch on the screen, so the two presses must come in
    // this order.
    press("Canvas/screen");
    EXPECT_TRUE(engine.scene()->find("Canvas/button_skip")->active_self());
    press("Canvas/button_skip");
    ASSERT_EQ(scene(), "menu_fps");

    // The menu gets a frame of its own before its labels are read.
    engine.frame(0.02f);
    EXPECT_EQ(text("Canvas/records/kill"), "zombie đã tiệu diệt:0");
    press("Canvas/allbuttons/btn_play");
    EXPECT_TRUE(engine.scene()->find("Canvas/panel_selectmap")->active_self());
    EXPECT_FALSE(engine.scene()->find("Canvas/allbuttons")->active_self());
    press("Canvas/panel_selectmap/btn_town");
    EXPECT_TRUE(engine.scene()->find("Canvas/panel_map_town")->active_self());
    press("Canvas/panel_map_town/pos3");
    EXPECT_EQ(text("Canvas/panel_map_town/text_pos"), "Vị trí xuất hiện:3");
    press("Canvas/panel_map_town/btn_start");
    ASSERT_EQ(scene(), "Loading");
    EXPECT_EQ(Menu_manager::numb_scene, 1);
    // The buttons and the label count start positions from one, the stored index from zero: pos3
    // shows 3 and stores 2.
    EXPECT_EQ(gamemanager::number_location_spawn_point, 2);

    loading_scene* l = engine.scene()->find_behaviour<loading_scene>();
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->max_time, 0);
    // The wait is taken from the scene's own max_time, so a longer loading screen in the content
    // does not break this test. The extra 0.1 s carries it past the limit.
    frames(l->max_time + 0.1f);
    ASSERT_EQ(scene(), "Maingameplay");

    frames(1);
    ASSERT_NE(Player::instance, nullptr);
    endgame::kill += 3;  // as if three zombies had fallen
    // Zero health ends the run. The seven seconds that follow must cover everything between the
    // death and the results scene, so a longer ending needs a longer wait here.
    Player::instance->curr_hp = 0;
    frames(7);
    ASSERT_EQ(scene(), "endgame");
    // The stored total began at zero, as the menu label showed, so exactly the three added kills
    // are expected. The menu label checked at the end must then read 3.
    EXPECT_EQ(engine.prefs().get_int("total_kill"), 3);

    press("Canvas/results/btn_menu");
    ASSERT_EQ(scene(), "menu_fps");
    engine.frame(0.02f);
    EXPECT_EQ(text("Canvas/records/kill"), "zombie đã tiệu diệt:3");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// One row of the map test: the button to press, the number it must leave in
// Menu_manager::numb_scene, the scene that must follow the loading screen, and the picture shown
// meanwhile.
struct MapCase {
    const char* button;
    int map;
    const char* scene;
    const char* background;
};

// The other two maps from the map panel, each with its own background on the loading screen.
TEST_F(FlowContent, TheIslandAndTheTrainingGroundStartFromTheMapPanel) {
    const MapCase cases[] = {
        {"Canvas/panel_selectmap/btn_island", 2, "map_island", "loading_island"},
        {"Canvas/panel_selectmap/btn_training", 0, "training", "loading_training"},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // Both rows share one engine, so the second starts from the map left by the first. Loading
        // the menu directly gives each row the same starting point.
        ASSERT_TRUE(engine.load_scene_now("menu_fps"));
        engine.frame(0.02f);
        press("Canvas/allbuttons/btn_play");
        press(c.button);
        ASSERT_EQ(scene(), "Loading");
        EXPECT_EQ(Menu_manager::numb_scene, c.map);
        engine.frame(0.02f);
        EXPECT_EQ(engine.scene()->find("Canvas/panel")->get<UiImage>()->picture, c.background);
        // A fixed wait, unlike the launch test: a loading time above roughly 3.2 s in the content
        // would fail here first.
        frames(3.2f);
        EXPECT_EQ(scene(), c.scene);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FlowContent, CreditsAndBackToTheMenu) {
    ASSERT_TRUE(engine.load_scene_now("menu_fps"));
    engine.frame(0.02f);
    press("Canvas/allbuttons/btn_credit");
    ASSERT_EQ(scene(), "credit");
    press("Canvas/btn_back");
    EXPECT_EQ(scene(), "menu_fps");
}

// The training ground: the director's training rules, half health and battery, and the exit
// zone that the player walks into.
TEST_F(FlowContent, TrainingGroundRulesAndItsExitZone) {
    ASSERT_TRUE(engine.load_scene_now("training"));
    frames(0.5f);
    ASSERT_NE(gamemanager::instance, nullptr);
    EXPECT_TRUE(gamemanager::instance->is_training);
    EXPECT_FLOAT_EQ(gamemanager::instance->rate_hungry_map, 0);
    ASSERT_NE(Player::instance, nullptr);
    // Compared after half a second of frames, so this also shows that neither value has drained or
    // refilled by then.
    EXPECT_FLOAT_EQ(Player::instance->curr_hp, Player::instance->max_hp / 2);
    EXPECT_FLOAT_EQ(Player::instance->curr_batt, Player::instance->max_batt / 2);

    SceneObject* zone = engine.scene()->find("exit_zone");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->get<exit_to_menu>(), nullptr);
    // Placing the player at the zone replaces the walk. The frames after it let the contact be
    // noticed and the scene change.
    Player::instance->object().set_position(zone->position() + Vec3{0, -1.4f, 0});
    frames(0.2f);
    EXPECT_EQ(scene(), "menu_fps");
    EXPECT_FALSE(engine.prefs().has_key("total_kill"));  // nothing merged
}

// The menu's upgrade panel as the content lays it out: opened from the main buttons, paying with
// the stored money at the shared growing price.
TEST_F(FlowContent, UpgradePanelOfTheMenuBuysWithTheStoredMoney) {
    // Stored before the scene loads, so the menu finds the money when it starts.
    engine.prefs().set_int("money", 260);
    ASSERT_TRUE(engine.load_scene_now("menu_fps"));
    engine.frame(0.02f);
    press("Canvas/allbuttons/btn_upgrades");
    ASSERT_TRUE(engine.scene()->find("Canvas/panel_upgrades")->active_self());
    const std::string p = "Canvas/panel_upgrades/upgrades/";
    engine.frame(0.02f);
    EXPECT_EQ(text(p + "cost_dmg"), "Giá:100");
    press(p + "up_dmg");
    press(p + "up_sp");
    // The first upgrade costs 100 and the second 150, so 260 - 100 - 150 leaves 10. The price
    // rises by 50 per purchase whichever stat is bought, which is why the hp label asks 200 though
    // hp has not been bought yet.
    EXPECT_EQ(engine.prefs().get_int("money"), 10);
    EXPECT_EQ(text(p + "cost_hp"), "Giá:200");
    press(p + "up_hp");  // 10 < 200: refused
    EXPECT_EQ(engine.prefs().get_int("hp_box"), 0);
    EXPECT_EQ(engine.prefs().get_int("dmg_bullet"), 5);
    // The up_sp button is the one that fills ammo_box: one purchase stores 10, and the panel's
    // label reports the same 10 as a percentage.
    EXPECT_EQ(engine.prefs().get_int("ammo_box"), 10);
    EXPECT_EQ(text(p + "text_curr_sp"), "Lượng đạn khi nhặt hòm cộng thêm hiện tại:10%");
    press(p + "btn_close");
    EXPECT_FALSE(engine.scene()->find("Canvas/panel_upgrades")->active_self());
    EXPECT_TRUE(engine.scene()->find("Canvas/allbuttons")->active_self());
}

// The settings and tutorial panels of the real menu: opened from the main buttons, working, and
// closed again.
TEST_F(FlowContent, SettingsAndTutorialPanelsOfTheMenu) {
    ASSERT_TRUE(engine.load_scene_now("menu_fps"));
    engine.frame(0.02f);
    press("Canvas/allbuttons/btn_settings");
    ASSERT_TRUE(engine.scene()->find("Canvas/panel_settings")->active_self());
    EXPECT_FALSE(engine.scene()->find("Canvas/allbuttons")->active_self());
    SceneObject* master = engine.scene()->find("Canvas/panel_settings/settings/master");
    ASSERT_NE(master, nullptr);
    master->get<UiSlider>()->set_value(-20);
    // Read with no frame in between and before the panel closes: moving the slider stores the
    // value at once, without a confirming step.
    EXPECT_FLOAT_EQ(engine.prefs().get_float("s_master"), -20);
    press("Canvas/panel_settings/settings/btn_close");
    EXPECT_FALSE(engine.scene()->find("Canvas/panel_settings")->active_self());

    press("Canvas/allbuttons/btn_tutorial");
    ASSERT_TRUE(engine.scene()->find("Canvas/panel_tutorial")->active_self());
    engine.frame(0.02f);
    // This pointer is kept across the page turns, because turning a page changes the picture of
    // the same image object and does not rebuild the panel.
    UiImage* page = engine.scene()->find("Canvas/panel_tutorial/page")->get<UiImage>();
    EXPECT_EQ(page->picture, "tutorial_1");
    press("Canvas/panel_tutorial/btn_next_page");
    engine.frame(0.02f);
    EXPECT_EQ(page->picture, "tutorial_2");
    // The last page tells the options, its words laid over its picture only while it is shown.
    SceneObject* notes = engine.scene()->find("Canvas/panel_tutorial/notes_options");
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(notes->active_in_hierarchy());
    // Page 2 is showing, so three more presses lead to page 5.
    for (int i = 0; i < 3; ++i) press("Canvas/panel_tutorial/btn_next_page");
    engine.frame(0.02f);
    EXPECT_EQ(page->picture, "tutorial_5");
    EXPECT_TRUE(notes->active_in_hierarchy());
    // The words of all direct children are joined, so an option may sit in whichever label the
    // layout prefers. The newline keeps a phrase from matching across the end of one label and the
    // start of the next.
    std::string words;
    for (SceneObject* c : notes->children())
        if (const UiText* t = c->get<UiText>()) words += t->text + "\n";
    for (const char* option :
         {"Ngôn ngữ", "Bố cục điều khiển", "đảo trục dọc", "F2", "Xuất tiến trình",
          "Phụ đề âm thanh", "Màu dễ phân biệt", "Giảm rung", "chớp sáng"})
        EXPECT_NE(words.find(option), std::string::npos) << option << " is not on the page";
    press("Canvas/panel_tutorial/btn_back_page");
    engine.frame(0.02f);
    EXPECT_EQ(page->picture, "tutorial_4");
    EXPECT_FALSE(notes->active_in_hierarchy());
    press("Canvas/panel_tutorial/btn_close");
    EXPECT_FALSE(engine.scene()->find("Canvas/panel_tutorial")->active_self());
    EXPECT_TRUE(engine.scene()->find("Canvas/allbuttons")->active_self());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace zd::test
