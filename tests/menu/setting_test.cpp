// The settings panel: the sensitivity seeded on first launch, the gift code, deleting all progress
// and the links to the maker's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_fixture.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

// The text is looked for anywhere inside a line, so a code embedded in a longer message is found
// too. An empty text would match the first line of a non-empty log, so callers pass real text.
bool log_mentions(const Engine& e, const std::string& text) {
    for (const std::string& line : e.log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// First launch: the slider goes to the middle of its range and that value is stored, whether or
// not the slider had to move to get there.
TEST(SettingTest, FirstLaunchStoresTheMiddleOfTheSensitivityRange) {
    struct Case {
        float initial;
        const char* why;
    };
    // With a minimum of 0.5 and a middle of 1.5, the range ends at 2.5. The second case puts the
    // slider at 1.5 beforehand, so setting it to 1.5 raises no change; a panel that saved only
    // from the change callback would leave the key unwritten there.
    const Case cases[] = {{0.5f, "slider starts at its minimum"},
                          {1.5f, "slider already in the middle: it reports no change"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MenuOptions o;
        // The slider's initial value goes in through the options because it has to be in place
        // when the world is built, before begin() starts the panel.
        o.sensi_initial = c.initial;
        MenuWorld w(o);
        w.begin();
        EXPECT_FLOAT_EQ(w.sensi->value(), 1.5f);
        // Asserting the key first separates "nothing was stored" from "a wrong number was stored"
        // in the failure output.
        ASSERT_TRUE(w.store().has_key(keys::sensi));
        EXPECT_FLOAT_EQ(w.store().get_float(keys::sensi), 1.5f);
        // One line in both cases: the seeding logs the value even without a slider change, and
        // does not log it twice when the slider does move.
        EXPECT_EQ(w.engine.log.count("co1.5"), 1);
        EXPECT_EQ(w.setting->giftcode_count, 0);
        EXPECT_EQ(w.plays(), 0);
    }
}

TEST(SettingTest, StoredSensitivityIsKeptAndEveryChangeIsStoredAndLogged) {
    MenuWorld w;
    // Stored before begin(), so the panel finds a value at start and has to take it over instead
    // of seeding 1.5.
    w.store().set_float(keys::sensi, 2.25f);
    w.begin();
    EXPECT_FLOAT_EQ(w.sensi->value(), 2.25f);
    EXPECT_FLOAT_EQ(w.store().get_float(keys::sensi), 2.25f);
    // The comparison below is against the complete list of lines, so whatever startup logged has
    // to go first.
    w.engine.log.clear();
    w.sensi->set_value(0.75f);
    EXPECT_FLOAT_EQ(w.store().get_float(keys::sensi), 0.75f);
    EXPECT_EQ(w.engine.log.lines(), std::vector<std::string>{"co0.75"});
}

TEST(SettingTest, GiftCodeMustMatchExactly) {
    const std::string code = kGiftCode;
    // Near misses of the code: other letter case, a blank at either end, a cut-off prefix,
    // nothing, and the code twice. The prefix is a real miss only while the code is longer than 12
    // characters; for a shorter one substr(0, 12) would return the whole code and this case would
    // redeem it.
    const std::string refused[] = {"QUATANGBATDAU", "Quatangbatdau",    code + " ",
                                   " " + code,      code.substr(0, 12), "",
                                   code + code};
    for (const std::string& typed : refused) {
        SCOPED_TRACE("typed '" + typed + "'");
        // Each text gets its own world, so a code accepted by mistake in one pass cannot hide
        // behind the redeemed counter in the next.
        MenuWorld w;
        w.begin();
        w.engine.audio.clear_plays();
        w.type(typed);
        w.setting->click_checked();
        EXPECT_EQ(w.plays(), 0);
        EXPECT_EQ(manager_money::money, 0);
        EXPECT_EQ(manager_money::dna, 0);
        EXPECT_EQ(w.setting->giftcode_count, 0);
        // A missing key is a stricter demand than a zero value: a refused code must not write to
        // the store, not even the unchanged balance.
        EXPECT_FALSE(w.store().has_key(keys::money));
        EXPECT_FALSE(w.store().has_key(keys::giftcode_count));
    }
}

// A scene that forgot to set its code must not hand out the gift for an empty field.
TEST(SettingTest, NoConfiguredCodeRedeemsNothing) {
    MenuWorld w;
    w.setting->giftcode.clear();
    w.begin();
    // The typed text now equals the configured code, so an exact comparison alone would accept it.
    // The panel has to treat an empty code as a case of its own.
    w.type("");
    w.setting->click_checked();
    EXPECT_EQ(w.plays(), 0);
    EXPECT_EQ(manager_money::money, 0);
}

TEST(SettingTest, GiftCodeRedeemsOncePerSavedProgress) {
    MenuWorld w;
    w.begin();
    // Two balances start above zero to show that the gift is added and not assigned: 50 + 100000 =
    // 100050 and 3 + 10 = 13. Only the mirrors are set here, so the same totals read from the
    // store below show that the sums were saved.
    manager_money::money = 50;
    manager_money::potion1 = 3;
    w.engine.audio.clear_plays();
    w.type(kGiftCode);

    w.setting->click_checked();
    EXPECT_EQ(w.clicks(), 1);
    EXPECT_EQ(w.plays(), 1);
    EXPECT_EQ(manager_money::money, 100050);
    EXPECT_EQ(manager_money::potion1, 13);
    EXPECT_EQ(manager_money::potion2, 10);
    EXPECT_EQ(manager_money::pill, 10);
    EXPECT_EQ(manager_money::dna, 10);
    EXPECT_EQ(w.setting->giftcode_count, 1);
    EXPECT_EQ(w.store().get_int(keys::money), 100050);
    EXPECT_EQ(w.store().get_int(keys::potion1), 13);
    EXPECT_EQ(w.store().get_int(keys::potion2), 10);
    EXPECT_EQ(w.store().get_int(keys::pill), 10);
    EXPECT_EQ(w.store().get_int(keys::dna), 10);
    EXPECT_EQ(w.store().get_int(keys::giftcode_count), 1);
    EXPECT_EQ(w.field->text, kGiftCode);  // redeeming leaves the field as typed

    // A second redemption is refused silently.
    w.setting->click_checked();
    // The sound counter was not cleared since the first press, so a total that stays at one means
    // the second press was silent.
    EXPECT_EQ(w.plays(), 1);
    EXPECT_EQ(manager_money::money, 100050);
    EXPECT_EQ(w.store().get_int(keys::dna), 10);

    // Deleting all progress makes the code available once more.
    w.type("ypafmwfaez");
    w.setting->click_delete();
    EXPECT_EQ(w.setting->giftcode_count, 0);
    w.type(kGiftCode);
    w.setting->click_checked();
    EXPECT_EQ(w.setting->giftcode_count, 1);
    // Deleting took the mirror back to zero as well as the store: the new balance is 0 + 100000.
    // With a stale mirror it would be 200050.
    EXPECT_EQ(manager_money::money, 100000);
    EXPECT_EQ(w.store().get_int(keys::money), 100000);
    EXPECT_EQ(w.store().get_int(keys::giftcode_count), 1);

    // Neither the typed text nor the code reaches the diagnostic log.
    EXPECT_FALSE(log_mentions(w.engine, kGiftCode));
    EXPECT_FALSE(log_mentions(w.engine, "ypafmwfaez"));
}

// The counter is loaded when the panel is created: a code redeemed in an earlier launch stays
// redeemed.
TEST(SettingTest, CodeRedeemedInAnEarlierLaunchIsRefused) {
    MenuWorld w;
    // The counter goes into the store ahead of begin(); written afterwards it would come too late
    // for the load at creation.
    w.store().set_int(keys::giftcode_count, 1);
    w.begin();
    EXPECT_EQ(w.setting->giftcode_count, 1);
    w.type(kGiftCode);
    w.setting->click_checked();
    EXPECT_EQ(w.plays(), 0);
    EXPECT_EQ(manager_money::money, 0);
}

// Seeds one entry of several kinds: a balance, an upgrade level, the redeemed counter, the
// equipped perk, a key built from a number, and a float. Call it before begin(), because the panel
// loads giftcode_count when it is created and the tests expect to see that 1 in the panel.
void fill_progress(PreferenceStore& p) {
    p.set_int(keys::money, 500);
    p.set_int(keys::dmg_bullet, 10);
    p.set_int(keys::giftcode_count, 1);
    p.set_int(keys::pick_chac, 3);
    p.set_int(keys::isbuy(4), 1);
    p.set_float(keys::sensi, 2);
}

TEST(SettingTest, DeleteWithAnyOtherTextDoesNothing) {
    struct Case {
        std::string phrase;  // the scene's phrase
        std::string typed;
    };
    // The refused texts are an empty field, other letter case, a trailing blank, one letter short
    // and the gift code. The scene with its own phrase shows that the default stops working once
    // it is replaced. In the last row phrase and field are equal but empty, which must still
    // delete nothing.
    const Case cases[] = {
        {"ypafmwfaez", ""},
        {"ypafmwfaez", "YPAFMWFAEZ"},
        {"ypafmwfaez", "ypafmwfaez "},
        {"ypafmwfaez", "ypafmwfae"},
        {"ypafmwfaez", kGiftCode},
        {"xoahetdulieu", "ypafmwfaez"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("phrase '" + c.phrase + "', typed '" + c.typed + "'");
        MenuWorld w;
        w.setting->delete_phrase = c.phrase;
        fill_progress(w.store());
        w.begin();
        // The mirror is brought to the stored 500 by hand, so that a deletion touching either the
        // store or the mirror would show up below.
        manager_money::money = 500;
        w.engine.audio.clear_plays();
        w.type(c.typed);
        w.setting->click_delete();
        EXPECT_EQ(w.plays(), 0);
        EXPECT_EQ(w.setting->giftcode_count, 1);
        EXPECT_EQ(w.store().get_int(keys::money), 500);
        EXPECT_EQ(w.store().get_int(keys::dmg_bullet), 10);
        EXPECT_EQ(w.store().get_int(keys::pick_chac), 3);
        EXPECT_EQ(manager_money::money, 500);
        // A deletion also asks for the menu scene, so an empty request is one more sign that the
        // press was ignored.
        EXPECT_EQ(w.engine.requested_scene(), "");
    }
}

TEST(SettingTest, DeleteWithThePhraseClearsProgressAndAsksForTheMenu) {
    struct Case {
        std::string phrase;  // empty: the scene keeps the default
        std::string typed;
    };
    const Case cases[] = {{"", "ypafmwfaez"}, {"xoahetdulieu", "xoahetdulieu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        MenuWorld w;
        // Leaving the field alone in the first case pins the default phrase itself: a changed
        // default would make that case fail.
        if (!c.phrase.empty()) w.setting->delete_phrase = c.phrase;
        fill_progress(w.store());
        w.begin();
        manager_money::money = 500;
        w.engine.audio.clear_plays();
        w.type(c.typed);
        w.setting->click_delete();
        EXPECT_EQ(w.clicks(), 1);
        EXPECT_EQ(w.setting->giftcode_count, 0);
        EXPECT_EQ(manager_money::money, 0);
        EXPECT_FALSE(w.store().has_key(keys::money));
        EXPECT_FALSE(w.store().has_key(keys::dmg_bullet));
        EXPECT_FALSE(w.store().has_key(keys::giftcode_count));
        EXPECT_FALSE(w.store().has_key(keys::isbuy(4)));
        EXPECT_FALSE(w.store().has_key(keys::sensi));
        // The perk choice is the exception among these keys: it is present again with the value 0,
        // where the others are gone. The assertion on the key matters because reading an absent
        // key could pass for a stored zero.
        ASSERT_TRUE(w.store().has_key(keys::pick_chac));
        EXPECT_EQ(w.store().get_int(keys::pick_chac), 0);
        EXPECT_EQ(w.engine.requested_scene(), "menu_fps");
        EXPECT_FALSE(log_mentions(w.engine, c.typed));

        // No main menu is registered here: the engine says so and keeps the scene.
        Scene* before = w.engine.scene();
        // The click above only records the wanted scene; it is this frame that tries to change to
        // it and reports the failure.
        w.engine.frame(0.02f);
        EXPECT_EQ(w.engine.scene(), before);
        // This has to stop the test when no error was captured, since front() on an empty vector
        // is undefined.
        ASSERT_FALSE(w.errors.empty());
        EXPECT_NE(w.errors.front().find("menu_fps"), std::string::npos);
    }
}

TEST(SettingTest, LinkButtonsOpenTheirConfiguredPages) {
    struct Case {
        // Pointers to members pair each button with the field that holds its address, so one loop
        // body serves the three buttons and a handler that opens another button's page is noticed.
        void (Setting::*click)();
        std::string Setting::*link;
    };
    const Case cases[] = {{&Setting::click_fb, &Setting::link_fb},
                          {&Setting::click_chplay, &Setting::link_chplay},
                          {&Setting::click_steam, &Setting::link_steam}};
    for (const Case& c : cases) {
        MenuWorld w;
        w.begin();
        // The expected address is read from the panel, so the test follows the configuration and
        // needs no change when a page moves.
        const std::string url = w.setting->*c.link;
        SCOPED_TRACE(url);
        (w.setting->*c.click)();
        // Comparing the complete list also proves that the page was opened once and nothing else
        // with it.
        EXPECT_EQ(w.engine.app.opened_urls(), std::vector<std::string>{url});
        EXPECT_EQ(w.plays(), 0);
        EXPECT_TRUE(w.errors.empty());
    }
}

TEST(SettingTest, LinksThatAreNotWebPagesAreRefused) {
    // Three schemes other than those of web pages, and an empty link as left by a scene that sets
    // none.
    const std::string bad[] = {"file:///etc/passwd", "javascript:alert(1)", "",
                               "ftp://example.org"};
    for (const std::string& url : bad) {
        SCOPED_TRACE(url);
        MenuWorld w;
        w.setting->link_fb = url;
        w.begin();
        w.setting->click_fb();
        EXPECT_TRUE(w.engine.app.opened_urls().empty());
        // Exactly one error for the press: the refusal is reported, and it is reported once.
        EXPECT_EQ(w.errors.size(), 1u);
    }
}

}  // namespace
}  // namespace zd::test
