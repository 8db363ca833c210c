// The shop fragments of the main menu as the content files give them: the perk panel and the
// weapon panel, loaded on a small menu of their own and in the real main menu, and the guns the
// weapon shop shows checked against the guns the loadout makes in a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/Mutant.h"
#include "menu/fps_menu.h"
#include "menu/gun_sheet.h"
#include "menu/manager_money.h"
#include "menu/mutant_manager.h"
#include "menu/shop.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "player/perk.h"
#include "progress/prefs_keys.h"
#include "run/endgame.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;
namespace keys = prefs_keys;

// The sheet of a gun as it stands, or "" when the object is not a complete gun.
std::string sheet_of(SceneObject& gun) {
    // The gun's values are spread over two components, the gun and its bullet pool, and the damage
    // comes from the pool's bullet template. The fields are copied one by one, so a value added to
    // GunStats has to be added here too, or the comparison with the shop's sheet goes wrong.
    const gun_pistol* g = gun.get<gun_pistol>();
    const pooling_gun_pistol* pool = gun.get<pooling_gun_pistol>();
    GunStats st;
    // The order of the tests matters: pool is known to be non-null before its bullet is read. When
    // it succeeds, read_bullet fills the damage and the hit count of st.
    if (!g || !pool || !read_bullet(pool->bullet, st.dmg, st.max_hit_time)) return "";
    st.max_ammo = g->max_ammo;
    st.max_capital_ammo = g->max_capital_ammo;
    st.second_fire = g->second_fire;
    st.rate_recoil = g->rate_recoil;
    st.min_rate_recoil_x = g->min_rate_recoil_x;
    st.max_rate_recoil_x = g->max_rate_recoil_x;
    st.rate_aim = g->rate_aim;
    // Level 0 gives a sheet without bonus. It can equal the shop's text only while the store holds
    // no bullet upgrade, which is why the comparing test leaves that key alone.
    return gun_sheet(st, 0);
}

// Runs the real content files on a fresh engine for each test. SetUp registers the game's scenes
// and the test menus, load() switches to one of them, and the path helpers then work on the scene
// loaded last.
class ShopContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // Capturing starts before the scene files are registered, so problems in reading them land
        // in the list as well.
        capture_errors(&errors);
        // The mirrors and the equipped perk are static and outlive a test, so each test has to
        // start them from zero.
        manager_money::money = manager_money::potion1 = manager_money::potion2 = 0;
        manager_money::pill = manager_money::dna = 0;
        perk::number_chac = 0;
        const fs::path content = content_dir();
        // Zero registered scenes would mean a wrong content path; stopping here gives a clearer
        // failure than a later scene that cannot be loaded.
        ASSERT_GT(register_scene_files(engine, (content / "scenes").string(), game_behaviours()),
                  0);
        ASSERT_GT(
            register_scene_files(engine, (content / ".." / "tests" / "menu" / "fixtures").string(),
                                 game_behaviours()),
            0);
    }
    void TearDown() override {
        // The capture holds the address of this fixture's list, so it must be withdrawn before the
        // fixture is destroyed.
        capture_errors(nullptr);
        perk::number_chac = 0;
        endgame::reset();
    }
    // A failed assertion leaves only this helper, not the calling test, and s then still points to
    // the scene loaded before. The frame after loading lets the behaviours fill their labels
    // before the test reads them.
    void load(const char* scene) {
        ASSERT_TRUE(engine.load_scene_now(scene)) << ::testing::PrintToString(errors);
        s = engine.scene();
        engine.frame(0.02f);
    }
    // A function returning a reference cannot use the ASSERT macros, which return without a value.
    // It records the failure with the path and then throws, which ends the test instead of
    // dereferencing null.
    SceneObject& at(const std::string& path) {
        SceneObject* o = s->find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void click(const std::string& path) {
        UiButton* b = at(path).get<UiButton>();
        ASSERT_NE(b, nullptr) << path;
        b->click();
    }
    // A missing text component yields a marker that no expected label equals, so the comparison
    // fails with a readable message.
    std::string text(const std::string& path) {
        UiText* t = at(path).get<UiText>();
        return t ? t->text : "<no text>";
    }

    std::vector<std::string> errors;
    Engine engine;
    Scene* s = nullptr;
};

// The trailing slash belongs to these prefixes: tests append a card or list name directly, as in
// kPerks + "rage/price".
const std::string kPerks = "Canvas/panel_shop_perks/cards/";
const std::string kOffers = "Canvas/panel_shop_weapons/offers/";
const std::string kPicker = "Canvas/panel_shop_weapons/picker/";

TEST_F(ShopContent, EachGunOnSaleIsTheLoadoutsGunAtItsNumber) {
    // The run's guns, by slot and index, from the yard's loadout.
    load("yard");
    inventory* inv = s->find_behaviour<inventory>();
    ASSERT_NE(inv, nullptr);
    // Keyed by slot and then index, the same pair an offer carries as numslot and num. The fourth
    // gun of the primary list is found under {3, 3}.
    std::map<std::pair<int, int>, std::string> run_sheets;
    // The guns are built in a scene of their own, which keeps them apart from the objects of the
    // yard.
    Scene scratch("loadout guns");
    const std::pair<int, const std::vector<ObjectTemplate>*> lists[] = {{2, &inv->secondary_weapon},
                                                                        {3, &inv->primary_weapon}};
    for (auto [slot, list] : lists)
        for (size_t i = 0; i < list->size(); ++i) {
            const ObjectTemplate& t = (*list)[i];
            SceneObject& root = scratch.create(t.name);
            (*t.build)(root);
            run_sheets[{slot, static_cast<int>(i)}] = sheet_of(root);
        }

    // From here on s is the shop menu and inv belongs to the scene left behind. What is needed
    // from the yard has already been copied out as strings.
    load("shop_menu_test");
    const std::vector<shop*> offers = s->find_behaviours<shop>();
    ASSERT_EQ(offers.size(), 3u);
    for (shop* o : offers) {
        SCOPED_TRACE(o->object().name);
        // Checked before the lookup because operator[] would insert an empty sheet for an unknown
        // pair and hide the real cause.
        ASSERT_TRUE(run_sheets.count({o->numslot, o->num}));
        const std::string& expected = run_sheets[{o->numslot, o->num}];
        // Without this, a loadout gun with missing parts and an offer with an empty label would
        // count as equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(o->text_gun->text, expected);
        EXPECT_GT(o->cost, 0);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(ShopContent, ThePerkPanelBuysAndEquipsThroughItsButtons) {
    // Choice 4 is the revive perk, so one card is already equipped, and 5 potions are exactly the
    // price of rage.
    engine.prefs().set_int(keys::pick_chac, 4);
    engine.prefs().set_int(keys::potion1, 5);
    load("shop_menu_test");
    // The panel is still hidden while its labels are checked, so they have to be filled without
    // anyone opening it.
    EXPECT_FALSE(at("Canvas/panel_shop_perks").active_in_hierarchy());
    EXPECT_EQ(perk::number_chac, 4) << "read at menu start, before the panel is opened";
    EXPECT_EQ(text(kPerks + "rage/price"), "Giá:5");
    EXPECT_EQ(text(kPerks + "regen/price"), "Giá:5");
    EXPECT_EQ(text(kPerks + "invi/price"), "Giá:6");
    EXPECT_EQ(text(kPerks + "revive/price"), "Giá:8");
    EXPECT_EQ(text(kPerks + "revive/equip"), "Đã trang bị");
    EXPECT_EQ(text(kPerks + "rage/equip"), "chưa trang bị");

    at("Canvas/panel_shop_perks").set_active(true);
    // The first press buys: 5 - 5 leaves 0 potions. The second press on the same button equips,
    // which also takes the equipped label away from revive. The frames between them refresh the
    // texts.
    click(kPerks + "rage/btn");
    engine.frame(0.02f);
    EXPECT_EQ(engine.prefs().get_int(keys::potion1), 0);
    EXPECT_EQ(engine.prefs().get_int(keys::mutant_rage), 1);
    EXPECT_EQ(text(kPerks + "rage/price"), "Đã mua");
    click(kPerks + "rage/btn");
    engine.frame(0.02f);
    EXPECT_EQ(perk::number_chac, 1);
    EXPECT_EQ(text(kPerks + "rage/equip"), "Đã trang bị");
    EXPECT_EQ(text(kPerks + "revive/equip"), "chưa trang bị");

    click("Canvas/panel_shop_perks/btn_close");
    engine.frame(0.02f);
    EXPECT_FALSE(at("Canvas/panel_shop_perks").active_self());
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(ShopContent, TheWeaponPanelSellsEquipsAndPicks) {
    // Exactly the price of the m60, so the purchase leaves 0 and the next offer has to be refused.
    engine.prefs().set_int(keys::money, 4000);
    load("shop_menu_test");
    EXPECT_EQ(text(kOffers + "m60/but_buy/price"), "4000");
    EXPECT_TRUE(at(kOffers + "m60/but_buy").active_self());
    EXPECT_FALSE(at(kOffers + "m60/but_select").active_self());

    click(kOffers + "m60/but_buy");
    engine.frame(0.02f);
    EXPECT_EQ(engine.prefs().get_int(keys::money), 0);
    EXPECT_EQ(engine.prefs().get_int("is_gun_buy3-3"), 1);
    EXPECT_FALSE(at(kOffers + "m60/but_buy").active_self());
    EXPECT_TRUE(at(kOffers + "m60/but_select").active_self());
    click(kOffers + "m700/but_buy");  // nothing left to pay with
    EXPECT_EQ(engine.prefs().get_int("is_gun_buy4-3"), 0);

    click(kOffers + "m60/but_select");
    // The slot key receives the gun's number, while the selection flag below is named by the gun's
    // number alone.
    EXPECT_EQ(engine.prefs().get_int(keys::slot3), 3);
    EXPECT_EQ(engine.prefs().get_int("is_gun_select3"), 1);

    click(kPicker + "tab_primary");
    engine.frame(0.02f);
    EXPECT_TRUE(at(kPicker + "list_primary").active_self());
    EXPECT_FALSE(at(kPicker + "list_secondary").active_self());
    // The m700 was refused a moment ago for lack of money, yet the picker puts it into slot 3: its
    // buttons do not ask for ownership.
    click(kPicker + "list_primary/btn_m700");
    EXPECT_EQ(engine.prefs().get_int(keys::slot3), 4);
    click(kPicker + "tab_secondary");
    engine.frame(0.02f);
    click(kPicker + "list_secondary/btn_eagle");
    EXPECT_EQ(engine.prefs().get_int(keys::slot2), 1);
    EXPECT_EQ(engine.prefs().get_int(keys::slot1), 0);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The real main menu includes both fragments under its panel roots.
TEST_F(ShopContent, TheMainMenuCarriesBothShops) {
    // Choice 2 is regen, whose card must then show the equipped label.
    engine.prefs().set_int(keys::pick_chac, 2);
    load("menu_fps");
    EXPECT_EQ(perk::number_chac, 2);
    EXPECT_NE(s->find_behaviour<mutant_manager>(), nullptr);
    EXPECT_EQ(s->find_behaviours<Mutant>().size(), 4u);
    EXPECT_EQ(s->find_behaviours<shop>().size(), 3u);
    EXPECT_NE(s->find_behaviour<fps_menu>(), nullptr);
    EXPECT_EQ(text(kPerks + "regen/equip"), "Đã trang bị");
    EXPECT_EQ(text(kOffers + "eagle/but_buy/price"), "1500");
    // Looked up as a part of the sheet, because the text has several lines. The bonus is +0(0%)
    // since no bullet upgrade is stored.
    EXPECT_NE(text(kOffers + "eagle/sheet").find("Sát thương/Đạn: 45+0(0% Cộng thêm)"),
              std::string::npos);
}

}  // namespace
}  // namespace zd::test
