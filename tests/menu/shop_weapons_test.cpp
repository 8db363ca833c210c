// The weapon panel: guns bought for money per slot and equipped into their slot's key, the
// statistics sheet of each gun, and the loadout picker with its two tabs.
#include <gtest/gtest.h>

#include <string>

#include "menu/Music_manager.h"
#include "menu/fps_menu.h"
#include "menu/gun_sheet.h"
#include "menu/manager_money.h"
#include "menu/shop.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "weapons/fps_bullet.h"
#include "weapons/gun_pistol.h"
#include "weapons/pooling_gun_pistol.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

// One gun offer built in code, with the menu's sound manager and an inactive gun that only holds
// its values, as the menu keeps it.
class WeaponShop : public ::testing::Test {
  protected:
    // Wires one offer by hand: number 3 in slot 3 at a price of 4000. The gun's values must be
    // complete here, because the sheet test compares the full text built from them.
    void SetUp() override {
        manager_money::money = 0;
        s = &engine.start_empty_scene("weapon_shop");
        SceneObject& menu = s->create("Menu");
        AudioSource& src = menu.add<AudioSource>();
        src.spatial = false;
        music = &menu.add<Music_manager>();
        music->source = &src;
        music->clip_click = AudioClip{"click"};
        music->clip_select = AudioClip{"select"};

        SceneObject& guns = s->create("ShopGuns");
        // Deactivating the parent keeps the gun below it inactive too, so its components serve as
        // plain data for the sheet and it does not act as a weapon.
        guns.set_active(false);
        gun_obj = &s->create("m60", &guns);
        pool = &gun_obj->add<pooling_gun_pistol>();
        // The builder captures this and reads bullet_dmg each time a bullet is built, not when the
        // template is made. The fixture therefore has to outlive the template.
        pool->bullet = ObjectTemplate("bullet_m60", [this](SceneObject& r) {
            fps_bullet& b = r.add<fps_bullet>();
            b.dmg = bullet_dmg;
            b.max_hit_time = 3;
        });
        gun = &gun_obj->add<gun_pistol>();
        gun->max_ammo = 100;
        gun->max_capital_ammo = 200;
        gun->second_fire = 0.09f;
        gun->rate_recoil = 2.1f;
        gun->min_rate_recoil_x = 0.9f;
        gun->max_rate_recoil_x = 2.1f;
        gun->rate_aim = 15;

        SceneObject& o = s->create("offer");
        sh = &o.add<shop>();
        sh->text_gun = &s->create("sheet", &o).add<UiText>();
        sh->gun = gun_obj;
        sh->but_buy = &s->create("but_buy", &o);
        // The offer is given no pointer to this label. It sits below but_buy, and the offer has to
        // find it there to write the price.
        price = &s->create("price", sh->but_buy).add<UiText>();
        sh->but_select = &s->create("but_select", &o);
        sh->num = 3;
        sh->numslot = 3;
        sh->cost = 4000;
    }
    // Seed the store before the first call, because the offer loads its ownership and selection at
    // creation. The frame afterwards sets buttons and texts to match.
    void begin() {
        s->flush_creations();
        frame();
    }
    void frame() { engine.frame(0.02f); }
    PreferenceStore& store() { return engine.prefs(); }

    Engine engine;
    Scene* s = nullptr;
    Music_manager* music = nullptr;
    SceneObject* gun_obj = nullptr;
    pooling_gun_pistol* pool = nullptr;
    gun_pistol* gun = nullptr;
    float bullet_dmg = 32;
    shop* sh = nullptr;
    UiText* price = nullptr;
};

TEST_F(WeaponShop, AGunNotBoughtShowsItsPriceAndNoEquipButton) {
    store().set_int(keys::slot1, 2);
    // The key is built from the number and then the slot, so owning 3 in slot 2 must not unlock 3
    // in slot 3.
    store().set_int("is_gun_buy3-2", 1);  // the same number bought for the other slot
    begin();
    EXPECT_EQ(store().get_int(keys::slot1), 0) << "the melee slot is always entry 0";
    EXPECT_EQ(sh->is_gun_buy, 0);
    EXPECT_EQ(price->text, "4000");
    EXPECT_TRUE(sh->but_buy->active_self());
    EXPECT_FALSE(sh->but_select->active_self());
}

TEST_F(WeaponShop, SavedOwnershipAndSelectionAreLoadedAtCreation) {
    // Ownership is kept per number and slot, while the selection flag is named by the number
    // alone.
    store().set_int("is_gun_buy3-3", 1);
    store().set_int("is_gun_select3", 1);
    begin();
    EXPECT_EQ(sh->is_gun_buy, 1);
    EXPECT_EQ(sh->is_gun_select, 1);
    EXPECT_FALSE(sh->but_buy->active_self());
    EXPECT_TRUE(sh->but_select->active_self());
}

// The same price of 4000 is tried against different pairs of stored and mirrored money; left is
// the stored balance expected after the press.
struct BuyCase {
    const char* name;
    int stored;  // "money"
    int mirror;  // manager_money::money before the press
    bool bought;
    int left;
};

TEST_F(WeaponShop, BuyingIsPricedAgainstTheStoredMoney) {
    // The last row separates the two sources: the mirror claims 100000 while the store holds 100,
    // and the purchase has to be refused. The third row leaves 4250 - 4000 = 250.
    const BuyCase cases[] = {
        {"one short", 3999, 3999, false, 3999},
        {"exactly the price", 4000, 4000, true, 0},
        {"more than the price", 4250, 4250, true, 250},
        {"mirror richer than the store", 100, 100000, false, 100},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().delete_all();
        store().set_int(keys::money, c.stored);
        // Ownership is loaded when the offer is created, which happens once, so clearing the store
        // does not reset the field. Without this line the passes after a purchase would start with
        // an owned gun.
        sh->is_gun_buy = 0;
        begin();
        engine.log.clear();
        engine.audio.clear_plays();
        // Set after begin() and directly before the press, so this is the value the mirror holds
        // when the offer decides.
        manager_money::money = c.mirror;

        sh->click_buy();
        EXPECT_EQ(store().get_int("is_gun_buy3-3"), c.bought ? 1 : 0);
        EXPECT_EQ(sh->is_gun_buy, c.bought ? 1 : 0);
        EXPECT_EQ(store().get_int(keys::money), c.left);
        EXPECT_EQ(engine.audio.count_plays("click"), c.bought ? 1 : 0);
        EXPECT_EQ(engine.log.count("đã mua"), c.bought ? 1 : 0);
        // The mirror is checked after a purchase only. In the refused case with the rich mirror it
        // differs from the stored balance by design.
        if (c.bought) {
            EXPECT_EQ(manager_money::money, c.left);
        }
        EXPECT_EQ(static_cast<int>(engine.audio.plays().size()), c.bought ? 1 : 0);
        // The press records the ownership; the buttons swap in the frame that follows.
        frame();
        EXPECT_EQ(sh->but_buy->active_self(), !c.bought);
        EXPECT_EQ(sh->but_select->active_self(), c.bought);
    }
}

TEST_F(WeaponShop, OwnershipSurvivesARestart) {
    store().set_int(keys::money, 5000);
    begin();
    sh->click_buy();
    // The next launch: a fresh offer for the same gun on the same store.
    Scene& again = engine.start_empty_scene("weapon_shop_again");
    // From here the offer in sh is left alone; the second one knows about the purchase only
    // through the store that both scenes share.
    SceneObject& o = again.create("offer");
    shop& next = o.add<shop>();
    next.num = 3;
    next.numslot = 3;
    // This offer has buttons but no gun, sheet or price label, so it also runs through creation
    // and a frame without them.
    next.but_buy = &again.create("but_buy", &o);
    next.but_select = &again.create("but_select", &o);
    // Switched off beforehand, so that finding it active later is the work of the offer and not
    // its starting state.
    next.but_select->set_active(false);
    again.flush_creations();
    engine.frame(0.02f);
    EXPECT_EQ(next.is_gun_buy, 1);
    EXPECT_FALSE(next.but_buy->active_self());
    EXPECT_TRUE(next.but_select->active_self());
    EXPECT_EQ(engine.prefs().get_int(keys::money), 1000);
}

TEST_F(WeaponShop, AnOddOwnershipValueLeavesTheButtonsAsTheyAre) {
    begin();
    // Ownership is otherwise 0 or 1. With 2, neither branch for the buttons may apply.
    sh->is_gun_buy = 2;
    // Both buttons on at once is a state that neither 0 nor 1 produces, so its survival shows that
    // the frame did not touch them.
    sh->but_select->set_active(true);
    frame();
    EXPECT_TRUE(sh->but_buy->active_self());
    EXPECT_TRUE(sh->but_select->active_self());
}

// The slot key depends on numslot, the flag key on num. The log line names the slot first and the
// gun's number second.
struct SelectCase {
    int num, numslot;
    const char* slot_key;
    const char* select_key;
    const char* log_line;
};

TEST_F(WeaponShop, EquippingWritesTheGunIntoItsSlot) {
    const SelectCase cases[] = {
        {3, 3, "slot3", "is_gun_select3", "đã trang bị3 và 3"},
        {4, 3, "slot3", "is_gun_select4", "đã trang bị3 và 4"},
        {3, 2, "slot2", "is_gun_select3", "đã trang bị2 và 3"},
        {1, 2, "slot2", "is_gun_select1", "đã trang bị2 và 1"},
    };
    begin();
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.log_line);
        // Rows one and three share the flag is_gun_select3 for different slots, so the flag left
        // by one row must be gone before the next is judged.
        store().delete_all();
        engine.log.clear();
        engine.audio.clear_plays();
        // One offer is turned into another gun by changing its numbers after creation, so the keys
        // have to be formed at the press and cannot be remembered from the start.
        sh->num = c.num;
        sh->numslot = c.numslot;
        sh->is_gun_select = 0;
        sh->click_select();
        EXPECT_EQ(store().get_int(c.slot_key), c.num);
        EXPECT_EQ(store().get_int(c.select_key), 1);
        EXPECT_EQ(sh->is_gun_select, 1);
        EXPECT_EQ(engine.audio.count_plays("select"), 1);
        EXPECT_EQ(engine.audio.count_plays("click"), 0);
        EXPECT_EQ(engine.log.count(c.log_line), 1);
    }
}

TEST_F(WeaponShop, TheSheetReadsTheGunAndItsBulletBeforeTheUpgrade) {
    store().set_int(keys::dmg_bullet, 15);
    begin();
    // The bonus is cut to a whole number: 15% of 32 is 4.8 and shows as 4. The damage stays at the
    // 32 of the bullet, before the upgrade, and an aim rate of 15 appears as x1.5.
    EXPECT_EQ(sh->text_gun->text,
              "Đạn: 100/200\n"
              "Sát thương/Đạn: 32+4(15% Cộng thêm)\n"
              "Xuyên mục tiêu: 3\n"
              "thời gian giữa 2 lần bắn: 0.09s\n"
              "Độ giật dọc: 2.1\n"
              "Độ giật ngang: 0.9-2.1\n"
              "Cự ly ngắm: x1.5\n");
    // The sheet follows the upgrade level and the gun's values as they stand.
    store().set_int(keys::dmg_bullet, 50);
    gun->max_ammo = 90;
    // One frame is enough to rebuild the sheet. The new level gives 50% of 32, which is 16.
    frame();
    EXPECT_NE(sh->text_gun->text.find("Đạn: 90/200\n"), std::string::npos);
    EXPECT_NE(sh->text_gun->text.find("32+16(50% Cộng thêm)"), std::string::npos);
}

TEST_F(WeaponShop, AGunWithoutItsPartsLeavesTheSheetAlone) {
    // A marker text, so that an untouched sheet can be told from one that was overwritten with
    // nothing.
    sh->text_gun->text = "-";
    // This template builds an object without fps_bullet, so there is no damage to read although
    // the gun and its pool are there.
    pool->bullet = ObjectTemplate("empty", [](SceneObject&) {});
    begin();
    EXPECT_EQ(sh->text_gun->text, "-");
    // Now the gun itself is missing. The frame has to get past that, and the price is still shown
    // since it does not depend on the gun.
    sh->gun = nullptr;
    frame();
    EXPECT_EQ(sh->text_gun->text, "-");
    EXPECT_EQ(price->text, "4000");
}

struct SheetCase {
    float dmg;
    int level;
    const char* damage_line;
};

// Shared by two tests, so the text shown and the damage dealt are held to the same rows. The last
// row keeps the fraction of the base, 14.5, but cuts the bonus of 14.5 to 14.
const SheetCase kSheetCases[] = {
    {30, 15, "Sát thương/Đạn: 30+4(15% Cộng thêm)"},  // 4.5
    {30, 0, "Sát thương/Đạn: 30+0(0% Cộng thêm)"},
    {25, 5, "Sát thương/Đạn: 25+1(5% Cộng thêm)"},  // 1.25
    {120, 35, "Sát thương/Đạn: 120+42(35% Cộng thêm)"},
    {14.5f, 100, "Sát thương/Đạn: 14.5+14(100% Cộng thêm)"},
};

TEST(ShopSheet, TheDamageLineShowsTheBonusTruncated) {
    for (const SheetCase& c : kSheetCases) {
        GunStats g;
        g.dmg = c.dmg;
        const std::string sheet = gun_sheet(g, c.level);
        // The line breaks on both sides pin the complete line. Without them an expected start such
        // as 30 would also be found inside a longer number.
        EXPECT_NE(sheet.find(std::string("\n") + c.damage_line + "\n"), std::string::npos) << sheet;
    }
}

// The bonus shown is the one a bullet of the run receives from the same upgrade level.
TEST_F(WeaponShop, TheShownBonusIsTheOneTheBulletReceives) {
    SceneObject& held = s->create("held");
    // The bullets are created below an inactive parent, so they are inactive in the scene and the
    // direct call of apply_upgrade() is what changes their damage.
    held.set_active(false);
    for (const SheetCase& c : kSheetCases) {
        SCOPED_TRACE(c.damage_line);
        store().set_int(keys::dmg_bullet, c.level);
        fps_bullet& b = s->create("bullet", &held).add<fps_bullet>();
        // The base damage has to be in place first, because the upgrade reads it, computes the
        // bonus and adds it to the same field.
        b.dmg = c.dmg;
        b.apply_upgrade();
        // For the row with 14.5 and level 100 this is 14.5 + 14 = 28.5. Sharing bullet_bonus keeps
        // the sheet and the bullet on one rounding rule.
        EXPECT_EQ(b.dmg, c.dmg + static_cast<float>(bullet_bonus(c.dmg, c.level)));
    }
}

TEST(ShopSheet, FloatsUseTheirShortestFormAndTheAimIsATenth) {
    GunStats g;
    g.max_ammo = 5;
    g.max_capital_ammo = 30;
    g.dmg = 120;
    g.max_hit_time = 5;
    g.second_fire = 1.2f;
    g.rate_recoil = 9;
    g.min_rate_recoil_x = 1.5f;
    g.max_rate_recoil_x = 3;
    g.rate_aim = 40;
    // Whole floats print without a decimal part, so 9 stays 9 while 1.2 keeps its digit. The aim
    // rate is divided by ten: 40 gives x4, and the 12 set afterwards gives x1.2.
    EXPECT_EQ(gun_sheet(g, 0),
              "Đạn: 5/30\nSát thương/Đạn: 120+0(0% Cộng thêm)\nXuyên mục tiêu: 5\n"
              "thời gian giữa 2 lần bắn: 1.2s\nĐộ giật dọc: 9\nĐộ giật ngang: 1.5-3\n"
              "Cự ly ngắm: x4\n");
    g.rate_aim = 12;
    EXPECT_NE(gun_sheet(g, 0).find("Cự ly ngắm: x1.2\n"), std::string::npos);
}

// The picker: its gun buttons sound through its own sound manager, the tabs through the menu's.
class ShopPicker : public ::testing::Test {
  protected:
    void SetUp() override {
        s = &engine.start_empty_scene("picker");
        // There are two sound managers with identical clips, so the clip name cannot tell them
        // apart; the object that owns the source can.
        menu_music = &music_on(s->create("Menu"));
        SceneObject& o = s->create("picker");
        picker_music = &music_on(o);
        p = &o.add<fps_menu>();
        p->panel_secondary = &s->create("list_secondary", &o);
        p->panel_primary = &s->create("list_primary", &o);
    }
    // Puts a source and a manager on the given object and connects the two. Called once for the
    // menu and once for the picker, it makes their sounds differ in nothing but the source name.
    Music_manager& music_on(SceneObject& o) {
        AudioSource& src = o.add<AudioSource>();
        src.spatial = false;
        Music_manager& m = o.add<Music_manager>();
        m.source = &src;
        m.clip_click = AudioClip{"click"};
        m.clip_select = AudioClip{"select"};
        return m;
    }
    void begin() {
        s->flush_creations();
        engine.frame(0.02f);
    }
    // Counts the click sounds of one source by the name of its object, "Menu" or "picker" in this
    // fixture.
    int clicks_from(const std::string& source) const {
        int n = 0;
        for (const PlayRecord& r : engine.audio.plays())
            if (r.clip == "click" && r.source == source) ++n;
        return n;
    }

    Engine engine;
    Scene* s = nullptr;
    Music_manager* menu_music = nullptr;
    Music_manager* picker_music = nullptr;
    fps_menu* p = nullptr;
};

struct PickCase {
    void (*press)(fps_menu&);
    const char* key;
    int value;
};

TEST_F(ShopPicker, EachGunButtonWritesItsSlotWithoutAnyOwnershipTest) {
    // The digit in a method name is no guide to the key: click_m60_s4 and click_m700_s4 write to
    // slot3. The value is the position of the gun in that slot's list.
    const PickCase cases[] = {
        {[](fps_menu& m) { m.click_scot_s2(); }, "slot2", 0},
        {[](fps_menu& m) { m.click_eagle_s2(); }, "slot2", 1},
        {[](fps_menu& m) { m.click_smg_s3(); }, "slot3", 0},
        {[](fps_menu& m) { m.click_ak47_3(); }, "slot3", 1},
        {[](fps_menu& m) { m.click_shotgun_3(); }, "slot3", 2},
        {[](fps_menu& m) { m.click_m60_s4(); }, "slot3", 3},
        {[](fps_menu& m) { m.click_m700_s4(); }, "slot3", 4},
    };
    begin();
    for (const PickCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        // No button writes 9, so a leftover 9 exposes a button that wrote nothing. That matters
        // most for the guns with number 0, which an absent key could imitate.
        engine.prefs().set_int(c.key, 9);
        engine.audio.clear_plays();
        c.press(*p);
        EXPECT_EQ(engine.prefs().get_int(c.key), c.value);
        EXPECT_EQ(clicks_from("picker"), 1);
        // Together with the count above this shows that the single sound came from the picker and
        // that the menu's manager stayed quiet.
        EXPECT_EQ(static_cast<int>(engine.audio.plays().size()), 1);
    }
}

TEST_F(ShopPicker, APickerButtonOverwritesAGunEquippedFromTheShop) {
    begin();
    SceneObject& o = s->create("offer");
    shop& sh = o.add<shop>();
    sh.num = 3;
    sh.numslot = 2;
    // The offer is added after begin(), so its creation is still pending and has to be carried out
    // before the press.
    s->flush_creations();
    sh.click_select();
    EXPECT_EQ(engine.prefs().get_int("slot2"), 3);
    // Both panels write the same slot key and neither looks at the other, so the press made last
    // decides: 3 becomes 0.
    p->click_scot_s2();
    EXPECT_EQ(engine.prefs().get_int("slot2"), 0);
}

TEST_F(ShopPicker, TabsSwitchTheListsAndAnyOtherNumberLeavesThem) {
    // The pointer is locked and hidden first, so the checks below prove that the picker releases
    // it at start.
    engine.app.set_pointer_locked(true);
    engine.app.set_pointer_visible(false);
    begin();
    EXPECT_FALSE(engine.app.pointer_locked());
    EXPECT_TRUE(engine.app.pointer_visible());
    EXPECT_TRUE(p->panel_secondary->active_self());
    EXPECT_FALSE(p->panel_primary->active_self());

    engine.audio.clear_plays();
    // The press changes num and plays the sound; the lists are switched by the frame that follows.
    p->click_primary();
    EXPECT_EQ(p->num, 1);
    EXPECT_EQ(engine.audio.count_plays("click"), 1);
    // Either manager is accepted here because this test does not choose the shared instance.
    EXPECT_EQ(clicks_from("picker") + clicks_from("Menu"), 1);
    engine.frame(0.02f);
    EXPECT_FALSE(p->panel_secondary->active_self());
    EXPECT_TRUE(p->panel_primary->active_self());

    // Neither tab has number 2, so the frame must keep the primary list open as it was.
    p->num = 2;
    engine.frame(0.02f);
    EXPECT_FALSE(p->panel_secondary->active_self());
    EXPECT_TRUE(p->panel_primary->active_self());

    p->click_secondary();
    EXPECT_EQ(p->num, 0);
    engine.frame(0.02f);
    EXPECT_TRUE(p->panel_secondary->active_self());
    EXPECT_FALSE(p->panel_primary->active_self());
}

TEST_F(ShopPicker, TheTabsSoundThroughTheMenusSoundManager) {
    begin();
    // Set after begin(), so it replaces whatever the creation of two managers left in the shared
    // pointer. The tabs must then sound through this one, although the picker has a manager on its
    // own object.
    Music_manager::instance = menu_music;
    engine.audio.clear_plays();
    p->click_secondary();
    p->click_primary();
    EXPECT_EQ(clicks_from("Menu"), 2);
    EXPECT_EQ(clicks_from("picker"), 0);
}

}  // namespace
}  // namespace zd::test
