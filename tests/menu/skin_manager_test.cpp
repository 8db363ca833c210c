// The skin selector of the main menu and the player's body in a run: stepping through the skins,
// prices and the owned label, buying, and the body dressed only in an owned skin.
#include "menu/skin_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/menu_fixture.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "player/changeskin.h"

namespace zd::test {
namespace {

// The position is the skin's index, from police at 0 to foxy at 4, and the same index forms the
// store key "isbuy" plus the number.
const char* const kSkins[] = {"police", "zombie", "gorilla", "piggy", "foxy"};

// The skin entries a scene lists: objects carrying the skins' models.
std::vector<Ref<SceneObject>> skin_entries(Scene& s) {
    // The entries hang under an inactive parent because they only supply model names. The scene
    // owns them and the returned list merely refers to them.
    SceneObject& holder = s.create("skins");
    holder.set_active(false);
    std::vector<Ref<SceneObject>> out;
    for (const char* mesh : kSkins) {
        SceneObject& o = s.create(mesh, &holder);
        o.add<SkinnedMesh>().mesh = mesh;
        out.push_back(&o);
    }
    return out;
}

// The selector with its own click sound, the wallet, the preview model; the store in memory.
class SkinRig {
  public:
    // Turns off the fixture's settings object so that the selector can carry its own
    // Music_manager, and resets the static choice left by earlier tests. The money goes into the
    // store and everything is wired before w.begin(), since the first test reads the results
    // without running a frame of its own.
    explicit SkinRig(int money = 0) : w({.with_settings = false, .with_wallet = true}) {
        skin_manager::numberchac = 0;
        w.store().set_int("money", money);
        SceneObject& o = w.s->create("selector");
        AudioSource& src = o.add<AudioSource>();
        auto& m = o.add<Music_manager>();
        m.source = &src;
        m.clip_click = AudioClip{"click"};
        sm = &o.add<skin_manager>();
        sm->skin = skin_entries(*w.s);
        SceneObject& preview = w.s->create("preview", &o);
        model = &preview.add<SkinnedMesh>();
        // Placeholder values: the tests see the mesh replaced by a skin's model while the material
        // stays "coat".
        model->mesh = "dummy";
        model->material = {"coat"};
        sm->model_player = &preview;
        sm->text_cost = &w.s->create("text_cost", &o).add<UiText>();
        w.begin();
    }
    ~SkinRig() { skin_manager::numberchac = 0; }
    void frame() { w.engine.frame(0.02f); }
    // Calls the selector's method directly, then runs a frame so that the label and the preview
    // are up to date when the test reads them.
    void click(void (skin_manager::*op)()) {
        (sm->*op)();
        frame();
    }
    int owned(int n) { return w.store().get_int("isbuy" + std::to_string(n)); }
    const std::string& cost_text() const { return sm->text_cost->text; }
    Color cost_color() const { return sm->text_cost->color; }

    MenuWorld w;
    skin_manager* sm = nullptr;
    SkinnedMesh* model = nullptr;
};

// The store starts without any skin flags, so the ownership of skin 0 comes from the selector
// itself when it starts. The prices of skins 1 to 4 are 200, 400, 600 and 800.
TEST(SkinSelector, SkinZeroIsOwnedWornAndPricesGrowWithTheIndex) {
    SkinRig r;
    EXPECT_EQ(r.owned(0), 1);
    EXPECT_EQ(r.model->mesh, "police");
    EXPECT_EQ(r.model->material.name, "coat");  // only the model changes
    EXPECT_EQ(r.cost_text(), "Đã trang bị");
    EXPECT_EQ(r.cost_color(), (Color{1, 1, 1, 1}));
    // Stops the test before the loop could index past the end of the list.
    ASSERT_GE(r.sm->price.size(), 5u);
    for (int j = 1; j < 5; ++j) EXPECT_EQ(r.sm->price[static_cast<size_t>(j)], 200 * j);
}

TEST(SkinSelector, ArrowsStepThroughTheSkinsAndStopAtBothEnds) {
    SkinRig r;
    r.click(&skin_manager::goleft);  // at skin 0 already
    EXPECT_EQ(skin_manager::numberchac, 0);
    EXPECT_EQ(r.w.clicks(), 1);
    // Four of the six clicks go from skin 0 to skin 4 and the other two are ignored. All six still
    // sound, which with the earlier left click makes 7.
    for (int i = 0; i < 6; ++i) r.click(&skin_manager::goright);
    EXPECT_EQ(skin_manager::numberchac, 4);  // two clicks past the last skin changed nothing
    EXPECT_EQ(r.w.clicks(), 7);
    EXPECT_EQ(r.model->mesh, "foxy");
    r.click(&skin_manager::goleft);
    EXPECT_EQ(skin_manager::numberchac, 3);
    EXPECT_EQ(r.model->mesh, "piggy");  // an unowned skin is still previewed
    // Skin 3 costs 200 * 3 = 600, and red marks a skin that isn't owned.
    EXPECT_EQ(r.cost_text(), "600");
    EXPECT_EQ(r.cost_color(), (Color{1, 0, 0, 1}));
}

struct SkinBuyCase {
    int money;
    bool bought;
    int money_after;
};

TEST(SkinSelector, BuyingTheShownSkinNeedsTheWalletToCoverItsPrice) {
    // Probes both sides of the price of skin 3: 600 buys and leaves 0, 1000 leaves 400, and 599
    // buys nothing and stays whole.
    const std::vector<SkinBuyCase> cases = {{600, true, 0}, {1000, true, 400}, {599, false, 599}};
    for (const SkinBuyCase& c : cases) {
        SCOPED_TRACE(c.money);
        SkinRig r(c.money);
        r.frame();  // the wallet has loaded the money
        // Selects the skin through the static index instead of the arrows, so the click count
        // below covers only the purchase.
        skin_manager::numberchac = 3;
        r.click(&skin_manager::click_buyskin);
        EXPECT_EQ(r.owned(3), c.bought ? 1 : 0);
        EXPECT_EQ(r.w.store().get_int("money"), c.money_after);
        EXPECT_EQ(manager_money::money, c.money_after);
        EXPECT_EQ(r.w.clicks(), 1);  // the click plays whatever happens
        EXPECT_EQ(r.cost_text(), c.bought ? "Đã trang bị" : "600");
        EXPECT_EQ(r.cost_color(), c.bought ? (Color{1, 1, 1, 1}) : (Color{1, 0, 0, 1}));
    }
}

// Skin 2 costs 400, so 5000 becomes 4600 once. Pressing again, and pressing on skin 0, which is
// owned from the start, charges nothing but still plays the click.
TEST(SkinSelector, AnOwnedSkinIsNotBoughtTwice) {
    SkinRig r(5000);
    r.frame();
    skin_manager::numberchac = 2;
    r.click(&skin_manager::click_buyskin);
    ASSERT_EQ(r.w.store().get_int("money"), 4600);
    r.click(&skin_manager::click_buyskin);
    skin_manager::numberchac = 0;
    r.click(&skin_manager::click_buyskin);
    EXPECT_EQ(r.w.store().get_int("money"), 4600);
    EXPECT_EQ(r.w.clicks(), 3);
}

TEST(SkinSelector, SetSkinMarksSkinZeroOrTakesTheShownSkinAway) {
    SkinRig r;
    r.w.store().set_int("isbuy2", 1);
    skin_manager::numberchac = 2;
    // On a skin other than 0, set_skin clears the ownership flag of the skin shown.
    r.sm->set_skin();
    EXPECT_EQ(r.owned(2), 0);
    skin_manager::numberchac = 0;
    // Wipes the flag that the selector wrote at the start, so the 1 read below can only come from
    // set_skin.
    r.w.store().delete_all();
    r.sm->set_skin();
    EXPECT_EQ(r.owned(0), 1);
}

// The player's body in a run, dressed from the selector's choice.
class BodyRig {
  public:
    // There is no selector here: the run learns the choice from the static index and the ownership
    // from the store. The objects are created but no frame runs, which gives the test room to set
    // both before the body is dressed.
    BodyRig() {
        s = &e.start_empty_scene("run");
        SceneObject& b = s->create("zombie_player");
        body = &b.add<SkinnedMesh>();
        body->mesh = "arms";
        cs = &s->create("changeskin").add<changeskin>();
        cs->skin = skin_entries(*s);
        cs->model_player = &b;
        s->flush_creations();
    }
    ~BodyRig() { skin_manager::numberchac = 0; }
    Engine e;
    Scene* s = nullptr;
    SkinnedMesh* body = nullptr;
    changeskin* cs = nullptr;
};

// The mesh "arms" is the body's starting model, so a row that expects it means that the body was
// left alone.
struct WearCase {
    const char* what;
    int shown;
    bool owned;
    const char* mesh;
};

TEST(SkinBody, TheRunWearsTheShownSkinOnlyWhenItIsOwned) {
    // The row with index 7 is marked as owned on purpose, so only the length of the five-skin list
    // can keep that skin from being worn.
    const std::vector<WearCase> cases = {{"owned", 2, true, "gorilla"},
                                         {"shown but not owned", 3, false, "arms"},
                                         {"index past the list", 7, true, "arms"},
                                         {"skin 0", 0, true, "police"}};
    for (const WearCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case brings back the starting model and an empty choice. The index
        // and the flag must be in place before the one frame that dresses the body.
        BodyRig r;
        skin_manager::numberchac = c.shown;
        if (c.owned) r.e.prefs().set_int("isbuy" + std::to_string(c.shown), 1);
        r.e.frame(0.02f);
        EXPECT_EQ(r.body->mesh, c.mesh);
    }
}

// The real main menu: the selector is wired; a skin bought there dresses the yard's player.
TEST(SkinSelector, MenuSelectorBuysAndTheYardWearsIt) {
    std::vector<std::string> errors;
    // Collects errors while the real scenes are registered, loaded and run for a frame. Capturing
    // stops before they are reported, so the vector isn't written to by the clicks that follow.
    capture_errors(&errors);
    skin_manager::numberchac = 0;
    Engine e;
    ASSERT_GT(register_scene_files(e, (std::filesystem::path(content_dir()) / "scenes").string(),
                                   game_behaviours()),
              0);
    ASSERT_TRUE(e.load_scene_now("menu_fps"));
    e.prefs().set_int("money", 250);
    e.frame(0.02f);
    capture_errors(nullptr);
    for (const std::string& err : errors) ADD_FAILURE() << err;
    Scene& s = *e.scene();
    // The path and the child names must match the hierarchy in the scene content, since the
    // lookups are used without a null check.
    const std::string sel = "Canvas/panel_skins/selector";
    auto button = [&](const char* name) { return s.find(sel + "/" + name)->get<UiButton>(); };
    UiText* cost = s.find(sel + "/text_cost")->get<UiText>();
    EXPECT_EQ(cost->text, "Đã trang bị");
    button("btn_right")->click();
    e.frame(0.02f);
    EXPECT_EQ(skin_manager::numberchac, 1);
    EXPECT_EQ(cost->text, "200");
    button("btn_buy")->click();
    e.frame(0.02f);
    EXPECT_EQ(e.prefs().get_int("isbuy1"), 1);
    // Skin 1 costs 200, so 250 leaves 50.
    EXPECT_EQ(e.prefs().get_int("money"), 50);
    EXPECT_EQ(cost->text, "Đã trang bị");
    // The real scene uses its own model names, not the short ones that the rigs above make up.
    EXPECT_EQ(s.find(sel + "/preview")->get<SkinnedMesh>()->mesh, "body_skin_1");
    skin_manager::numberchac = 0;
}

}  // namespace
}  // namespace zd::test
