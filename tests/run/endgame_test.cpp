// The results screen: the merge of a run into saved progress, the labels, the way back to the
// menu; and the two ways a run ends: through the run-end check (merged) and through the confirm
// panel (nothing merged).
#include "run/endgame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Fps_skill.h"
#include "player/perk.h"
#include "player/player_fixture.h"
#include "run/run_fixture.h"

namespace zd::test {
namespace {

// The figures of one run, as the run left them in the tallies.
struct RunTallies {
    // The defaults are the run that the tests expect on top of store_savings(). The order of the
    // members matters, because one test fills the struct by position with braces.
    std::string time_h = "1h2m5";
    int kill = 12, meat = 57, dmg = 840;
    int potion1 = 2, potion2 = 0, pill = 3, dna = 1;
    int kill_boss = 1, day = 7;
    // Copies the figures into the static tallies, which is where the results screen reads them, so
    // it has to be called before the screen's first frame.
    void apply() const {
        endgame::time_h = time_h;
        endgame::kill = kill;
        endgame::meat = meat;
        endgame::dmg = dmg;
        endgame::potion1 = potion1;
        endgame::potion2 = potion2;
        endgame::pill = pill;
        endgame::dna = dna;
        endgame::kill_boss = kill_boss;
        endgame::day = day;
        endgame::merged = false;  // the tallies of a run not merged yet
    }
};

// The keys that a merge writes, used to check that none of them is left out.
const char* const kMergedKeys[] = {"money", "potion1",    "potion2",   "pill",
                                   "dna",   "total_kill", "boss_kill", "maxday"};

// Saved progress from earlier runs, and the wallet as the main menu loaded it.
void store_savings(int maxday) {
    prefs().set_int("money", 500);
    prefs().set_int("potion1", 4);
    prefs().set_int("potion2", 1);
    prefs().set_int("pill", 0);
    prefs().set_int("dna", 6);
    prefs().set_int("total_kill", 40);
    prefs().set_int("boss_kill", 2);
    prefs().set_int("maxday", maxday);
    // The static mirrors get the same figures as the store, so a test that needs to know which of
    // the two the merge starts from must change one of them afterwards. The loaded flags are left
    // as they were.
    manager_money::money = 500;
    manager_money::potion1 = 4;
    manager_money::potion2 = 1;
    manager_money::pill = 0;
    manager_money::dna = 6;
    Menu_manager::total_kill = 40;
    Menu_manager::boss_kill = 2;
    Menu_manager::maxday = maxday;
}

// A launch that has loaded nothing yet.
void clear_wallet() {
    manager_money::money = manager_money::potion1 = manager_money::potion2 = 0;
    manager_money::pill = manager_money::dna = 0;
    Menu_manager::total_kill = Menu_manager::boss_kill = Menu_manager::maxday = 0;
    // With the flags down the merge takes the savings from the store before adding to them; zeroed
    // mirrors with raised flags would pass for an empty wallet.
    manager_money::wallet_loaded = false;
    Menu_manager::records_loaded = false;
}

// The wallet, records and tallies are static and outlive a test, so they are cleared on both sides
// of each one. The engine is a member and is new for each test.
class Endgame : public ::testing::Test {
  protected:
    void SetUp() override { clear_wallet(); }
    void TearDown() override {
        clear_wallet();
        endgame::reset();
        endgame::day = 0;
    }

    // The results scene built in code; its creation (the merge) runs with the first frame.
    void open_results() {
        // Starts a new scene on every call, so a test may open the results several times in a loop
        // and get a fresh merge for each case.
        s = &e.start_empty_scene("endgame");
        SceneObject& canvas = s->create("Canvas");
        canvas.add<UiRect>().screen = true;
        SceneObject& o = s->create("endgame");
        eg = &o.add<endgame>();
        // Addresses of the screen's label references, so that one loop can create a text widget
        // for each and wire it in.
        Ref<UiText>* slots[] = {
            &eg->text_time,    &eg->text_kill, &eg->text_meat, &eg->text_dmg, &eg->text_potion1,
            &eg->text_potion2, &eg->text_pill, &eg->text_dna,  &eg->text_day, &eg->text_kill_boss};
        for (Ref<UiText>* slot : slots) {
            SceneObject& l = s->create("label", &canvas);
            l.add<UiRect>();
            *slot = &l.add<UiText>();
        }
        // All labels are wired by now, which they must be before the frame below fills them in.
        s->flush_creations();
        e.frame(0.02f);
    }
    // Reads the store itself and not the static mirrors, so it shows what a later launch would
    // find.
    int stored(const char* key) { return prefs().get_int(key); }

    Engine e;
    // This and the pointer below are null until open_results() and refer to the scene of its
    // latest call.
    Scene* s = nullptr;
    endgame* eg = nullptr;
};

TEST_F(Endgame, MergeAddsTheRunToTheWalletResourcesAndRecords) {
    store_savings(3);
    RunTallies{}.apply();
    // The pointer is locked and hidden as during play, so that the checks at the end prove the
    // screen releases it.
    e.app.set_pointer_locked(true);
    e.app.set_pointer_visible(false);
    open_results();
    // Each figure is the saved one plus the run's: potion1 4 + 2, pill 0 + 3, total_kill 40 + 12,
    // money 500 + 57. Only maxday is not a sum but the larger of 3 and 7.
    EXPECT_EQ(stored("potion1"), 6);
    EXPECT_EQ(stored("potion2"), 1);
    EXPECT_EQ(stored("pill"), 3);
    EXPECT_EQ(stored("dna"), 7);
    EXPECT_EQ(stored("total_kill"), 52);
    EXPECT_EQ(stored("money"), 557);
    EXPECT_EQ(stored("boss_kill"), 3);
    EXPECT_EQ(stored("maxday"), 7);
    EXPECT_EQ(manager_money::money, 557);
    EXPECT_EQ(manager_money::potion1, 6);
    EXPECT_EQ(manager_money::dna, 7);
    EXPECT_FALSE(e.app.pointer_locked());
    EXPECT_TRUE(e.app.pointer_visible());

    // Only once: the screen's later frames change nothing.
    for (int i = 0; i < 20; ++i) e.frame(0.02f);
    EXPECT_EQ(stored("money"), 557);
    EXPECT_EQ(stored("total_kill"), 52);
    EXPECT_EQ(stored("potion1"), 6);
    // The tallies stay as they were, for the screen.
    EXPECT_EQ(endgame::kill, 12);
}

TEST_F(Endgame, MergeAddsToTheRecordsMirrorsAndStoresThem) {
    store_savings(3);
    // The mirrors as this launch loaded them; they differ from the store, and the merge adds to
    // the mirrors.
    manager_money::wallet_loaded = Menu_manager::records_loaded = true;
    // The mirrors now hold 100, 10 and 700 against 40, 2 and 500 in the store. Results of 112, 11
    // and 757 can only come from the mirrors.
    Menu_manager::total_kill = 100;
    Menu_manager::boss_kill = 10;
    manager_money::money = 700;
    RunTallies{}.apply();
    open_results();
    EXPECT_EQ(Menu_manager::total_kill, 112);
    EXPECT_EQ(Menu_manager::boss_kill, 11);
    EXPECT_EQ(stored("total_kill"), 112);
    EXPECT_EQ(stored("boss_kill"), 11);
    EXPECT_EQ(manager_money::money, 757);
    EXPECT_EQ(stored("money"), 757);
    // The day record is read from the store; its mirror waits for the main menu.
    EXPECT_EQ(Menu_manager::maxday, 3);
    EXPECT_EQ(stored("maxday"), 7);
}

// A stored record, the day the run reached, and the record that must be stored afterwards.
struct MaxdayCase {
    int stored_maxday;
    int run_day;
    int expected;
};

TEST_F(Endgame, DayRecordIsWrittenWhenEqualledOrBeatenAndKeptWhenLower) {
    // Beaten, equalled, kept, both zero, and missed by one day. An equalled record looks the same
    // whether it is rewritten or left alone, so the write itself is proved by the next test.
    const std::vector<MaxdayCase> cases = {{3, 7, 7}, {7, 7, 7}, {9, 7, 9}, {0, 0, 0}, {5, 4, 5}};
    for (const MaxdayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored_maxday) + " / " + std::to_string(c.run_day));
        prefs().delete_all();
        store_savings(c.stored_maxday);
        RunTallies t;
        t.day = c.run_day;
        t.apply();
        open_results();
        EXPECT_EQ(stored("maxday"), c.expected);
    }
}

TEST_F(Endgame, EqualledRecordIsRewrittenEvenWhenNothingIsStored) {
    // An empty run on a first launch still writes every merged key, the record of 0 included.
    RunTallies t{"0h0m0", 0, 0, 0, 0, 0, 0, 0, 0, 0};
    t.apply();
    open_results();
    for (const char* key : kMergedKeys) {
        // A value of 0 alone could also mean that nothing was written, so the presence of the key
        // is checked first.
        EXPECT_TRUE(prefs().has_key(key)) << key;
        EXPECT_EQ(stored(key), 0) << key;
    }
}

TEST_F(Endgame, RunStartedStraightInAMapKeepsTheSavings) {
    // No main menu this launch: the wallet was never loaded, the store holds the savings.
    store_savings(3);
    // Clears the mirrors and the flags but leaves the store as it is. A merge that added to the
    // empty mirrors would store 57 instead of 557 and lose the savings.
    clear_wallet();
    RunTallies{}.apply();
    open_results();
    EXPECT_EQ(stored("money"), 557);
    EXPECT_EQ(stored("potion1"), 6);
    EXPECT_EQ(stored("dna"), 7);
    EXPECT_EQ(stored("total_kill"), 52);
    EXPECT_EQ(stored("boss_kill"), 3);
}

TEST_F(Endgame, LabelsShowTheRunsFigures) {
    RunTallies{}.apply();
    open_results();
    EXPECT_EQ(eg->text_time->text, "Thời gian chơi:1h2m5");
    EXPECT_EQ(eg->text_kill->text, "Zombie tiêu diệt:12");
    // The money label has the form collected+bonus(+rate%), and the bonus part is shown even when
    // it is zero.
    EXPECT_EQ(eg->text_meat->text, "Số tiền thu thập:57+0(+0%)");
    EXPECT_EQ(eg->text_dmg->text, "sát thương gây ra:840");
    EXPECT_EQ(eg->text_kill_boss->text, "Zombie đặc biệt tiêu diệt:1");
    EXPECT_EQ(eg->text_day->text, "Sống sót trong:7 ngày");
    EXPECT_EQ(eg->text_potion1->text, "2");
    EXPECT_EQ(eg->text_potion2->text, "0");
    EXPECT_EQ(eg->text_pill->text, "3");
    EXPECT_EQ(eg->text_dna->text, "1");
}

// Meat collected in the run, the exact label, and the whole amount that must reach the wallet,
// bonus included.
struct GoldCase {
    int meat;
    const char* label;
    int money_added;
};

TEST_F(Endgame, GoldSkillBonusIsAddedTruncatedAndShownWithItsPercentage) {
    // A tenth of 120 is 12, so 132 is added. A tenth of 7 is 0.7: the label shows the fraction,
    // but the wallet holds whole numbers and 7.7 is stored as 7.
    const std::vector<GoldCase> cases = {{120, "Số tiền thu thập:120+12(+10%)", 132},
                                         {7, "Số tiền thu thập:7+0.7(+10%)", 7}};
    for (const GoldCase& c : cases) {
        SCOPED_TRACE(c.meat);
        prefs().delete_all();
        store_savings(3);
        RunTallies t;
        t.meat = c.meat;
        t.apply();
        Fps_skill::s3_gold = 10;
        Fps_skill::s3_rate_gold = 10;
        open_results();
        // The skill values are static, so they go back to 0 once the merge has used them;
        // otherwise later tests would see a bonus.
        Fps_skill::s3_gold = Fps_skill::s3_rate_gold = 0;
        EXPECT_EQ(stored("money"), 500 + c.money_added);
        EXPECT_EQ(eg->text_meat->text, c.label);
    }
}

TEST_F(Endgame, ButtonGoesBackToTheMenuAndStaysWhileThereIsNone) {
    std::vector<std::string> errors;
    // The failed scene change is expected to log an error, which is collected here to be examined.
    // The capture is ended before any assertion can leave the test, since it points at a local
    // vector.
    capture_errors(&errors);
    RunTallies{}.apply();
    open_results();
    // A click only records the request; the next frame carries it out. While no such scene is
    // registered, that frame logs the error and the results stay open.
    eg->click_menu();
    EXPECT_EQ(e.requested_scene(), "menu_fps");
    e.frame(0.02f);
    capture_errors(nullptr);
    EXPECT_EQ(e.scene()->name(), "endgame");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("menu_fps"), std::string::npos) << errors.front();

    // Once the scene exists the same button on the same screen works, so the failed attempt has
    // not blocked it.
    e.register_scene("menu_fps", [](Scene&) { return true; });
    eg->click_menu();
    e.frame(0.02f);
    EXPECT_EQ(e.scene()->name(), "menu_fps");
}

// The results scene as the content hands it over, reached from a run by the run-end check.
TEST_F(Endgame, DeadPlayerReachesTheResultsSceneWhichMergesAndShowsTheRun) {
    PlayerRig r;
    perk::number_chac = 0;
    r.s->create("Perk").add<perk>();
    std::vector<std::string> errors;
    capture_errors(&errors);
    register_game_content(r.engine, {});
    r.begin();
    // Savings and tallies are written after begin(), so nothing done at the start of the run can
    // replace them.
    store_savings(3);
    RunTallies{}.apply();
    r.p->curr_hp = 0;
    // Gives the run-end check up to 48 * 0.125 = 6 s to notice the death and change the scene, and
    // stops as soon as the results are open.
    for (int i = 0; i < 48 && r.engine.scene()->name() != "endgame"; ++i) r.frame(0.125f);
    capture_errors(nullptr);
    for (const std::string& err : errors) ADD_FAILURE() << err;
    ASSERT_EQ(r.engine.scene()->name(), "endgame");
    // The results scene needs a frame of its own to be created, and the merge happens then.
    r.frame();
    EXPECT_EQ(stored("money"), 557);
    EXPECT_EQ(stored("total_kill"), 52);
    EXPECT_EQ(stored("maxday"), 7);
    Scene& results = *r.engine.scene();
    // A wrong path or an object without text yields a message naming the path, so the comparison
    // fails readably instead of following a null pointer.
    auto text = [&](const std::string& path) {
        SceneObject* o = results.find(path);
        return o && o->get<UiText>() ? o->get<UiText>()->text : "<missing " + path + ">";
    };
    EXPECT_EQ(text("Canvas/results/meat"), "Số tiền thu thập:57+0(+0%)");
    EXPECT_EQ(text("Canvas/results/day"), "Sống sót trong:7 ngày");
    EXPECT_EQ(text("Canvas/results/pill/count"), "3");
    SceneObject* button = results.find("Canvas/results/btn_menu");
    ASSERT_TRUE(button && button->get<UiButton>());
    // Clicks the button that the content built, which tests its wiring to the screen as well as
    // the handler.
    button->get<UiButton>()->click();
    EXPECT_EQ(r.engine.requested_scene(), "menu_fps");
}

TEST_F(Endgame, RunQuitThroughTheConfirmPanelMergesNothing) {
    RunWorld w;
    register_game_content(w.engine, {});
    // A bare scene is enough here, since only the arrival in the menu is checked.
    w.engine.register_scene("menu_fps", [](Scene&) { return true; });
    w.begin();
    store_savings(3);
    RunTallies{}.apply();
    // The first click only opens the panel; click_menu() then asks for the menu, and the frame
    // after it makes the change.
    w.gm->click_panel_confirm();
    EXPECT_TRUE(w.panel->active_self());
    w.gm->click_menu();
    w.frame();
    ASSERT_EQ(w.engine.scene()->name(), "menu_fps");
    // The tallies were filled and marked as not merged, so any merge on this way out would show,
    // for example as 557 money or 3 pills. Everything must still equal what store_savings() wrote.
    EXPECT_EQ(stored("money"), 500);
    EXPECT_EQ(stored("potion1"), 4);
    EXPECT_EQ(stored("pill"), 0);
    EXPECT_EQ(stored("dna"), 6);
    EXPECT_EQ(stored("total_kill"), 40);
    EXPECT_EQ(stored("boss_kill"), 2);
    EXPECT_EQ(stored("maxday"), 3);
}

}  // namespace
}  // namespace zd::test
