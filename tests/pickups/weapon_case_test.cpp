// The supply case: a random gun fixed when the case is made, swapped into its slot and taken in
// hand when the player walks into the case.
#include <gtest/gtest.h>

#include <ostream>

#include "pickup_fixture.h"

namespace zd::test {
namespace {

// Puts a case made from `t` far from the player, runs its creation, then walks it into the body.
SceneObject* drop_case(PickupRig& r, const ObjectTemplate& t) {
    // At twelve units there is no contact yet, so the content is drawn before the player can open
    // the case.
    SceneObject* box = r.rig.s->instantiate(t, {12, 0, 0});
    r.rig.frame();  // the case's creation hook draws its content
    return box;
}
// Moving the case does not open it; the caller has to run a step or a frame for the contact. The
// box is one unit wide, so its near face ends up at x = 0.35.
void walk_into(SceneObject* box) {
    box->set_position({0.85f, 0, 0});  // against the capsule's side
}

struct SlotCase {
    // Using one number for both ends of the range makes the random draw predictable.
    float rate;  // min = max
    int slot;    // the slot the gun goes to
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << "rate " << c.rate << " slot " << c.slot;
}

class PickupCaseSlot : public ::testing::TestWithParam<SlotCase> {};

// Follows one case from contact to the full result: the old gun destroyed, the new one in the slot
// and in hand, the other slot untouched, and the spawner's count lowered.
TEST_P(PickupCaseSlot, RateChoosesTheSlotWhoseGunIsReplacedAndTakenInHand) {
    const SlotCase& c = GetParam();
    PickupRig t;
    inventory& inv = *t.rig.inv;
    SceneObject* old_slot2 = inv.slot2;
    SceneObject* old_slot3 = inv.slot3;
    // The 5 marks the guns from before the find. The untouched slot must still show it, while the
    // found gun must come with its own full reserve; 60 and 120 also tell the two lists apart.
    t.gun_of(old_slot2).curr_capital_ammo = 5;
    t.gun_of(old_slot3).curr_capital_ammo = 5;
    t.spawner->quality_weapon_case = 1;
    SceneObject* box = drop_case(t, case_template(c.rate, c.rate, {case_gun("found_pistol", 60)},
                                                  {case_gun("found_rifle", 120)}));
    // If the draw were off, the slot checks below would fail for the wrong reason, so it is
    // confirmed first.
    ASSERT_FLOAT_EQ(box->get<weapon_case>()->rate_weapon, c.rate);
    walk_into(box);
    t.rig.frame();

    // Read again from the inventory after the contact; the pointers saved above still name the old
    // objects.
    SceneObject* found = c.slot == 3 ? inv.slot3 : inv.slot2;
    SceneObject* old = c.slot == 3 ? old_slot3 : old_slot2;
    SceneObject* other = c.slot == 3 ? inv.slot2 : inv.slot3;
    ASSERT_TRUE(exists(found));
    EXPECT_EQ(found->name, c.slot == 3 ? "found_rifle" : "found_pistol");
    EXPECT_TRUE(old->destroyed());  // with its ammunition
    EXPECT_EQ(other, c.slot == 3 ? old_slot2 : old_slot3);
    EXPECT_EQ(t.gun_of(other).curr_capital_ammo, 5);
    EXPECT_EQ(t.player().weapon, found);
    EXPECT_EQ(found->parent(), t.rig.hand);
    gun_pistol& g = t.gun_of(found);
    EXPECT_EQ(g.curr_ammo, g.max_ammo);
    EXPECT_EQ(g.curr_capital_ammo, c.slot == 3 ? 120 : 60);
    // The slot swap runs under the player's own rules.
    EXPECT_TRUE(t.player().is_swapping);
    EXPECT_EQ(t.rig.plays("swap_gun"), 1);
    EXPECT_EQ(t.cues(), 1);
    EXPECT_EQ(t.spawner->quality_weapon_case, 0);
    EXPECT_TRUE(box->destroyed());
}

// The limit lies just above one half: 0.5 itself still gives slot 2, and 0.5001 gives slot 3.
INSTANTIATE_TEST_SUITE_P(Rates, PickupCaseSlot,
                         ::testing::Values(SlotCase{0, 2}, SlotCase{0.5f, 2}, SlotCase{0.5001f, 3},
                                           SlotCase{1, 3}));

TEST(PickupCase, HoldingTheKnifeTheNewGunIsInHandAtOnce) {
    PickupRig t;
    ASSERT_EQ(t.player().weapon, t.rig.inv->slot1);
    SceneObject* box = drop_case(t, case_template(1, 1, {}, {case_gun("found_rifle")}));
    walk_into(box);
    // As no frame hook runs in a bare step, the contact hook itself must fill the slot and change
    // the held weapon.
    t.step();  // the contact alone, before any frame hook
    EXPECT_EQ(t.player().weapon, t.rig.inv->slot3);
    EXPECT_EQ(t.rig.inv->slot3->name, "found_rifle");
    // The models change over during the swap, so their active states are checked after it has had
    // time to end.
    t.rig.frames(150);
    EXPECT_FALSE(t.player().is_meele);
    EXPECT_TRUE(t.rig.inv->slot3->active_self());
    EXPECT_FALSE(t.rig.inv->slot1->active_self());
}

// Here the contact can come before the case's creation hook. The gun must be drawn by then all the
// same, or there would be nothing to put into the slot.
TEST(PickupCase, CaseDroppedOntoThePlayerStillHoldsItsDrawnGun) {
    PickupRig t;
    SceneObject* old = t.rig.inv->slot3;
    // Touched in the very next physics step, before the case's creation hook is due.
    SceneObject* box =
        t.rig.s->instantiate(case_template(1, 1, {}, {case_gun("found_rifle")}), {0.85f, 0, 0});
    t.rig.frame();
    EXPECT_TRUE(box->destroyed());
    EXPECT_TRUE(old->destroyed());
    EXPECT_EQ(t.rig.inv->slot3->name, "found_rifle");
}

// The case offers the inventory's own list, and the old gun is emptied first. A new object with
// the same name and full ammunition shows that the slot was replaced rather than skipped as
// already owned.
TEST(PickupCase, SameModelAsTheSlotStillReplacesAndRefills) {
    PickupRig t;
    inventory& inv = *t.rig.inv;
    SceneObject* old = inv.slot3;
    t.gun_of(old).curr_ammo = 0;
    t.gun_of(old).curr_capital_ammo = 0;
    SceneObject* box = drop_case(t, case_template(1, 1, {}, inv.primary_weapon));
    walk_into(box);
    t.rig.frame();
    ASSERT_NE(inv.slot3, old);
    EXPECT_TRUE(old->destroyed());
    EXPECT_EQ(inv.slot3->name, old->name);
    EXPECT_EQ(t.gun_of(inv.slot3).curr_ammo, 30);
    EXPECT_EQ(t.gun_of(inv.slot3).curr_capital_ammo, 90);
}

// With 400 even draws about 200 are above one half, with a standard deviation of 10. The bounds
// 160 and 240 lie four deviations away, so chance alone will hardly fail the test.
TEST(PickupCase, ContentIsDrawnOnceFromMinToMaxAndHalfHoldARifle) {
    PickupRig t;
    ObjectTemplate tpl = case_template(0, 1, {case_gun("p")}, {case_gun("r")});
    std::vector<weapon_case*> cases;
    // Three units between cases one unit wide, and fifty from the player, keep them from touching
    // anything.
    for (int i = 0; i < 400; ++i)
        cases.push_back(t.rig.s->instantiate(tpl, {50, 0, 3.0f * i})->get<weapon_case>());
    t.rig.frame();
    int primary = 0;
    for (weapon_case* c : cases) {
        EXPECT_GE(c->rate_weapon, 0);
        EXPECT_LE(c->rate_weapon, 1);
        if (c->rate_weapon > 0.5f) ++primary;
    }
    EXPECT_GT(primary, 160);
    EXPECT_LT(primary, 240);
    // Later frames must not draw again, or the content could change while the case lies there.
    float first = cases[0]->rate_weapon;
    t.rig.frames(3);
    EXPECT_EQ(cases[0]->rate_weapon, first);  // fixed from its creation
}

TEST(PickupCase, SpawnerDropsANewCaseOnlyAfterThePlayerOpensTheOldOne) {
    PickupRig t;
    SceneObject& drop = t.rig.s->create("drop");
    drop.set_position({12, 0, 0});
    spawn_re& sp = *t.spawner;
    sp.weaponcase = case_template(0, 0, {case_gun("found_pistol")}, {});
    sp.position_weaponcase = {&drop};
    // The second call must do nothing while the first case is unopened, so the count and the list
    // both stay at one.
    sp.set_weapon_case();
    sp.set_weapon_case();
    ASSERT_EQ(sp.quality_weapon_case, 1);
    ASSERT_EQ(sp.placed_cases().size(), 1u);
    SceneObject* box = sp.b;
    // Gives the case its creation frame before it is moved against the player.
    t.rig.frame();
    walk_into(box);
    t.rig.frame();
    EXPECT_TRUE(box->destroyed());
    EXPECT_EQ(sp.quality_weapon_case, 0);
    // The distance is back to 0 one frame after the case was opened.
    t.rig.frame();
    EXPECT_FLOAT_EQ(sp.dis_weapoon_case, 0);
    // With the count at 0 a case may be placed again. The list grows to 2 although the first case
    // is gone, so it records placements and not the cases still lying there.
    sp.set_weapon_case();
    EXPECT_EQ(sp.quality_weapon_case, 1);
    EXPECT_EQ(sp.placed_cases().size(), 2u);
}

TEST(PickupCase, FindIsNotSavedTheNextRunHasTheShopGunsAgain) {
    PickupRig t;
    // The list and the name are copied now because the old inventory belongs to the scene that is
    // replaced below.
    std::vector<ObjectTemplate> shop_primary = t.rig.inv->primary_weapon;
    std::string shop_name = t.rig.inv->slot3->name;
    SceneObject* box = drop_case(t, case_template(1, 1, {}, {case_gun("found_rifle")}));
    walk_into(box);
    t.rig.frame();
    ASSERT_EQ(t.rig.inv->slot3->name, "found_rifle");
    EXPECT_FALSE(prefs().has_key("slot3"));

    // The new scene runs on the same engine and sees the same store, so a saved find would come
    // back here. Pointers into the first scene are not used after this.
    Scene& next = t.rig.engine.start_empty_scene("next_run");
    inventory& inv = next.create("inventory").add<inventory>();
    inv.melee_weapon = {ObjectTemplate("knife", [](SceneObject&) {})};
    inv.secondary_weapon = {case_gun("pistol")};
    inv.primary_weapon = shop_primary;
    // The inventory fills its slots while it is created, so the lists have to be set before this
    // call.
    next.flush_creations();
    ASSERT_NE(inv.slot3, nullptr);
    EXPECT_EQ(inv.slot3->name, shop_name);
}

// Rate 0 leads to slot 2, but the case has no secondary guns. The held slot must survive, and the
// case is still used up and counted off, so the spawner can place another.
TEST(PickupCase, CaseWithNoGunForTheDrawnSlotLeavesTheSlot) {
    PickupRig t;
    std::vector<std::string> errors;
    capture_errors(&errors);
    SceneObject* old = t.rig.inv->slot2;
    t.spawner->quality_weapon_case = 1;
    SceneObject* box = drop_case(t, case_template(0, 0, {}, {case_gun("r")}));
    walk_into(box);
    t.rig.frame();
    // Ends the capture before the local vector goes out of scope.
    capture_errors(nullptr);
    EXPECT_EQ(t.rig.inv->slot2, old);
    EXPECT_FALSE(old->destroyed());
    EXPECT_TRUE(box->destroyed());
    EXPECT_EQ(t.spawner->quality_weapon_case, 0);
    ASSERT_EQ(errors.size(), 1u);
    // The message must name the empty list so that the content mistake can be found.
    EXPECT_NE(errors[0].find("secondary_weapon"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace zd::test
