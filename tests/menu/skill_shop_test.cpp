// The skill offers of the main menu: buying with money, equipping a bought skill for the next run,
// the buttons offered, and the real menu's skill panel as the content hands it over.
#include "menu/skill_shop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/menu_fixture.h"
#include "platform/scene/scene.h"

namespace zd::test {
namespace {

// One skill offer beside the menu's sounds and wallet, the store in memory.
class SkillShopRig {
  public:
    // Money goes into the store before the scene begins, so the offer and the wallet start from
    // the same balance. The rig does not call begin() itself: a test can still seed purchase flags
    // or add a second offer first.
    explicit SkillShopRig(int num, int cost, int money)
        : w({.with_settings = true, .with_wallet = true}) {
        w.store().set_int("money", money);
        offer = add_offer(num, cost);
    }
    // Builds one card with its buy button, price label and equip button, then wires the offer to
    // them. price_label is overwritten on each call and so follows the newest card, while offer
    // keeps the one made by the constructor.
    skill_shop* add_offer(int num, int cost) {
        SceneObject& card = w.s->create("skill_" + std::to_string(num));
        SceneObject& buy = w.s->create("btn_buy", &card);
        buy.add<UiButton>();
        price_label = &w.s->create("label", &buy).add<UiText>();
        SceneObject& select = w.s->create("btn_select", &card);
        select.add<UiButton>();
        auto& o = card.add<skill_shop>();
        o.num = num;
        o.cost = cost;
        o.but_buy = &buy;
        o.but_select = &select;
        return &o;
    }
    void begin() { w.begin(); }
    void frame() { w.engine.frame(0.02f); }
    int stored(const std::string& key) { return w.store().get_int(key); }
    int log_count(const std::string& line) const { return w.engine.log.count(line); }

    // The pointers below lead into this world's scene, so they are good only as long as the rig
    // lives.
    MenuWorld w;
    skill_shop* offer = nullptr;
    UiText* price_label = nullptr;
};

TEST(SkillShop, FirstLaunchOffersThePriceAndNoEquipButton) {
    SkillShopRig r(3, 800, 0);
    // An absent key would read 0 too, so a 2 is seeded to prove that the start really resets
    // slot1.
    r.w.store().set_int("slot1", 2);
    r.begin();
    EXPECT_EQ(r.price_label->text, "800");
    EXPECT_TRUE(r.offer->but_buy->active_self());
    EXPECT_FALSE(r.offer->but_select->active_self());
    EXPECT_EQ(r.offer->is_skill_buy, 0);
    EXPECT_EQ(r.offer->is_skill_select, 0);
    EXPECT_EQ(r.stored("slot1"), 0);
    // has_key is used because a stored 0 and an absent key would look the same through get_int.
    EXPECT_FALSE(r.w.store().has_key("skill"));
}

TEST(SkillShop, ABoughtSkillShowsOnlyItsEquipButton) {
    SkillShopRig r(5, 900, 0);
    // The flag's key ends in the offer's num. With no money in the rig, the equip button can only
    // come from this flag.
    r.w.store().set_int("is_skill_buy5", 1);
    r.begin();
    EXPECT_EQ(r.offer->is_skill_buy, 1);
    EXPECT_FALSE(r.offer->but_buy->active_self());
    EXPECT_TRUE(r.offer->but_select->active_self());
}

struct BuyCase {
    int money;
    bool bought;
    int money_after;
};

TEST(SkillShop, BuyingNeedsTheStoredMoneyToCoverThePrice) {
    // At a price of 800, 1000 leaves 200 and exactly 800 leaves 0, while 799 is one short and must
    // change nothing.
    const std::vector<BuyCase> cases = {{1000, true, 200}, {800, true, 0}, {799, false, 799}};
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.money);
        // A new rig per case brings a new store, so the flag bought with 1000 cannot leak into the
        // 799 case.
        SkillShopRig r(3, 800, c.money);
        r.begin();
        r.offer->click_buy();
        // Checked before any frame runs: the click itself must update both the store and the
        // wallet's mirror.
        EXPECT_EQ(r.stored("money"), c.money_after);
        EXPECT_EQ(manager_money::money, c.money_after);
        EXPECT_EQ(r.stored("is_skill_buy3"), c.bought ? 1 : 0);
        EXPECT_EQ(r.offer->is_skill_buy, c.bought ? 1 : 0);
        EXPECT_EQ(r.w.clicks(), c.bought ? 1 : 0);
        EXPECT_EQ(r.log_count("đã mua"), c.bought ? 1 : 0);
        r.frame();  // the wallet's save and the buttons follow
        // The wallet writes its mirror back during the frame. Had the click lowered only the
        // store, the 200 would turn into 1000 again here.
        EXPECT_EQ(r.stored("money"), c.money_after);
        EXPECT_EQ(r.offer->but_buy->active_self(), !c.bought);
        EXPECT_EQ(r.offer->but_select->active_self(), c.bought);
    }
}

TEST(SkillShop, BuyingTestsTheStoreNotTheWalletMirror) {
    // The mirror still shows more than the store holds: the store decides.
    SkillShopRig r(3, 800, 500);
    r.begin();
    // No frame may run between this line and the click, because the wallet's save would copy the
    // 5000 into the store and the purchase would then go through.
    manager_money::money = 5000;
    r.offer->click_buy();
    EXPECT_EQ(r.stored("is_skill_buy3"), 0);
    r.w.store().set_int("money", 900);
    r.offer->click_buy();
    // The new balance is the store's 900 less 800. Counting from the mirror would have given 4200.
    EXPECT_EQ(manager_money::money, 100);
    EXPECT_EQ(r.stored("money"), 100);
}

TEST(SkillShop, EquippingWritesTheSkillForTheNextRunAndTheLastOneWins) {
    SkillShopRig r(3, 800, 2000);
    // Added before begin() so that both offers start together. The 2000 pays for both: 1200 is
    // left after the first and 300 after the second.
    skill_shop* five = r.add_offer(5, 900);
    r.begin();
    r.offer->click_buy();
    r.offer->click_select();
    EXPECT_EQ(r.stored("is_skill_buy3"), 1);
    EXPECT_EQ(r.stored("skill"), 3);
    // The stored is_skill_select holds the number of the equipped skill, whereas the offer's field
    // of the same name is a 0 or 1 flag.
    EXPECT_EQ(r.stored("is_skill_select"), 3);
    EXPECT_EQ(r.offer->is_skill_select, 1);
    EXPECT_EQ(r.w.engine.audio.count_plays("select"), 1);
    EXPECT_EQ(r.log_count("đã trang bị3"), 1);

    five->click_buy();
    five->click_select();
    // One key holds the equipped skill, so 5 replaces 3. Purchases have a key per number, so skill
    // 3 stays owned.
    EXPECT_EQ(r.stored("skill"), 5);
    EXPECT_EQ(r.stored("is_skill_select"), 5);
    EXPECT_EQ(r.stored("is_skill_buy3"), 1);
    EXPECT_EQ(r.stored("is_skill_buy5"), 1);
    EXPECT_EQ(r.stored("money"), 300);
}

// The real main menu: every offer of the skill panel is wired to its buttons.
TEST(SkillShop, MenuPanelOffersTheSevenSkills) {
    std::vector<std::string> errors;
    // Set before the scenes are registered, so errors from registration, loading and the first
    // frame all land in the list.
    capture_errors(&errors);
    Engine e;
    ASSERT_GT(register_scene_files(e, (std::filesystem::path(content_dir()) / "scenes").string(),
                                   game_behaviours()),
              0);
    ASSERT_TRUE(e.load_scene_now("menu_fps"));
    e.frame(0.02f);
    capture_errors(nullptr);
    for (const std::string& err : errors) ADD_FAILURE() << err;
    Scene& s = *e.scene();
    // The panel opens from the menu's button; its offers come alive with it.
    s.find("Canvas/allbuttons/btn_skills")->get<UiButton>()->click();
    e.frame(0.02f);
    ASSERT_TRUE(s.find("Canvas/panel_shop_skills")->active_in_hierarchy());
    std::vector<skill_shop*> offers = s.find_behaviours<skill_shop>();
    // The count and the lookup by number work together: a duplicate or misnumbered card fails one
    // of them.
    ASSERT_EQ(offers.size(), 7u);
    for (int num = 1; num <= 7; ++num) {
        SCOPED_TRACE(num);
        const std::string card = "Canvas/panel_shop_skills/cards/skill_" + std::to_string(num);
        SceneObject* o = s.find(card);
        ASSERT_NE(o, nullptr);
        skill_shop* offer = o->get<skill_shop>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->num, num);
        EXPECT_GT(offer->cost, 0);
        // Compared with the card's own cost, so a price can change in the content without touching
        // this test.
        EXPECT_EQ(s.find(card + "/btn_buy/label")->get<UiText>()->text, label(offer->cost));
        EXPECT_TRUE(offer->but_buy->active_self());
        EXPECT_FALSE(offer->but_select->active_self());
    }
    // Bought with enough money through the real buttons, then equipped.
    e.prefs().set_int("money", 5000);
    s.find("Canvas/panel_shop_skills/cards/skill_6/btn_buy")->get<UiButton>()->click();
    // The equip button appears only in the frame after the purchase, so this frame has to come
    // before the click on it.
    e.frame(0.02f);
    s.find("Canvas/panel_shop_skills/cards/skill_6/btn_select")->get<UiButton>()->click();
    EXPECT_EQ(e.prefs().get_int("is_skill_buy6"), 1);
    EXPECT_EQ(e.prefs().get_int("skill"), 6);
    s.find("Canvas/panel_shop_skills/btn_close")->get<UiButton>()->click();
    EXPECT_FALSE(s.find("Canvas/panel_shop_skills")->active_self());
}

}  // namespace
}  // namespace zd::test
