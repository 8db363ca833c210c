// Weapon swaps, aiming, reloading, grenades, night vision and pause, through the player's real
// frame with the touch controls pressed and released between frames.
#include <gtest/gtest.h>

#include <string>

#include "player/player_fixture.h"

namespace zd::test {
namespace {

// Presses a slot control and lets the swap run to its end.
void press_slot_and_settle(PlayerRig& r, int slot) {
    // Slots count from 1 and the handlers from 0, so slot 2 presses click_weapon1. Another number
    // presses nothing, but the frames still run.
    if (slot == 1) r.mc->click_weapon0();
    if (slot == 2) r.mc->click_weapon1();
    if (slot == 3) r.mc->click_weapon2();
    // 120 frames of 0.02 s are 2.4 s, longer than the 2 s swap, so the player is free to swap
    // again on return.
    r.frames(120);
}

TEST(PlayerCombat, PressingTheSameSlotTwiceSwapsOnce) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    press_slot_and_settle(r, 2);
    EXPECT_EQ(r.plays("swap_gun"), 1);
    EXPECT_EQ(r.p->weapon, r.inv->slot2);
    EXPECT_FALSE(r.p->is_meele);
    // The animator gets the slot number, one higher than the number in the flag's name: slot 2 is
    // is_weapon_1.
    EXPECT_EQ(r.body_anim->get_int("numb_weapon"), 2);
    press_slot_and_settle(r, 2);
    EXPECT_EQ(r.plays("swap_gun"), 1);
    EXPECT_FALSE(mobile_control::is_weapon_1);  // consumed all the same
}

// The same-slot rule looks at the latest press only. Slot 2 is chosen, then 3, then 2 again, and
// all three swap, although slot 2 had been used before.
TEST(PlayerCombat, AlternatingSlotsSwapEveryTime) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    press_slot_and_settle(r, 2);
    press_slot_and_settle(r, 3);
    EXPECT_EQ(r.p->weapon, r.inv->slot3);
    EXPECT_EQ(r.body_anim->get_int("numb_weapon"), 3);
    press_slot_and_settle(r, 2);
    EXPECT_EQ(r.plays("swap_gun"), 3);
    EXPECT_EQ(r.p->weapon, r.inv->slot2);
}

// The knife is in hand from the start, but that does not count as an earlier press of slot 1, so
// the first press still runs a whole swap.
TEST(PlayerCombat, FirstSlotOnePressSwapsToTheKnifeInHand) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    ASSERT_EQ(r.p->weapon, r.inv->slot1);
    r.mc->click_weapon0();
    r.frame();
    EXPECT_EQ(r.plays("swap_gun"), 1);
    EXPECT_TRUE(r.p->is_swapping);
    // Counts the frames after the one that started the swap: 2 s at 0.02 s a frame is 100. The
    // limit of 200 ends the loop if the swap does not.
    int frames = 0;
    while (r.p->is_swapping && frames < 200) {
        r.frame();
        ++frames;
        if (r.p->is_swapping) {
            EXPECT_TRUE(r.p->is_atk);  // a swap counts as an attack in progress
        }
    }
    EXPECT_NEAR(frames * 0.02f, 2, 0.03f);  // the full swap time
    EXPECT_FALSE(r.p->is_atk);
    EXPECT_TRUE(r.p->is_meele);
}

// Slot 3 is pressed before slot 2, yet slot 2 goes first: the order of checking decides, not the
// order of pressing. The other flag stays raised until the swap has ended, and is then served
// without a new press.
TEST(PlayerCombat, OneSlotPressAFrameSlotOneFirst) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.mc->click_weapon2();
    r.mc->click_weapon1();
    r.frame();
    // The weapon pointer changes in the frame that starts the swap, well before the new model
    // becomes visible.
    EXPECT_EQ(r.p->weapon, r.inv->slot2);
    EXPECT_TRUE(mobile_control::is_weapon_2);  // waits for the swap to end
    r.frames(120);
    EXPECT_EQ(r.p->weapon, r.inv->slot3);
    EXPECT_FALSE(mobile_control::is_weapon_2);
}

struct EarlyCase {
    float max_time_swapping;
    float visible_at;  // time_swapping when the new weapon shows
};
void PrintTo(const EarlyCase& c, std::ostream* os) {
    *os << "swap " << c.max_time_swapping << " s";
}

class PlayerSwapVisibility : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(PlayerSwapVisibility, NewWeaponShowsOneAndAHalfSecondsBeforeTheEnd) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.p->max_time_swapping = GetParam().max_time_swapping;
    r.mc->click_weapon1();
    r.frame();
    // The new weapon must still be hidden after the starting frame, otherwise the loop below would
    // record a time later than the real one.
    ASSERT_FALSE(r.inv->slot2->active_self());
    // -1 means not shown yet. If the weapon stays hidden through the whole swap, the value remains
    // -1 and fails the lower bound.
    float shown_at = -1;
    for (int i = 0; i < 200 && r.p->is_swapping; ++i) {
        r.frame();
        if (shown_at < 0 && r.inv->slot2->active_self()) shown_at = r.p->time_swapping;
    }
    // Within a frame (the swap timer is a float sum of frame times).
    EXPECT_GE(shown_at, GetParam().visible_at - 0.001f);
    // The timer moves in steps of 0.02 s, so the weapon may appear up to one step after the exact
    // time; the extra 0.001 covers rounding.
    EXPECT_LE(shown_at, GetParam().visible_at + 0.021f);
    EXPECT_TRUE(r.inv->slot2->active_self());
    EXPECT_FLOAT_EQ(r.p->time_reload, 1);  // the new gun's reload length
}

// The time is the swap length less 1.5 s: 2 gives 0.5 and 1.6 gives 0.1. A swap of 1 s would give
// -0.5, which has already passed, so the weapon shows at the first step, 0.02.
INSTANTIATE_TEST_SUITE_P(Lengths, PlayerSwapVisibility,
                         ::testing::Values(EarlyCase{2, 0.5f}, EarlyCase{1.6f, 0.1f},
                                           EarlyCase{1, 0.02f}));

// Holding fire delays the swap without losing the press: the flag stays raised for three frames,
// and the first frame after the release acts on it.
TEST(PlayerCombat, SwapWaitsWhileTheFireControlIsHeld) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.mc->click_fire();
    r.mc->click_weapon1();
    r.frames(3);
    EXPECT_EQ(r.plays("swap_gun"), 0);
    EXPECT_TRUE(mobile_control::is_weapon_1);
    r.mc->unclick_fire();
    r.frame();
    EXPECT_EQ(r.plays("swap_gun"), 1);
}

// A dead player does not consume the flag. As it is class-wide, the press can carry over into the
// next run.
TEST(PlayerCombat, SlotPressedWhileDeadStaysPending) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.p->curr_hp = 0;
    r.mc->click_weapon1();
    r.frames(5);
    EXPECT_TRUE(mobile_control::is_weapon_1);
    EXPECT_EQ(r.plays("swap_gun"), 0);
}

TEST(PlayerCombat, AimPlaysItsSoundOncePerStartAndOpensTheScope) {
    PlayerRig r;
    r.begin();
    r.give_gun(10, true);
    r.frame();  // holding a gun without aiming arms the aiming sound
    r.mc->click_aim();
    r.frame();
    EXPECT_TRUE(r.p->is_aim);
    EXPECT_TRUE(r.body_anim->get_bool("isaim"));
    EXPECT_FALSE(r.cam_sniper->active_self());  // the view has not narrowed yet
    // Aiming has now lasted seven frames and the sound has still played once, while the view has
    // had time to narrow enough for the scope.
    r.frames(6);
    EXPECT_EQ(r.plays("aim_gun"), 1);
    EXPECT_TRUE(r.cam_sniper->active_self());
    r.mc->unclick_aim();
    r.frame();
    EXPECT_FALSE(r.p->is_aim);
    EXPECT_FALSE(r.cam_sniper->active_self());
    // The one frame without aiming after the release armed the sound again, so this second start
    // is heard.
    r.mc->click_aim();
    r.frame();
    EXPECT_EQ(r.plays("aim_gun"), 2);
}

// When starts is false, the two counts afterwards equal those before.
struct ReloadCase {
    int reserve, magazine;
    bool starts;
    int magazine_after, reserve_after;
};
void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << "reserve " << c.reserve << " magazine " << c.magazine;
}

class PlayerReload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(PlayerReload, MovesCartridgesFromTheReserve) {
    const ReloadCase c = GetParam();
    PlayerRig r;
    r.begin();
    // The counts are set through the reference before the press, because the frame that handles
    // the press decides from them whether a reload starts.
    gun_pistol& g = r.give_gun();
    g.curr_capital_ammo = c.reserve;
    g.curr_ammo = c.magazine;
    r.mc->click_reload();
    r.frame();
    r.mc->unclick_reload();  // releasing does not stop a started reload
    EXPECT_EQ(r.p->is_reload, c.starts);
    EXPECT_EQ(r.body_anim->fired("isreload"), c.starts ? 1 : 0);
    // 60 frames are 1.2 s, enough for the reload to finish and for the label to show the new
    // counts.
    r.frames(60);
    EXPECT_FALSE(r.p->is_reload);
    EXPECT_EQ(g.curr_ammo, c.magazine_after);
    EXPECT_EQ(g.curr_capital_ammo, c.reserve_after);
    EXPECT_EQ(r.text_ammo->text,
              std::to_string(c.magazine_after) + "/" + std::to_string(c.reserve_after));
}

// A magazine holds 30. With 10 in it and 100 in reserve, 20 move, leaving 30 and 80. With 2 and 5,
// the whole reserve moves, leaving 7 and 0. A full magazine or an empty reserve starts no reload.
INSTANTIATE_TEST_SUITE_P(Counts, PlayerReload,
                         ::testing::Values(ReloadCase{5, 2, true, 7, 0},
                                           ReloadCase{100, 10, true, 30, 80},
                                           ReloadCase{40, 30, false, 30, 40},
                                           ReloadCase{0, 3, false, 3, 0}));

TEST(PlayerCombat, ReloadStopsAimingAndTheKnifeShowsNoAmmo) {
    PlayerRig r;
    r.begin();
    // This is the knife's case, checked before the gun is given.
    EXPECT_EQ(r.text_ammo->text, "");
    gun_pistol& g = r.give_gun();
    g.curr_ammo = 3;
    r.mc->click_aim();
    r.frame();
    ASSERT_TRUE(r.p->is_aim);
    r.mc->click_reload();
    r.frame();
    EXPECT_TRUE(r.p->is_reload);
    // The aim control is still held here. Aiming is checked one frame after the reload began, so
    // it is the running reload that ends it.
    r.frame();
    EXPECT_FALSE(r.p->is_aim);  // a reload blocks aiming
}

TEST(PlayerCombat, GrenadeThrowIsHeldThenThrownOnce) {
    PlayerRig r;
    r.begin();
    // Two grenades carried out of a maximum of three.
    EXPECT_EQ(r.text_genade->text, "2/3");
    r.mc->click_genade();
    r.frame();
    EXPECT_TRUE(r.p->is_hoding_genade);
    EXPECT_EQ(r.body_anim->fired("is_throw"), 1);
    // The frame that starts the throw lowers the flag itself, without waiting for a release;
    // otherwise a held control would start a throw in each frame.
    EXPECT_FALSE(mobile_control::is_mobile_genade);
    r.mc->click_genade();  // during the throw: the animation again, still one grenade
    r.frame();
    EXPECT_EQ(r.body_anim->fired("is_throw"), 2);
    // The count drops when the grenade leaves the hand, within these 0.6 s. It goes from 2 to 1,
    // although the animation was triggered twice.
    r.frames(30);
    EXPECT_EQ(r.p->quantity_genade, 1);
    EXPECT_FALSE(r.p->is_hoding_genade);
    SceneObject* g = r.s->find("genade");
    ASSERT_NE(g, nullptr);
    // Moving at all is enough here: it shows that the grenade was thrown and not just placed in
    // the scene.
    EXPECT_GT(length(g->get<RigidBody>()->velocity()), 0);
}

// With no grenades left the press is used up and forgotten, unlike the night vision press, which
// waits for charge.
TEST(PlayerCombat, GrenadePressWithoutGrenadesIsDroppedAndTheCountIsCapped) {
    PlayerRig r;
    r.begin();
    r.p->quantity_genade = 0;
    r.mc->click_genade();
    r.frame();
    EXPECT_FALSE(r.p->is_hoding_genade);
    EXPECT_FALSE(mobile_control::is_mobile_genade);
    EXPECT_EQ(r.body_anim->fired("is_throw"), 0);
    r.p->quantity_genade = 7;
    r.frame();
    EXPECT_EQ(r.p->quantity_genade, 3);
    // One frame caps the 7 at 3; the label is read after another, so the test does not need both
    // to happen in the same frame.
    r.frame();
    EXPECT_EQ(r.text_genade->text, "3/3");
}

TEST(PlayerCombat, NightVisionTogglesAndDrainsTheBattery) {
    PlayerRig r;
    r.begin();
    r.mc->click_night();
    r.frame();
    EXPECT_TRUE(r.p->is_night_vision);
    EXPECT_TRUE(r.night_vision->active_self());
    // Night vision thins the fog from 0.08 to 0.05 and raises the ambient light from 0.3 to 1.8.
    // Both must return to the old values when it goes off.
    EXPECT_FLOAT_EQ(r.engine.render.fog_density, 0.05f);
    EXPECT_FLOAT_EQ(r.engine.render.ambient_intensity, 1.8f);
    EXPECT_EQ(r.plays("night_on"), 1);
    EXPECT_FALSE(mobile_control::is_mobile_night);
    r.frames(50);
    // The battery loses 0.25 a second, or 0.005 a frame. The tolerance is smaller than one frame's
    // drain, so the frame that switched night vision on must cost nothing.
    EXPECT_NEAR(r.p->curr_batt, 100 - 0.25f, 1e-3);
    r.mc->click_night();
    r.frame();
    EXPECT_FALSE(r.p->is_night_vision);
    EXPECT_FALSE(r.night_vision->active_self());
    EXPECT_FLOAT_EQ(r.engine.render.fog_density, 0.08f);
    EXPECT_FLOAT_EQ(r.engine.render.ambient_intensity, 0.3f);
    // Still 1, because switching off makes no sound.
    EXPECT_EQ(r.plays("night_on"), 1);
}

TEST(PlayerCombat, NightVisionPressWaitsForChargeUntilReleased) {
    PlayerRig r;
    r.begin();
    r.p->curr_batt = 0;
    r.mc->click_night();
    r.frames(3);
    EXPECT_TRUE(mobile_control::is_mobile_night);
    EXPECT_FALSE(r.p->is_night_vision);
    r.p->curr_batt = 10;  // a battery pick-up
    r.frame();
    EXPECT_TRUE(r.p->is_night_vision);
    // Empty again and released: the press is gone.
    r.mc->click_night();
    r.frame();
    // The press before this switched night vision off. The next one finds no charge and stays
    // pending, and the release withdraws it, so the charge that follows has nothing to act on.
    r.p->curr_batt = 0;
    r.mc->click_night();
    r.frame();
    r.mc->unclick_night();
    r.p->curr_batt = 10;
    r.frame();
    EXPECT_FALSE(r.p->is_night_vision);
}

TEST(PlayerCombat, EmptyBatterySwitchesNightVisionOff) {
    PlayerRig r;
    r.begin();
    // Less than the 0.005 drained in a frame. The first frame switches on without draining; the
    // second uses up the rest, and the charge must stop at 0 and not go negative.
    r.p->curr_batt = 0.004f;
    r.mc->click_night();
    r.frame();
    ASSERT_TRUE(r.p->is_night_vision);
    r.frame();
    EXPECT_FALSE(r.p->is_night_vision);
    EXPECT_FALSE(r.night_vision->active_self());
    EXPECT_FLOAT_EQ(r.p->curr_batt, 0);
    EXPECT_FLOAT_EQ(r.engine.render.fog_density, 0.08f);
    EXPECT_FLOAT_EQ(r.engine.render.ambient_intensity, 0.3f);
}

struct BatteryCase {
    float charge;
    const char* label;
};
void PrintTo(const BatteryCase& c, std::ostream* os) {
    *os << "charge " << c.charge << " shows " << c.label;
}

class PlayerBattery : public ::testing::TestWithParam<BatteryCase> {};

TEST_P(PlayerBattery, LabelShowsTheTruncatedPercentage) {
    PlayerRig r;
    r.begin();
    r.p->curr_batt = GetParam().charge;
    r.frame();
    EXPECT_EQ(r.text_batt->text, GetParam().label);
    // The bar uses the exact charge where the label cuts it: 99.9 fills 0.999 but reads 99%.
    EXPECT_FLOAT_EQ(r.batt_img->fill_amount, GetParam().charge / 100);
}

// 99.9 and 0.5 tell cutting from rounding, which would turn 99.9 into 100%.
INSTANTIATE_TEST_SUITE_P(Charge, PlayerBattery,
                         ::testing::Values(BatteryCase{50, "50%"}, BatteryCase{99.9f, "99%"},
                                           BatteryCase{100, "100%"}, BatteryCase{0.5f, "0%"}));

// A press only raises a flag, so a second press before the frame changes nothing and the frame
// toggles once.
TEST(PlayerCombat, PausePressedTwiceBetweenFramesTogglesOnce) {
    PlayerRig r;
    r.begin();
    r.mc->click_pause();
    r.mc->click_pause();
    r.frame();
    EXPECT_TRUE(r.p->is_pause);
    EXPECT_TRUE(r.panel_pause->active_self());
    EXPECT_TRUE(r.engine.app.pointer_visible());
    // A frame with no new press must leave the pause on, which shows that the flag was consumed.
    r.frame();
    EXPECT_TRUE(r.p->is_pause);
    r.mc->click_pause();
    r.frame();
    EXPECT_FALSE(r.p->is_pause);
    EXPECT_FALSE(r.panel_pause->active_self());
    EXPECT_FALSE(r.engine.app.pointer_visible());
    // The resume button closes it too; the time scale never changes.
    r.mc->click_pause();
    r.frame();
    // Called directly, the resume takes effect at once, with no frame in between.
    r.p->click_resume();
    EXPECT_FALSE(r.p->is_pause);
    EXPECT_FALSE(r.panel_pause->active_self());
    EXPECT_FLOAT_EQ(r.engine.clock.time_scale(), 1);
}

TEST(PlayerCombat, AttackAnimationFollowsTheFireControl) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.touch_ground();
    r.frame();
    r.mc->click_fire();
    r.frame();
    EXPECT_TRUE(r.body_anim->get_bool("isatk3"));  // the knife
    r.mc->unclick_fire();
    r.frame();
    EXPECT_FALSE(r.body_anim->get_bool("isatk3"));
    gun_pistol& g = r.give_gun();
    // The gun is in hand and fire is held, so the empty magazine is what keeps the animation off.
    g.curr_ammo = 0;
    r.mc->click_fire();
    r.frame();
    EXPECT_FALSE(r.body_anim->get_bool("isatk3"));  // an empty magazine
}

// Calls the player's methods directly, not through the touch controls, and checks what each leaves
// behind.
TEST(PlayerCombat, UnboundOperations) {
    PlayerRig r;
    r.begin();
    // Four values but three triggers, each fired once, so one of the values plays nothing. The
    // call to attack() below then fires isatk a second time.
    for (int i : {0, 1, 2, 3}) {
        r.p->randomatk = i;
        r.p->show_random_atk();
    }
    EXPECT_EQ(r.body_anim->fired("isatk"), 1);
    EXPECT_EQ(r.body_anim->fired("isatk1"), 1);
    EXPECT_EQ(r.body_anim->fired("isatk2"), 1);
    r.p->attack();
    EXPECT_EQ(r.body_anim->fired("isatk"), 2);

    r.p->is_cd_atk = true;
    r.p->time_cd_atk = 0;
    // cd_atk has to be called once a frame to count the time. 49 calls make 0.98 s, and the
    // cooldown still runs. Two more make 1.02 s, which is past one second even if the float sum
    // falls slightly short at the fiftieth.
    for (int i = 0; i < 49; ++i) {
        r.frame();
        r.p->cd_atk();
    }
    EXPECT_TRUE(r.p->is_cd_atk);
    r.frame();
    r.p->cd_atk();
    r.frame();
    r.p->cd_atk();
    EXPECT_FALSE(r.p->is_cd_atk);

    SceneObject& a = r.s->create("a");
    SceneObject& b = r.s->create("b");
    r.p->allweapon = {&a, &b};
    // The index counts from 0. The chosen object becomes both weapon and gun and is shown, while
    // the other one is hidden.
    r.p->set_weapon(1);
    EXPECT_EQ(r.p->weapon, &b);
    EXPECT_EQ(r.p->gun, &b);
    EXPECT_FALSE(a.active_self());
    EXPECT_TRUE(b.active_self());
    EXPECT_EQ(r.plays("swap_gun"), 1);

    // The key-storing half of the same-slot rule alternates between the two keys.
    r.p->check_last_key("1");
    // "1" went into firstkey, "2" goes into secondkey, and "3" replaces the "1". numb_key is 1
    // after a store into firstkey.
    r.p->check_last_key("2");
    r.p->check_last_key("3");
    EXPECT_EQ(r.p->firstkey, "3");
    EXPECT_EQ(r.p->secondkey, "2");
    EXPECT_EQ(r.p->numb_key, 1);
}

// Calling the slot method directly skips the rule that ignores a repeated slot, so the second call
// starts a new swap to the weapon already in hand. The frames between let the first swap end.
TEST(PlayerCombat, SlotSwapsWithoutTheSameSlotRule) {
    PlayerRig r({.with_loadout = true});
    r.begin();
    r.p->check_swap_key_slot2();
    EXPECT_EQ(r.p->weapon, r.inv->slot2);
    r.frames(120);
    r.p->check_swap_key_slot2();
    EXPECT_EQ(r.plays("swap_gun"), 2);
    EXPECT_TRUE(r.p->is_swapping);
}

}  // namespace
}  // namespace zd::test
