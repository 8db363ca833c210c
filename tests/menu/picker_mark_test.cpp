// The weapon picker marks what is chosen: the gun equipped in each slot and the list shown.
#include "menu/picker_mark.h"

#include <gtest/gtest.h>

#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

// Loads the real menu scene and follows the marks on the weapon picker through clicks. For a gun
// button, chosen() tells whether that gun is equipped in its slot; for a tab it tells whether its
// list is the one shown. The starting marks are checked first, then a change within one slot, a
// change of list and a pick in the other slot. Each click is followed by a frame, so the marks are
// read after the scene has updated.
TEST(PickerMark, TheEquippedGunAndTheShownListAreMarked) {
    Engine engine;
    ASSERT_GT(register_game_scenes(engine), 0);
    ASSERT_TRUE(engine.load_scene_now("menu_fps"));
    engine.frame(0.02f);
    Scene& s = *engine.scene();
    const std::string picker = "Canvas/panel_shop_weapons/picker/";
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing
    // object gives null, which the ASSERT on all five marks then stops.
    auto mark = [&](const std::string& path) {
        SceneObject* o = s.find(picker + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get<picker_mark>() : nullptr;
    };
    // Finds the object without a null check, so it may be given only paths already checked through
    // mark().
    auto click = [&](const std::string& path) {
        s.find(picker + path)->get<UiButton>()->click();
        engine.frame(0.02f);
    };
    picker_mark* scot = mark("list_secondary/btn_scot");
    picker_mark* eagle = mark("list_secondary/btn_eagle");
    picker_mark* m700 = mark("list_primary/btn_m700");
    picker_mark* tab_secondary = mark("tab_secondary");
    picker_mark* tab_primary = mark("tab_primary");
    ASSERT_TRUE(scot && eagle && m700 && tab_secondary && tab_primary);
    // A new player holds the first gun of each slot and sees the secondary list.
    EXPECT_TRUE(scot->chosen());
    EXPECT_FALSE(eagle->chosen());
    EXPECT_TRUE(tab_secondary->chosen());
    EXPECT_FALSE(tab_primary->chosen());

    click("list_secondary/btn_eagle");
    EXPECT_TRUE(eagle->chosen());
    EXPECT_FALSE(scot->chosen());
    // The mark is also visible: the image on the same object takes color_on or color_off.
    EXPECT_EQ(eagle->object().get<UiImage>()->color, eagle->color_on);
    EXPECT_EQ(scot->object().get<UiImage>()->color, scot->color_off);

    // Switching lists moves the mark between the tabs and equips nothing.
    click("tab_primary");
    EXPECT_TRUE(tab_primary->chosen());
    EXPECT_FALSE(tab_secondary->chosen());
    click("list_primary/btn_m700");
    EXPECT_TRUE(m700->chosen());
    EXPECT_TRUE(eagle->chosen()) << "picking a primary gun keeps the secondary one";
}

}  // namespace
}  // namespace zd
