// The loadout: three weapon objects from the saved choices, the player's weapon moving at once
// and the visible weapon changing when the slot timer runs out, and the fallback of a stored
// index that names no entry.
#include <gtest/gtest.h>

#include <ostream>

#include "weapon_fixture.h"

namespace zd::test {
namespace {

// The builder adds nothing, so an object made from this template carries only its name, which is
// how the tests tell which list entry was picked.
ObjectTemplate marker(const std::string& name) {
    return ObjectTemplate(name, [](SceneObject&) {});
}

class Loadout : public WeaponScene {
  protected:
    // Only fills in the fields. The three slot objects are made when the caller runs
    // flush_creations, so a test can still replace a weapon list after this call but has to do it
    // before the flush. The lists hold one, two and three entries, so the valid indices differ per
    // slot.
    inventory& make_loadout(float max_time_change = 0.5f) {
        SceneObject& hold = scene.create("hand");
        hand = &hold;
        SceneObject& o = scene.create("inventory");
        inventory& inv = o.add<inventory>();
        inv.melee_weapon = {marker("knife")};
        inv.secondary_weapon = {marker("scot"), marker("eagle")};
        inv.primary_weapon = {marker("ak47"), marker("m60"), marker("m700")};
        inv.hand = hand;
        inv.vec3_1 = {0.1f, 0, 0};
        inv.vec3_2 = {0.2f, 0, 0};
        inv.vec3_3 = {0.3f, 0, 0};
        inv.rota3_2 = {0, 90, 0};
        inv.max_time_change = max_time_change;
        return inv;
    }
    // Reads the slots without a null check, so call it only once flush_creations has made them.
    // The order is knife slot, secondary, primary.
    static std::vector<bool> shown(const inventory& inv) {
        return {inv.slot1->active_self(), inv.slot2->active_self(), inv.slot3->active_self()};
    }
    SceneObject* hand = nullptr;
};

TEST_F(Loadout, MakesTheSavedWeaponsHiddenInTheHandAtTheirPoses) {
    make_player();
    // Stored values are zero-based list indices: 1 picks eagle, the second of two, and 2 picks
    // m700, the third of three. slot1 is left unset and still gives the knife.
    prefs().set_int("slot2", 1);
    prefs().set_int("slot3", 2);
    inventory& inv = make_loadout();
    scene.flush_creations();
    EXPECT_EQ(inventory::instance, &inv);
    // Stops the test here if a slot is missing, because the lines below dereference all three.
    ASSERT_TRUE(inv.slot1 && inv.slot2 && inv.slot3);
    EXPECT_EQ(inv.slot1->name, "knife");
    EXPECT_EQ(inv.slot2->name, "eagle");
    EXPECT_EQ(inv.slot3->name, "m700");
    for (SceneObject* o : {inv.slot1, inv.slot2, inv.slot3}) EXPECT_EQ(o->parent(), hand);
    EXPECT_NEAR(inv.slot2->local_position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(inv.slot2->local_euler_angles().y, 90, 1e-3f);
    EXPECT_NEAR(inv.slot3->local_position().x, 0.3f, 1e-5f);
    EXPECT_EQ(shown(inv), (std::vector<bool>{false, false, false}));
    // The unset slot1 must not be reported as a bad index.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Loadout, PlayerWeaponMovesAtOnceAndTheVisibleWeaponWhenTheTimerRunsOut) {
    Player& p = make_player();
    inventory& inv = make_loadout(0.5f);
    scene.flush_creations();
    frames(1);
    inv.set_weapon_melee(0);  // the run starts with the knife
    EXPECT_EQ(p.weapon, inv.slot1);
    // 30 frames are 0.6 s, enough to run out the 0.5 s change and leave the knife showing as the
    // starting state.
    frames(30);
    EXPECT_EQ(shown(inv), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(inv.is_change);

    inv.set_secondary_melee(0);
    EXPECT_EQ(p.weapon, inv.slot2);
    EXPECT_EQ(inv.number, 2);
    frames(20);  // 0.4 s of the 0.5 s change
    EXPECT_EQ(shown(inv), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(inv.weapon, inv.slot2) << "the copy of the player's weapon follows each frame";
    // The request took one frame and the wait twenty, so 0.5 - 0.02 - 0.4 leaves 0.08 s. Six
    // frames cover that with a little to spare for rounding.
    frames(6);
    EXPECT_EQ(shown(inv), (std::vector<bool>{false, true, false}));
    // The timer is back at its full length, ready for the next change.
    EXPECT_NEAR(inv.curr_time_change, 0.5f, 1e-6f);
}

TEST_F(Loadout, SecondRequestDuringAChangeShowsOnlyTheLastSlotOnTheFirstSchedule) {
    Player& p = make_player();
    inventory& inv = make_loadout(0.5f);
    scene.flush_creations();
    frames(1);
    inv.set_weapon_melee(0);
    frames(30);
    inv.set_secondary_melee(0);
    frames(10);
    // Arrives while the change to the secondary is still running. The player's weapon moves again
    // at once, but the timer is not restarted.
    inv.set_primary_melee(0);
    EXPECT_EQ(p.weapon, inv.slot3);
    // Each request takes its frame off the running timer as well: 0.5 - 0.02 - 0.2 - 0.02 left.
    frames(12);
    // 12 frames take 0.24 s of the 0.26 s left, so the knife is still showing. A restarted timer
    // would also pass here but fail the check after the next two frames.
    EXPECT_EQ(shown(inv), (std::vector<bool>{true, false, false}));
    frames(2);
    EXPECT_EQ(shown(inv), (std::vector<bool>{false, false, true}));
}

struct BadIndexCall {
    int slot;
    int num;
    friend void PrintTo(const BadIndexCall& c, std::ostream* os) {
        *os << "slot" << c.slot << "_num" << c.num;
    }
};

class LoadoutBadCall : public Loadout, public ::testing::WithParamInterface<BadIndexCall> {};

TEST_P(LoadoutBadCall, IndexOutsideTheSlotListChangesNothing) {
    Player& p = make_player();
    inventory& inv = make_loadout();
    scene.flush_creations();
    frames(1);
    // Cleared so that any assignment made by the rejected call would show up.
    p.weapon = nullptr;
    const BadIndexCall& c = GetParam();
    if (c.slot == 1) inv.set_weapon_melee(c.num);
    if (c.slot == 2) inv.set_secondary_melee(c.num);
    if (c.slot == 3) inv.set_primary_melee(c.num);
    EXPECT_EQ(p.weapon, nullptr);
    EXPECT_FALSE(inv.is_change);
    // 0.8 s is longer than the default 0.5 s change, so a swap that was wrongly scheduled would
    // have become visible by now.
    frames(40);
    EXPECT_EQ(shown(inv), (std::vector<bool>{false, false, false}));
}

// Covers the first index past the end of each list, since they hold one, two and three entries,
// and negative indices.
INSTANTIATE_TEST_SUITE_P(Table, LoadoutBadCall,
                         ::testing::Values(BadIndexCall{1, 1}, BadIndexCall{1, -1},
                                           BadIndexCall{2, 2}, BadIndexCall{3, 3},
                                           BadIndexCall{3, -5}));

struct StoredSlot {
    const char* key;
    int stored;
    friend void PrintTo(const StoredSlot& c, std::ostream* os) { *os << c.key << "_" << c.stored; }
};

class LoadoutStoredSlot : public Loadout, public ::testing::WithParamInterface<StoredSlot> {};

TEST_P(LoadoutStoredSlot, IndexNamingNoEntryFallsBackToTheFirstAndSaysSoOnce) {
    const StoredSlot& c = GetParam();
    make_player();
    // Only the key under test is set. The other two slots use their first entry anyway, so exactly
    // one error is expected.
    prefs().set_int(c.key, c.stored);
    inventory& inv = make_loadout();
    scene.flush_creations();
    EXPECT_EQ(inv.slot1->name, "knife");
    EXPECT_EQ(inv.slot2->name, "scot");
    EXPECT_EQ(inv.slot3->name, "ak47");
    // Must hold before errors[0] is read below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::to_string(c.stored)), std::string::npos) << errors[0];
    EXPECT_EQ(prefs().get_int(c.key), c.stored) << "the stored value is left as it is";
    EXPECT_TRUE(engine.log.lines().empty()) << "the game's own log stays clean";
}

INSTANTIATE_TEST_SUITE_P(Table, LoadoutStoredSlot,
                         ::testing::Values(StoredSlot{"slot1", 1}, StoredSlot{"slot2", 2},
                                           StoredSlot{"slot2", -1}, StoredSlot{"slot3", 3},
                                           StoredSlot{"slot3", 1000000}));

TEST_F(Loadout, AmmunitionSpentInAGunStaysSpentAcrossSwaps) {
    Player& p = make_player();
    inventory& inv = make_loadout(0.1f);
    gun_pistol* made = nullptr;
    // The builder runs during flush_creations and hands the gun out through the captured
    // reference, so made stays null until then.
    inv.secondary_weapon = {ObjectTemplate("scot", [&made](SceneObject& root) {
        auto& pool = root.add<pooling_gun_pistol>();
        pool.ammo = 2;
        pool.bullet = bullet_template();
        auto& g = root.add<gun_pistol>();
        SceneObject& m = root.scene().create("muzzle", &root);
        g.gun = {&m};
        g.max_ammo = 12;
        g.max_capital_ammo = 36;
        g.second_fire = 0.1f;
        made = &g;
    })};
    scene.flush_creations();
    ASSERT_NE(made, nullptr);
    frames(1);
    inv.set_secondary_melee(0);
    frames(10);
    ASSERT_TRUE(inv.slot2->active_self());
    EXPECT_EQ(made->curr_ammo, 12);
    mobile_control::is_mobile_fire = true;
    // 0.6 s at one shot per 0.1 s or slower is at most six shots, so the magazine of 12 cannot run
    // empty.
    frames(30);
    mobile_control::is_mobile_fire = false;
    int left = made->curr_ammo;
    EXPECT_LT(left, 12);
    // A shot whose interval has not ended can leave the attack flag set. Clearing it puts the
    // player at rest before the swap.
    p.is_atk = false;
    inv.set_weapon_melee(0);
    frames(10);
    // The gun has to be really hidden here, or the return to it below would not show whether
    // activation refills the magazine.
    EXPECT_FALSE(inv.slot2->active_self());
    inv.set_secondary_melee(0);
    frames(10);
    EXPECT_TRUE(inv.slot2->active_self());
    EXPECT_EQ(made->curr_ammo, left);
    EXPECT_EQ(made->curr_capital_ammo, 36);
}

TEST_F(Loadout, AmmunitionAddedWhileTheGunIsStillHiddenIsKept) {
    Player& p = make_player();
    inventory& inv = make_loadout(0.5f);
    gun_pistol* made = nullptr;
    // This gun is never fired, so it needs neither a bullet pool nor a muzzle.
    inv.secondary_weapon = {ObjectTemplate("scot", [&made](SceneObject& root) {
        auto& g = root.add<gun_pistol>();
        g.max_ammo = 12;
        g.max_capital_ammo = 36;
        made = &g;
    })};
    scene.flush_creations();
    frames(1);
    inv.set_secondary_melee(0);
    ASSERT_EQ(p.weapon, inv.slot2);
    EXPECT_EQ(made->curr_capital_ammo, 36) << "a gun is full from the moment it is made";
    made->curr_capital_ammo += 24;  // an ammunition box touched during the change
    // 0.6 s carries the change past its end, so the gun becomes active for the first time after
    // the box was added. Filling the reserve at that point would put it back to 36 instead of
    // keeping 36 + 24 = 60.
    frames(30);
    ASSERT_TRUE(inv.slot2->active_self());
    EXPECT_EQ(made->curr_capital_ammo, 60);
}

}  // namespace
}  // namespace zd::test
