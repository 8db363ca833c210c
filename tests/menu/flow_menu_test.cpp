// The main menu's director and the tutorial pages, on a small menu built in code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/Menu_manager.h"
#include "menu/Music_manager.h"
#include "menu/tutorial.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/mobile_control.h"
#include "run/gamemanager.h"

namespace zd::test {
namespace {

// Calls the menu's and the tutorial's click handlers directly on small scenes, then checks panels,
// labels, colours, stored preferences, scene requests and the number of click sounds. MenuScene
// only wires its objects, so a test can plant preferences or leftover state before begin() runs
// the first frame; TutorialScene runs that frame in its constructor. Panels, labels and pictures
// are read after a further frame, sounds mostly straight after the call. Each case gets a new
// engine, but the static values of gamemanager, mobile_control and Menu_manager outlive it.
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

// A menu object carrying the director and its click sound, with every panel and label it drives.
struct MenuScene {
    MenuScene() {
        // This static survives from one test to the next: the click_pos3 case, for example, leaves
        // 2 behind. The first-launch test counts on 0, which the label shows as position 1.
        gamemanager::number_location_spawn_point = 0;
        s = &engine.start_empty_scene("menu_test");
        SceneObject& o = s->create("Menu");
        AudioSource& src = o.add<AudioSource>();
        src.spatial = false;
        music = &o.add<Music_manager>();
        music->source = &src;
        music->clip_click = AudioClip{"click"};
        m = &o.add<Menu_manager>();
        m->allbuttons = &s->create("allbuttons");
        m->panel_map_town = &s->create("panel_map_town");
        m->panel_selectmap = &s->create("panel_selectmap");
        m->panel_up_stat = &s->create("panel_up_stat");
        m->panel_up_muntant = &s->create("panel_up_muntant");
        m->panel_setting = &s->create("panel_setting");
        m->panel_tutorial = &s->create("panel_tutorial");
        m->panel_skill = &s->create("panel_skill");
        m->text_pos = &s->create("text_pos").add<UiText>();
        m->text_kill = &s->create("text_kill").add<UiText>();
        m->text_boss_kill = &s->create("text_boss_kill").add<UiText>();
        m->text_maxday = &s->create("text_maxday").add<UiText>();
        // The order matters, because the tests expect the index in but_pos to equal the start
        // position value: value 0 colours pos1, value 2 colours pos3.
        for (const char* n : {"pos1", "pos2", "pos3"})
            m->but_pos.push_back(&s->create(n).add<UiImage>());
    }
    // Call this once, after any preferences or statics have been planted, since the director's
    // start-up reads and clears them during this first frame.
    void begin() {
        s->flush_creations();
        engine.frame(0.02f);
    }
    // Counts from the creation of the engine, so a second press in the same scene is expected to
    // bring the total to 2, not to 1 again.
    int clicks() const { return engine.audio.count_plays("click"); }
    // The name must exist in the scene, as the result of the lookup is used directly. Hidden
    // objects have to be found too, since closed panels are queried this way.
    bool shown(const char* name) { return s->find(name)->active_self(); }

    // Owns the scene that the raw pointers below refer to, so they are usable only as long as this
    // object lives.
    Engine engine;
    Scene* s = nullptr;
    Music_manager* music = nullptr;
    Menu_manager* m = nullptr;
};

TEST(FlowMenu, FirstLaunchShowsZeroRecordsAndPositionOne) {
    MenuScene w;
    w.begin();
    EXPECT_EQ(w.m->text_kill->text, "zombie đã tiệu diệt:0");
    EXPECT_EQ(w.m->text_boss_kill->text, "zombie đặc biệt đã tiệu diệt:0");
    EXPECT_EQ(w.m->text_maxday->text, "Số ngày sống sót lâu nhất:0");
    EXPECT_EQ(w.m->text_pos->text, "Vị trí xuất hiện:1");
    EXPECT_EQ(w.m->but_pos[0]->color, kGreen);
    EXPECT_EQ(w.m->but_pos[1]->color, kRed);
    EXPECT_EQ(w.m->but_pos[2]->color, kRed);
    // The constructor hides none of these panels, so finding them hidden shows that the director's
    // start-up did it. The skill panel is not part of this list.
    for (const char* p : {"panel_map_town", "panel_selectmap", "panel_up_stat", "panel_up_muntant",
                          "panel_setting", "panel_tutorial"})
        EXPECT_FALSE(w.shown(p)) << p;
    EXPECT_TRUE(w.shown("allbuttons"));
}

TEST(FlowMenu, CreationLoadsRecordsWritesSlotsBackAndClearsLeftovers) {
    MenuScene w;
    PreferenceStore& st = w.engine.prefs();
    st.set_int("total_kill", 321);
    st.set_int("boss_kill", 7);
    st.set_int("maxday", 12);
    st.set_int("slot2", 1);
    st.set_int("slot3", 4);
    // The wave power and the four flags get values unlike the expected ones, so the checks after
    // begin() fail if start-up merely leaves them alone.
    gamemanager::wave_power = 5;
    mobile_control::is_mobile_aim = mobile_control::is_mobile_reload = true;
    mobile_control::is_mobile_run = mobile_control::is_mobile_night = true;
    w.begin();
    EXPECT_EQ(gamemanager::wave_power, 0);
    EXPECT_FALSE(mobile_control::is_mobile_aim);
    EXPECT_FALSE(mobile_control::is_mobile_reload);
    EXPECT_FALSE(mobile_control::is_mobile_run);
    EXPECT_FALSE(mobile_control::is_mobile_night);
    EXPECT_EQ(Menu_manager::total_kill, 321);
    EXPECT_EQ(w.m->text_kill->text, "zombie đã tiệu diệt:321");
    EXPECT_EQ(w.m->text_boss_kill->text, "zombie đặc biệt đã tiệu diệt:7");
    EXPECT_EQ(w.m->text_maxday->text, "Số ngày sống sót lâu nhất:12");
    EXPECT_EQ(w.m->numb_slot2, 1);
    EXPECT_EQ(w.m->numb_slot3, 4);
    // Both slots were planted above, so these two checks show that writing them back neither drops
    // the key nor changes the 4.
    EXPECT_TRUE(st.has_key("slot2"));
    EXPECT_EQ(st.get_int("slot3"), 4);
}

TEST(FlowMenu, AbsentSlotsAreWrittenAsZero) {
    MenuScene w;
    w.begin();
    // The key itself has to be checked: reading 0 alone might not tell a stored zero from a
    // missing entry.
    EXPECT_TRUE(w.engine.prefs().has_key("slot2"));
    EXPECT_TRUE(w.engine.prefs().has_key("slot3"));
    EXPECT_EQ(w.engine.prefs().get_int("slot2"), 0);
}

// Pairs the open and close handlers of one panel as member pointers, so a single loop can drive
// them all. With hides_main set, the main buttons must vanish while the panel is open; closing
// must leave them shown in either case.
struct PanelCase {
    const char* name;
    void (Menu_manager::*open)();
    void (Menu_manager::*close)();
    const char* panel;
    bool hides_main;
};

TEST(FlowMenu, PanelsOpenAndCloseAndSomeHideTheMainButtons) {
    const PanelCase cases[] = {
        {"map", &Menu_manager::click_map_button, &Menu_manager::click_quit_map_button,
         "panel_selectmap", true},
        {"town", &Menu_manager::click_town_map, &Menu_manager::click_quit_town_map,
         "panel_map_town", false},
        {"upgrades", &Menu_manager::click_up_stat, &Menu_manager::click_quit_up_stat,
         "panel_up_stat", true},
        {"mutant", &Menu_manager::click_up_mutant, &Menu_manager::click_quit_up_mutant,
         "panel_up_muntant", true},
        {"settings", &Menu_manager::click_setting, &Menu_manager::click_quit_setting,
         "panel_setting", true},
        {"tutorial", &Menu_manager::click_tutor, &Menu_manager::click_quit_tutorial,
         "panel_tutorial", true},
        {"skill", &Menu_manager::click_open_skill, &Menu_manager::click_exit_skill, "panel_skill",
         false},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene w;
        w.begin();
        // Hidden by hand before the press, so that finding it shown afterwards is the work of the
        // open handler.
        if (std::string(c.panel) == "panel_skill") w.m->panel_skill->set_active(false);
        (w.m->*c.open)();
        // The sound is counted before another frame runs, so the handler itself must have played
        // it, and exactly once.
        EXPECT_EQ(w.clicks(), 1);
        w.engine.frame(0.02f);
        EXPECT_TRUE(w.shown(c.panel));
        EXPECT_EQ(w.shown("allbuttons"), !c.hides_main);
        (w.m->*c.close)();
        EXPECT_EQ(w.clicks(), 2);
        w.engine.frame(0.02f);
        EXPECT_FALSE(w.shown(c.panel));
        EXPECT_TRUE(w.shown("allbuttons"));
    }
}

// The handler's number is not the value it sets: click_pos1 gives 1 and click_pos2 gives 0. The
// label shows the value plus one, so click_pos1 reads as position 2.
struct PosCase {
    void (Menu_manager::*click)();
    int value;
    const char* label;
};

TEST(FlowMenu, StartPositionButtonsSetTheValueAndColourTheChosenButton) {
    const PosCase cases[] = {
        {&Menu_manager::click_pos1, 1, "Vị trí xuất hiện:2"},
        {&Menu_manager::click_pos2, 0, "Vị trí xuất hiện:1"},
        {&Menu_manager::click_pos3, 2, "Vị trí xuất hiện:3"},
    };
    for (const PosCase& c : cases) {
        SCOPED_TRACE(c.label);
        MenuScene w;
        w.begin();
        (w.m->*c.click)();
        w.engine.frame(0.02f);
        EXPECT_EQ(gamemanager::number_location_spawn_point, c.value);
        EXPECT_EQ(w.m->text_pos->text, c.label);
        // Exactly one button may be green, the one whose index equals the value. After click_pos1
        // that is index 1, the image named pos2, and the other two must be red.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.m->but_pos[static_cast<std::size_t>(i)]->color,
                      i == c.value ? kGreen : kRed)
                << i;
        EXPECT_EQ(w.clicks(), 1);
    }
}

struct StartCase {
    void (Menu_manager::*click)();
    const char* scene;
    int map;  // -1: the map number is not touched
};

TEST(FlowMenu, StartsAndCreditsRequestTheirScenesWithTheMapNumber) {
    const StartCase cases[] = {
        {&Menu_manager::start_game, "Loading", 1},
        {&Menu_manager::click_island, "Loading", 2},
        {&Menu_manager::click_training, "Loading", 0},
        {&Menu_manager::click_credit, "credit", -1},
    };
    for (const StartCase& c : cases) {
        // Three cases share the scene name, so the map number is appended to tell them apart in a
        // failure, as in "Loading1" and "Loading2".
        SCOPED_TRACE(c.scene + std::to_string(c.map));
        MenuScene w;
        w.begin();
        // 7 is none of the map numbers the handlers set, so a start that failed to write its own
        // would show. The credits case must still find 7 here.
        Menu_manager::numb_scene = 7;
        (w.m->*c.click)();
        EXPECT_EQ(w.engine.requested_scene(), c.scene);
        EXPECT_EQ(Menu_manager::numb_scene, c.map < 0 ? 7 : c.map);
        EXPECT_EQ(w.clicks(), 1);
    }
}

TEST(FlowMenu, QuitEndsTheApplicationWithoutASound) {
    MenuScene w;
    w.begin();
    w.m->click_quit_game();
    EXPECT_TRUE(w.engine.app.quit_requested());
    EXPECT_EQ(w.clicks(), 0);
}

// The tutorial panel with three pages, each held by a hidden image.
struct TutorialScene {
    // Unlike MenuScene, this runs the first frame itself, so the first page is already on display
    // when a test gets the object.
    TutorialScene() {
        s = &engine.start_empty_scene("tutorial_test");
        SceneObject& o = s->create("panel_tutorial");
        AudioSource& src = o.add<AudioSource>();
        src.spatial = false;
        Music_manager& music = o.add<Music_manager>();
        music.source = &src;
        music.clip_click = AudioClip{"click"};
        t = &o.add<tutorial>();
        t->image_tutorial = &s->create("page", &o).add<UiImage>();
        // The order of the holders is the page order: count is a zero-based index into this list,
        // so 0 shows tutorial_1 and 2 shows tutorial_3.
        for (const char* pic : {"tutorial_1", "tutorial_2", "tutorial_3"}) {
            UiImage& holder = s->create(pic, &o).add<UiImage>();
            holder.picture = pic;
            t->arr_sprite_tutorial.push_back(&holder);
        }
        s->flush_creations();
        engine.frame(0.02f);
    }
    int clicks() const { return engine.audio.count_plays("click"); }
    Engine engine;
    Scene* s = nullptr;
    tutorial* t = nullptr;
};

TEST(FlowMenu, TutorialPagesStopAtBothEndsSilently) {
    TutorialScene w;
    EXPECT_EQ(w.t->image_tutorial->picture, "tutorial_1");
    w.t->click_back();  // first page: nothing
    EXPECT_EQ(w.t->count, 0);
    EXPECT_EQ(w.clicks(), 0);
    w.t->click_next();
    w.t->click_next();
    w.engine.frame(0.02f);
    EXPECT_EQ(w.t->count, 2);
    EXPECT_EQ(w.t->image_tutorial->picture, "tutorial_3");
    EXPECT_EQ(w.clicks(), 2);
    // With three pages the last index is 2, so this press must neither advance count nor play a
    // sound.
    w.t->click_next();  // last page: nothing
    EXPECT_EQ(w.t->count, 2);
    EXPECT_EQ(w.clicks(), 2);
    w.t->click_back();
    w.engine.frame(0.02f);
    EXPECT_EQ(w.t->image_tutorial->picture, "tutorial_2");
    // Five presses were made, but the two at the ends were silent, which leaves three sounds.
    EXPECT_EQ(w.clicks(), 3);
}

}  // namespace
}  // namespace zd::test
