// The supplies lying in the map: ammunition, batteries, grenades, medical boxes and resources,
// collected by the player's body through real physics steps and frames.
#include <gtest/gtest.h>

#include <ostream>

#include "pickup_fixture.h"
#include "pickups/Ammo.h"
#include "pickups/batterry.h"
#include "pickups/box_genade.h"
#include "pickups/health.h"
#include "pickups/pick_up.h"

namespace zd::test {
namespace {

// ---- ammunition box ----------------------------------------------------------------------------

struct AmmoCase {
    // The share is taken from this full reserve, not from what is left in the gun.
    int max_capital_ammo;
    // Percent of the full reserve, to which the stored upgrade adds its own points.
    int ammo_box;
    int upgrade;  // "ammo_box"
    int gain;
};

// GoogleTest finds PrintTo through the parameter's namespace and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const AmmoCase& c, std::ostream* os) {
    *os << "max " << c.max_capital_ammo << " box " << c.ammo_box << " up " << c.upgrade;
}

class PickupAmmoGain : public ::testing::TestWithParam<AmmoCase> {};

// The gain is max_capital_ammo x (ammo_box + upgrade) / 100 in whole numbers, added to whatever
// the gun has. With 90, 30 and 10 that is 36, so a reserve of 5 becomes 41.
TEST_P(PickupAmmoGain, HeldGunReserveGrowsByTheWholeShareOfItsFullReserve) {
    const AmmoCase& c = GetParam();
    PickupRig t;
    // Stored before the box is laid, so the upgrade is in place whenever the box reads it.
    prefs().set_int("ammo_box", c.upgrade);
    // A firearm must be in hand and the swap finished, since the knife would leave the box lying.
    // The ASSERT below confirms this before the numbers are judged.
    t.take_slot(2);
    gun_pistol& held = t.gun_of(t.rig.inv->slot2);
    ASSERT_EQ(t.player().weapon, t.rig.inv->slot2);
    // Both reserves are set by hand after the gun was created, because its creation had already
    // filled it. A low 5 shows that the gain does not depend on the current reserve.
    held.max_capital_ammo = c.max_capital_ammo;
    held.curr_capital_ammo = 5;
    Ammo& box = t.lay<Ammo>();
    box.ammo_box = c.ammo_box;
    // The object is remembered before the frame because the pick-up destroys itself on contact.
    // The box lies at the origin, where the player stands, so one frame is enough.
    SceneObject& o = box.object();
    t.rig.frame();
    EXPECT_EQ(held.curr_capital_ammo, 5 + c.gain);
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(t.cues(), 1);
}

// In the last case 90 x 2147483677 is 193273530930, far beyond 32 bits; divided by 100 it gives
// 1932735309, and with the 5 already there the reserve still fits an int. In the 200 percent case
// the gun ends at 185, above its maximum of 90.
INSTANTIATE_TEST_SUITE_P(
    Shares, PickupAmmoGain,
    ::testing::Values(AmmoCase{90, 30, 10, 36},   // 90 x 40 / 100
                      AmmoCase{90, 25, 0, 22},    // 22.5 drops its fraction
                      AmmoCase{60, 33, 20, 31},   // 31.8
                      AmmoCase{90, 1, 0, 0},      // multiplication first: 0.9 cartridges
                      AmmoCase{90, 200, 0, 180},  // no upper bound on the reserve
                      // a stored upgrade at the int limit: summed in 64 bits, no wrap
                      AmmoCase{90, 30, 2147483647, 1932735309}));

// Both guns start with a full reserve of 90, so a gain on the wrong gun would be visible. The
// rifle gets 90 x 30 / 100 = 27 on top of its full reserve.
TEST(PickupAmmo, OnlyTheHeldGunGains) {
    PickupRig t;
    t.take_slot(3);
    gun_pistol& rifle = t.gun_of(t.rig.inv->slot3);
    gun_pistol& pistol = t.gun_of(t.rig.inv->slot2);
    // The amount is set after lay() but before a physics step has run, so the contact already sees
    // it.
    t.lay<Ammo>().ammo_box = 30;
    t.rig.frame();
    EXPECT_EQ(rifle.curr_capital_ammo, 90 + 27);
    EXPECT_EQ(pistol.curr_capital_ammo, 90);
}

// The ammunition box looks at the held weapon at the moment of entry and not while the player
// stays on it. Grenade and medical boxes differ: they are taken during a stay as soon as there is
// need.
TEST(PickupAmmo, KnifeInHandLeavesTheBoxAndOnlyANewEntryTakesIt) {
    PickupRig t;
    ASSERT_EQ(t.player().weapon, t.rig.inv->slot1);  // the run starts with the knife
    gun_pistol& pistol = t.gun_of(t.rig.inv->slot2);
    Ammo& box = t.lay<Ammo>();
    box.ammo_box = 30;
    SceneObject& o = box.object();
    t.rig.frames(5);
    EXPECT_FALSE(o.destroyed());
    EXPECT_EQ(t.cues(), 0);

    // Taking the pistol while standing on the box does not collect it.
    t.take_slot(2);
    ASSERT_EQ(t.player().weapon, t.rig.inv->slot2);
    EXPECT_FALSE(o.destroyed());
    EXPECT_EQ(pistol.curr_capital_ammo, 90);

    // Stepping off and back on does.
    o.set_position({20, 0, 0});
    // The frames spent apart let the physics notice that the contact has ended; otherwise moving
    // the box back would not count as a new entry.
    t.rig.frames(2);
    o.set_position({0, 0, 0});
    t.rig.frame();
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(pistol.curr_capital_ammo, 90 + 27);
    EXPECT_EQ(t.cues(), 1);
}

// ---- battery ---------------------------------------------------------------------------------

struct BatteryCase {
    // The charge is a percentage of this maximum, but the maximum does not limit the result.
    float max_batt;
    int power_batt;
    int upgrade;  // "power_battery"
    float before;
    float after;
};

void PrintTo(const BatteryCase& c, std::ostream* os) {
    *os << "max " << c.max_batt << " box " << c.power_batt << " up " << c.upgrade << " from "
        << c.before;
}

class PickupBattery : public ::testing::TestWithParam<BatteryCase> {};

// The share max_batt x (power_batt + upgrade) / 100 loses its fraction before it is added; the
// charge already there keeps its own. So 90 x 30 / 100 = 27 on top of 0.5 gives 27.5, and 75 x 33
// / 100 = 24.75 adds 24.
TEST_P(PickupBattery, ChargeGrowsByTheTruncatedShareEvenPastFull) {
    const BatteryCase& c = GetParam();
    PickupRig t;
    prefs().set_int("power_battery", c.upgrade);
    t.player().max_batt = c.max_batt;
    t.player().curr_batt = c.before;
    batterry& b = t.lay<batterry>();
    b.power_batt = c.power_batt;
    SceneObject& o = b.object();
    // The second frame would reveal a box that charges again during the stay: 50 would become 110
    // instead of 80 in the first case.
    t.rig.frames(2);  // entering, then standing on it
    EXPECT_FLOAT_EQ(t.player().curr_batt, c.after);
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(t.cues(), 1);
}

INSTANTIATE_TEST_SUITE_P(Shares, PickupBattery,
                         ::testing::Values(BatteryCase{100, 30, 0, 50, 80},
                                           BatteryCase{100, 30, 5, 50, 85},
                                           BatteryCase{75, 33, 0, 10, 34},     // 24.75 -> 24
                                           BatteryCase{100, 25, 0, 100, 125},  // full: above max
                                           BatteryCase{90, 25, 5, 0.5f, 27.5f}));  // 27 added

// ---- grenade box -------------------------------------------------------------------------------

TEST(PickupGenade, WholeBoxGoesInAndThePlayerFrameLowersTheCountToTheMaximum) {
    PickupRig t;
    t.player().max_quantity_genade = 5;
    t.player().quantity_genade = 4;
    box_genade& box = t.lay<box_genade>();
    box.quantity = 3;
    SceneObject& o = box.object();
    // Physics steps alone keep the player's frame hook from running, so the uncapped 4 + 3 = 7 can
    // be seen. The second step shows that a box already taken does not add its grenades again.
    t.step();  // entering
    t.step();  // standing on it
    EXPECT_EQ(t.player().quantity_genade, 7);
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(t.cues(), 1);
    // The limit belongs to the player's frame, not to the box: here 7 falls to the maximum of 5.
    t.rig.frame();
    EXPECT_EQ(t.player().quantity_genade, 5);
}

TEST(PickupGenade, FullBeltLeavesTheBoxUntilAGrenadeIsGone) {
    PickupRig t;
    t.player().max_quantity_genade = 3;
    t.player().quantity_genade = 3;
    box_genade& box = t.lay<box_genade>();
    box.quantity = 2;
    SceneObject& o = box.object();
    // With 3 of 3 the box refuses, and five frames of standing on it change nothing.
    t.rig.frames(5);
    EXPECT_FALSE(o.destroyed());
    EXPECT_EQ(t.player().quantity_genade, 3);
    EXPECT_EQ(t.cues(), 0);
    t.player().quantity_genade = 2;  // one thrown, still standing on the box
    // No new entry is needed, because the box checks the count during the stay too. 2 + 2 = 4 is
    // above the maximum of 3, since no player frame has run yet to lower it.
    t.step();
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(t.player().quantity_genade, 4);
    EXPECT_EQ(t.cues(), 1);
}

// ---- medical box -------------------------------------------------------------------------------

struct HealthCase {
    // Points healed without an upgrade; the upgrade adds a percentage of this number.
    int hp_box;
    int upgrade;  // "hp_box"
    float before;
    float after;  // after the player's frame, which caps at 100
};

void PrintTo(const HealthCase& c, std::ostream* os) {
    *os << "box " << c.hp_box << " up " << c.upgrade << " from " << c.before;
}

class PickupHealth : public ::testing::TestWithParam<HealthCase> {};

// Heals hp_box + hp_box x upgrade / 100, with the bonus cut to a whole number. A box of 25 with
// upgrade 30 gives 25 + 7 = 32, so 40 becomes 72.
TEST_P(PickupHealth, HealsTheBoxPlusTheWholeUpgradeBonus) {
    const HealthCase& c = GetParam();
    PickupRig t;
    prefs().set_int("hp_box", c.upgrade);
    // The expected values are capped at 100, so the table holds only for a player with this
    // maximum.
    ASSERT_FLOAT_EQ(t.player().max_hp, 100);
    t.player().curr_hp = c.before;
    health& box = t.lay<health>();
    box.hp_box = c.hp_box;
    SceneObject& o = box.object();
    // A box that healed twice would show here: 40 with a box of 25 would end at 90 instead of 65.
    t.rig.frames(2);  // entering, then standing on it
    EXPECT_FLOAT_EQ(t.player().curr_hp, c.after);
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(t.cues(), 1);
}

// At the int limit 25 x 2147483647 no longer fits 32 bits. The bonus of 536870911 must come out
// positive, or the player would lose health instead of reaching the cap.
INSTANTIATE_TEST_SUITE_P(Bonuses, PickupHealth,
                         ::testing::Values(HealthCase{25, 0, 40, 65},
                                           HealthCase{25, 10, 40, 67},    // 250 / 100 = 2
                                           HealthCase{25, 30, 40, 72},    // 750 / 100 = 7
                                           HealthCase{15, 10, 40, 56},    // 150 / 100 = 1
                                           HealthCase{50, 100, 40, 100},  // capped
                                           HealthCase{30, 0, 99.5f, 100},
                                           // a stored upgrade at the int limit heals, capped
                                           HealthCase{25, 2147483647, 40, 100}));

// At full health the box stays and makes no sound. After the damage it is taken during the stay,
// with no stepping off: 100 - 10 + 5 = 95, which is below the cap, so the cap hides nothing.
TEST(PickupHealth, FullHealthLeavesTheBoxUntilThePlayerIsHurtOnIt) {
    PickupRig t;
    health& box = t.lay<health>();
    box.hp_box = 5;
    SceneObject& o = box.object();
    t.rig.frames(5);
    EXPECT_FALSE(o.destroyed());
    EXPECT_EQ(t.cues(), 0);
    t.player().takedmg(10);
    t.rig.frame();
    EXPECT_TRUE(o.destroyed());
    EXPECT_FLOAT_EQ(t.player().curr_hp, 95);
    EXPECT_EQ(t.cues(), 1);
}

// ---- resources ---------------------------------------------------------------------------------

struct ResourceCase {
    // Selects the tally: 1 potion1, 2 potion2, 3 pill, 4 dna. Other numbers match none.
    int index;
    // Expected tallies after one pick-up; the rig resets them to 0 when it is built.
    int potion1, potion2, pill, dna;
};

void PrintTo(const ResourceCase& c, std::ostream* os) {
    *os << "index " << c.index;
}

class PickupResource : public ::testing::TestWithParam<ResourceCase> {};

// All four tallies are compared, so counting into the wrong one fails as well. With index 0 or 5
// nothing is counted, yet the object still vanishes.
TEST_P(PickupResource, AddsOneToItsTallyVanishesAndPlaysNothing) {
    const ResourceCase& c = GetParam();
    PickupRig t;
    pick_up& r = t.lay<pick_up>();
    r.index = c.index;
    SceneObject& o = r.object();
    t.rig.frame();
    EXPECT_TRUE(o.destroyed());
    EXPECT_EQ(endgame::potion1, c.potion1);
    EXPECT_EQ(endgame::potion2, c.potion2);
    EXPECT_EQ(endgame::pill, c.pill);
    EXPECT_EQ(endgame::dna, c.dna);
    EXPECT_EQ(t.cues(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickupResource,
                         ::testing::Values(ResourceCase{1, 1, 0, 0, 0}, ResourceCase{2, 0, 1, 0, 0},
                                           ResourceCase{3, 0, 0, 1, 0}, ResourceCase{4, 0, 0, 0, 1},
                                           ResourceCase{0, 0, 0, 0, 0},
                                           ResourceCase{5, 0, 0, 0, 0}));

// Adding one to the largest int would overflow, which is undefined for signed numbers in C++, so
// the tally must stop at the limit.
TEST(PickupResource, TallyAtTheIntLimitStaysThere) {
    PickupRig t;
    endgame::dna = 2147483647;
    pick_up& r = t.lay<pick_up>();
    r.index = 4;
    t.rig.frame();
    EXPECT_EQ(endgame::dna, 2147483647);
    endgame::dna = 0;
}

// ---- every kind --------------------------------------------------------------------------------

TEST(PickupSupplies, EachIsCollectedOnceWhileThePlayerStandsOnThem) {
    // All five supplies overlap the player at once, and each must still have its own effect.
    // Health and grenades start below their limits because a full player would leave those boxes
    // lying.
    PickupRig t;
    t.take_slot(2);
    gun_pistol& pistol = t.gun_of(t.rig.inv->slot2);
    t.player().curr_hp = 40;
    t.player().curr_batt = 10;
    t.player().quantity_genade = 0;  // of 3
    t.lay<Ammo>({}, "ammo").ammo_box = 10;
    t.lay<batterry>({}, "battery").power_batt = 20;
    t.lay<box_genade>({}, "genade").quantity = 1;
    t.lay<health>({}, "medkit").hp_box = 20;
    t.lay<pick_up>({}, "dna").index = 4;
    // Far more frames than collecting needs, so a supply that paid out repeatedly would spoil the
    // sums: 90 + 9 cartridges, 10 + 20 charge, 40 + 20 health.
    t.rig.frames(20);
    EXPECT_EQ(pistol.curr_capital_ammo, 90 + 9);
    EXPECT_FLOAT_EQ(t.player().curr_batt, 30);
    EXPECT_EQ(t.player().quantity_genade, 1);
    EXPECT_FLOAT_EQ(t.player().curr_hp, 60);
    EXPECT_EQ(endgame::dna, 1);
    EXPECT_EQ(t.cues(), 4);  // the resource is silent
    // find() returning null shows that the objects have left the scene, not merely been marked as
    // destroyed.
    for (const char* name : {"ammo", "battery", "genade", "medkit", "dna"})
        EXPECT_EQ(t.rig.s->find(name), nullptr) << name;
}

// The parameter is the tag given to the bodies that touch the supplies.
class PickupOthers : public ::testing::TestWithParam<const char*> {};

// The player is put in need of everything and holds a pistol, so a supply left lying cannot be
// explained by a full player or the knife. What differs is who touches it.
TEST_P(PickupOthers, BodiesThatAreNotThePlayerCollectNothing) {
    PickupRig t;
    t.take_slot(2);
    gun_pistol& pistol = t.gun_of(t.rig.inv->slot2);
    t.player().curr_hp = 40;
    t.player().curr_batt = 10;
    t.player().quantity_genade = 0;
    // Starting at 1 makes an unwanted decrease visible.
    t.spawner->quality_weapon_case = 1;
    SceneObject* slot3 = t.rig.inv->slot3;
    // The supplies lie four units apart and ten units from the player, so each intruder touches
    // its own supply and the player touches none. The indexes used below follow the order of this
    // list.
    std::vector<SceneObject*> supplies = {
        &t.lay<Ammo>({10, 0, 0}).object(),       &t.lay<batterry>({10, 0, 4}).object(),
        &t.lay<box_genade>({10, 0, 8}).object(), &t.lay<health>({10, 0, 12}).object(),
        &t.lay<pick_up>({10, 0, 16}).object(),
    };
    supplies[0]->get<Ammo>()->ammo_box = 10;
    supplies[1]->get<batterry>()->power_batt = 10;
    supplies[2]->get<box_genade>()->quantity = 1;
    supplies[3]->get<health>()->hp_box = 10;
    supplies[4]->get<pick_up>()->index = 1;
    // With min and max both 1 the case holds a gun for slot 3, which is why that slot's pointer is
    // compared afterwards.
    SceneObject* box =
        t.rig.s->instantiate(case_template(1, 1, {}, {case_gun("rifle")}), {10, 0.5f, 20});
    supplies.push_back(box);
    for (SceneObject* s : supplies) t.intruder(GetParam(), s->position());
    t.rig.frames(5);
    for (SceneObject* s : supplies) EXPECT_FALSE(s->destroyed()) << s->name;
    EXPECT_EQ(pistol.curr_capital_ammo, 90);
    EXPECT_FLOAT_EQ(t.player().curr_batt, 10);
    EXPECT_EQ(t.player().quantity_genade, 0);
    EXPECT_FLOAT_EQ(t.player().curr_hp, 40);
    EXPECT_EQ(endgame::potion1, 0);
    EXPECT_EQ(t.rig.inv->slot3, slot3);
    EXPECT_EQ(t.spawner->quality_weapon_case, 1);
    EXPECT_EQ(t.cues(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, PickupOthers,
                         ::testing::Values("enemy", "bullet", "police", "Untagged"));

}  // namespace
}  // namespace zd::test
