// Health, damage intake, death, the lost-health bar and stamina, through the player's real frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/player_fixture.h"
#include "run/endgame.h"
#include "run/gamemanager.h"

namespace zd::test {
namespace {

// Builds a player rig for each test, lets begin() create the player and run its first frame, then
// writes the player's public fields directly and advances frames of 0.02 s. The results are read
// back from the fields and also from the widgets, animators, collider and scene objects that the
// frame updates. Step order inside a frame matters to many expected numbers: a gauge may be drawn
// before its value is cut, and a check may come before the spending it guards. Expected values
// therefore depend on the exact number of frames run.
TEST(PlayerVitals, CreationFillsTheGaugesFromTheBaseStatistics) {
    PlayerRig r;
    r.begin();
    EXPECT_EQ(Player::instance, r.p);
    EXPECT_FLOAT_EQ(r.p->max_hp, 100);
    EXPECT_FLOAT_EQ(r.p->curr_hp, 100);
    EXPECT_FLOAT_EQ(r.p->curr_stamina, 100);
    EXPECT_FLOAT_EQ(r.p->curr_hurry, 100);
    EXPECT_FLOAT_EQ(r.p->missing_hp_time, 100);
    EXPECT_FLOAT_EQ(r.p->dmg, 10);
    EXPECT_FLOAT_EQ(r.p->curr_batt, 100);
    EXPECT_FLOAT_EQ(r.p->defa_height, 1.8f);
    EXPECT_FLOAT_EQ(r.p->defa_g_stamina, 0.9f);
    EXPECT_FLOAT_EQ(r.engine.render.ambient_intensity, 0.3f);
    EXPECT_FALSE(r.engine.app.pointer_visible());
    // The label is compared as text, so a health of 100 must print without decimals.
    EXPECT_EQ(r.text_hp->text, "100");
    // The camera is put where the first-person view belongs (then pitched with the pivot).
    EXPECT_NEAR(distance(r.cam->position(), r.anchor->position()), 0.1f, 1e-5);
    // The run starts with the melee weapon.
    EXPECT_TRUE(r.p->is_meele);
    EXPECT_EQ(r.body_anim->get_int("numb_weapon"), 1);
}

TEST(PlayerVitals, DamageIsScaledFlashesSoundsAndBleeds) {
    PlayerRig r;
    r.begin();
    // The hit is multiplied by this factor: 25 * 1.5 = 37.5, which leaves 62.5 of 100. The half
    // also lets the label check tell truncation from rounding up.
    r.p->dmg_take = 1.5f;
    const size_t objects = r.s->object_count();
    // Counts only blood that is active in the hierarchy, so copies resting in the pool stay out of
    // the result although they are live objects.
    auto shown_blood = [&] {
        std::vector<SceneObject*> shown;
        for (SceneObject* o : r.s->live_objects())
            if (o->name == "blood" && o->active_in_hierarchy()) shown.push_back(o);
        return shown;
    };
    // The player's blood was made while the scene started, resting until a wound shows it.
    EXPECT_TRUE(shown_blood().empty());
    r.p->takedmg(25);
    EXPECT_FLOAT_EQ(r.p->curr_hp, 62.5f);
    EXPECT_EQ(r.hud_anim->fired("is_get_hit"), 1);
    EXPECT_EQ(r.plays("zombie_hit_1"), 1);
    EXPECT_EQ(r.s->object_count(), objects);  // a resting copy, no new object
    ASSERT_EQ(shown_blood().size(), 1u);
    SceneObject* blood = shown_blood()[0];
    EXPECT_FLOAT_EQ(blood->position().y, r.pos_blood->position().y);
    r.frame();
    EXPECT_EQ(r.text_hp->text, "62");  // truncated
    EXPECT_FLOAT_EQ(r.hp_image->fill_amount, 0.625f);
    // Together with the frame above this makes 41 frames, 0.82 s after the hit, which is past the
    // 0.7 s life of the effect.
    r.frames(40);  // the blood effect goes 0.7 s after the hit, back to its pool
    EXPECT_FALSE(blood->active_in_hierarchy());
    // The next hit bleeds the same blood again.
    r.p->takedmg(1);
    EXPECT_EQ(r.s->object_count(), objects);
    EXPECT_EQ(shown_blood().size(), 1u);
}

TEST(PlayerVitals, InvincibleIgnoresEveryHit) {
    PlayerRig r;
    r.begin();
    r.p->invicible = true;
    // Taken before the hit, so that an unchanged count shows that no blood object was created.
    const size_t objects = r.s->object_count();
    r.p->takedmg(40);
    r.frame();
    EXPECT_FLOAT_EQ(r.p->curr_hp, 100);
    EXPECT_EQ(r.hud_anim->fired("is_get_hit"), 0);
    EXPECT_EQ(r.s->object_count(), objects);
    EXPECT_EQ(r.plays("zombie_hit_1"), 0);
}

TEST(PlayerVitals, OverfullHealthShowsOneFrameThenIsCut) {
    PlayerRig r;
    r.begin();
    // The bar is drawn before the health is cut: this frame shows 150 / 100 = 1.5 and then lowers
    // the health to 100, and the next frame draws 1.
    r.p->curr_hp = 150;
    r.frame();
    EXPECT_FLOAT_EQ(r.hp_image->fill_amount, 1.5f);
    EXPECT_FLOAT_EQ(r.p->curr_hp, 100);
    r.frame();
    EXPECT_FLOAT_EQ(r.hp_image->fill_amount, 1);
}

// One health value written straight into the player before a frame, and whether that frame must
// find the player dead.
struct DeathCase {
    float hp;
    bool dead;
};
// GoogleTest finds this overload through the namespace of the type and uses it to name the
// parameter in its messages, instead of printing raw bytes.
void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << "hp " << c.hp << (c.dead ? " dead" : " alive");
}

class PlayerDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(PlayerDeath, HealthAtOrBelowZeroIsDeathAndTheDeadStepsStartThatFrame) {
    PlayerRig r;
    r.begin();
    // The body is given speed and the stick is pushed, so that the zero velocity and zero xmove
    // checked below come from the death and not from a player at rest.
    r.body->get<RigidBody>()->set_velocity({3, 0, 0});
    r.set_move(1, 0);
    r.p->curr_hp = GetParam().hp;
    r.frame();
    EXPECT_EQ(r.p->isdie, GetParam().dead);
    if (!GetParam().dead) {
        EXPECT_EQ(r.anchor->parent(), r.body);
        EXPECT_FLOAT_EQ(r.p->die_time, 0);
        return;
    }
    // A health of -12 is brought back up to 0 in the same frame that finds the death.
    EXPECT_FLOAT_EQ(r.p->curr_hp, 0);
    EXPECT_FALSE(r.p->isrun);
    EXPECT_TRUE(r.body_anim->get_bool("isdie"));
    EXPECT_EQ(r.anchor->parent(), r.head);
    EXPECT_TRUE(r.engine.app.pointer_visible());
    EXPECT_FALSE(r.engine.app.pointer_locked());
    EXPECT_FLOAT_EQ(r.p->die_time, 0.02f);
    EXPECT_EQ(r.body->get<RigidBody>()->velocity(), (Vec3{0, 0, 0}));
    // One sinking step of 0.1 has already been taken from the standing height of 1.8.
    EXPECT_FLOAT_EQ(r.body->get<Collider>()->height(), 1.7f);
    EXPECT_FALSE(r.cam_anim->get_bool("ismove"));
    // Dead: the movement steps no longer run.
    EXPECT_FLOAT_EQ(r.p->xmove, 0);
}

// Zero itself counts as dead, and the smallest positive value tried, 0.01, still counts as alive.
INSTANTIATE_TEST_SUITE_P(Health, PlayerDeath,
                         ::testing::Values(DeathCase{0, true}, DeathCase{-12, true},
                                           DeathCase{0.01f, false}));

TEST(PlayerVitals, DeadBodySinksOneStepAFrameAndDamageStillLands) {
    PlayerRig r;
    r.begin();
    r.p->curr_hp = 0;
    std::vector<float> heights;
    // The height falls from 1.8 by 0.1 a frame, so about 13 steps reach 0.5. Rounding may leave it
    // a hair above and cost one more step, which is why the limits below are loose and rest is
    // only expected from the fifteenth frame on.
    for (int i = 0; i < 16; ++i) {
        r.frame();
        heights.push_back(r.body->get<Collider>()->height());
    }
    EXPECT_NEAR(heights[0], 1.7f, 1e-5);
    EXPECT_NEAR(heights[1], 1.6f, 1e-5);
    // Stops at the first step at or below the dying height, less than 0.1 under it.
    EXPECT_LE(heights.back(), 0.5f + 1e-5);
    EXPECT_GT(heights.back(), 0.4f);
    EXPECT_FLOAT_EQ(heights[14], heights[15]);
    EXPECT_NEAR(r.p->die_time, 0.32f, 1e-4);
    // Nothing blocks a hit on a dead player: the health goes from 0 to -10 and stays there until
    // the next frame sets it to 0 again.
    r.p->takedmg(10);
    EXPECT_FLOAT_EQ(r.p->curr_hp, -10);
    r.frame();
    EXPECT_FLOAT_EQ(r.p->curr_hp, 0);
}

TEST(PlayerVitals, RevivingBodyRisesWithTheCollider) {
    PlayerRig r;
    r.begin();
    r.p->curr_hp = 0;
    // Three sinking steps bring the collider from 1.8 to about 1.5, which gives the revival room
    // to rise.
    r.frames(3);
    const float sunk = r.body->get<Collider>()->height();
    // With this flag the collider grows by 0.01 a frame, a tenth of the sinking step. The player
    // still counts as dead, because rising alone does not end the death.
    r.p->is_revive = true;
    r.frame();
    EXPECT_NEAR(r.body->get<Collider>()->height(), sunk + 0.01f, 1e-5);
    EXPECT_TRUE(r.body_anim->get_bool("isalive"));
    EXPECT_TRUE(r.p->isdie);
}

TEST(PlayerVitals, CountReviveCompletesARevival) {
    PlayerRig r;
    r.begin();
    r.p->curr_hp = 0;
    r.p->is_revive = true;
    // Two frames' worth of time: the first count_revive() leaves 0.02 s, so the revival goes on
    // with the player invincible, and the second uses up the rest. Completion clears the three
    // flags, refills the health and puts the timer back to 5.5 s for another revival.
    r.p->time_revive = 0.04f;
    r.frame();
    r.p->count_revive();
    EXPECT_TRUE(r.p->invicible);
    EXPECT_TRUE(r.p->is_revive);
    r.frame();
    r.p->count_revive();
    EXPECT_FALSE(r.p->is_revive);
    EXPECT_FALSE(r.p->invicible);
    EXPECT_FALSE(r.p->isdie);
    EXPECT_FLOAT_EQ(r.p->curr_hp, 100);
    EXPECT_FLOAT_EQ(r.p->time_revive, 5.5f);
    EXPECT_FLOAT_EQ(r.p->die_time, 0);
    EXPECT_FALSE(r.body_anim->get_bool("isdie"));
}

TEST(PlayerVitals, LostHealthBarStepsAtMostEveryTenthOfASecondThenSnaps) {
    PlayerRig r;
    r.begin();
    r.frames(10);
    r.p->takedmg(50);
    std::vector<float> values;
    std::vector<float> times;
    float last = r.p->missing_hp_time;
    // The bar has 50 points to lose in steps of 2, which is 25 steps. At a little over 0.1 s each
    // they take about 3 s, and 200 frames give 4 s.
    for (int i = 0; i < 200; ++i) {
        r.frame();
        // Frames in which the bar rests are skipped, so values holds the size of each drop and
        // times the moment it happened.
        if (r.p->missing_hp_time != last) {
            values.push_back(last - r.p->missing_hp_time);
            times.push_back(time_since_start());
            last = r.p->missing_hp_time;
        }
    }
    ASSERT_EQ(values.size(), 25u);
    for (float v : values) EXPECT_NEAR(v, 2, 1e-4);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i] - times[i - 1], 0.1f);
    EXPECT_FLOAT_EQ(r.p->missing_hp_time, 50);
    EXPECT_FLOAT_EQ(r.missing_bar->fill_amount, 0.5f);
}

TEST(PlayerVitals, LostHealthBarSnapsOnceBothShowTheSameWholeNumber) {
    PlayerRig r;
    r.begin();
    r.frames(10);
    r.p->dmg_take = 1.5f;
    r.p->takedmg(25);  // health 62.5
    float prev = r.p->missing_hp_time;
    // Shows that the bar really walked down to 64 and did not jump to the health earlier, since 64
    // and 62.5 round to different whole numbers.
    bool saw_64 = false;
    for (int i = 0; i < 200 && r.p->missing_hp_time != 62.5f; ++i) {
        r.frame();
        if (std::fabs(r.p->missing_hp_time - 64) < 1e-3f) saw_64 = true;
        if (r.p->missing_hp_time != prev) prev = r.p->missing_hp_time;
    }
    EXPECT_TRUE(saw_64);
    // 64 - 2 = 62 rounds like 62.5 (halves go to the even neighbour): the bar lands on 62.5.
    EXPECT_FLOAT_EQ(r.p->missing_hp_time, 62.5f);
}

TEST(PlayerVitals, LostHealthBarSettlesOnHealthItCannotStepOnto) {
    // A step of 2 from 100 never rounds like 61; the bar stops on the health instead of
    // swinging between 60 and 62.
    PlayerRig r;
    r.begin();
    r.frames(10);
    // Health becomes 61, an odd number, while the bar passes only even ones on its way down from
    // 100.
    r.p->takedmg(39);
    r.frames(300);
    EXPECT_FLOAT_EQ(r.p->missing_hp_time, 61);
    // A second look after 0.4 s more shows that the bar has come to rest and was not merely
    // passing 61.
    r.frames(20);
    EXPECT_FLOAT_EQ(r.p->missing_hp_time, 61);
}

TEST(PlayerVitals, RunningSpendsStaminaAndStopsWhenItRunsOut) {
    PlayerRig r;
    r.begin();
    // Less than one frame of running costs. The frame finds 0.3 left, lets the player run and
    // takes 0.4, which gives -0.1. Only the next frame sees that nothing is left and stops the
    // run, without spending more or lifting the value to 0.
    r.p->curr_stamina = 0.3f;
    r.p->time_refill_stanima = 5;  // just ran: no refill in between
    r.mc->click_run();
    r.frame();
    EXPECT_TRUE(r.p->isrun);
    EXPECT_NEAR(r.p->curr_stamina, -0.1f, 1e-5);
    EXPECT_FALSE(r.p->isrefill_stamina);
    EXPECT_FLOAT_EQ(r.p->time_refill_stanima, 5);
    r.frame();
    EXPECT_FALSE(r.p->isrun);
    EXPECT_NEAR(r.p->curr_stamina, -0.1f, 1e-5);
    EXPECT_EQ(r.text_stamina->text, "0");
}

TEST(PlayerVitals, StaminaWaitsFiveSecondsThenRefillsFasterEachFrame) {
    PlayerRig r;
    r.begin();
    r.p->curr_stamina = 50;
    r.mc->click_run();
    // One running frame spends stamina and restarts the refill wait; the run is released straight
    // after it, so that the wait can pass.
    r.frame();
    r.mc->unclick_run();
    const float after_run = r.p->curr_stamina;
    int unchanged = 0;
    // Exact equality works because nothing writes the stamina during the wait. The limit of 400
    // frames ends the loop if the refill never comes.
    while (r.p->curr_stamina == after_run && unchanged < 400) {
        r.frame();
        ++unchanged;
    }
    // 5 s at 0.02 s a frame, give or take the frame in which running stopped.
    EXPECT_GE(unchanged, 250);
    EXPECT_LE(unchanged, 252);
    std::vector<float> gains;
    float prev = r.p->curr_stamina;
    gains.push_back(prev - after_run);
    // The first gain was caught by the loop above; these three continue the series 0.01, 0.02,
    // 0.03, 0.04.
    for (int i = 0; i < 3; ++i) {
        r.frame();
        gains.push_back(r.p->curr_stamina - prev);
        prev = r.p->curr_stamina;
    }
    for (size_t i = 0; i < gains.size(); ++i)
        EXPECT_NEAR(gains[i], 0.001f * static_cast<float>(i + 1) * 10, 1e-4) << i;
    // It stops at the maximum and the scale starts over.
    r.p->curr_stamina = 99.99f;
    r.frame();
    EXPECT_FLOAT_EQ(r.p->curr_stamina, 100);
    EXPECT_FLOAT_EQ(r.p->scale_time_refill_stamina, 0);
}

TEST(PlayerVitals, StaminaWidgetFadesWhenFullAndShowsAgainBelowFull) {
    PlayerRig r;
    r.begin();  // full: the first frame already fades by one frame time
    EXPECT_NEAR(r.p->full_alpha_stamina, 0.98f, 1e-5);
    EXPECT_NEAR(r.stamina_img->color.a, 0.98f, 1e-5);
    EXPECT_FLOAT_EQ(r.stamina_img->color.g, 0.9f);
    EXPECT_NEAR(r.stamina_bg->color.a, 0.98f, 1e-5);
    EXPECT_NEAR(r.text_stamina->color.a, 0.98f, 1e-5);
    r.frame();
    EXPECT_NEAR(r.p->full_alpha_stamina, 0.96f, 1e-5);
    // Counts the frame inside begin() and the one above. At 0.02 a frame the alpha needs 50 frames
    // to go from 1 to 0, and the limit of 51 leaves one for rounding.
    int frames = 2;
    while (r.object_stanima->active_self() && frames < 100) {
        r.frame();
        ++frames;
    }
    EXPECT_LE(frames, 51);
    EXPECT_FLOAT_EQ(r.p->full_alpha_stamina, 0);
    // Anything below full brings the widget back at full alpha at once, with no fade in.
    r.p->curr_stamina = 80;
    r.frame();
    EXPECT_TRUE(r.object_stanima->active_self());
    EXPECT_EQ(r.stamina_img->color, (Color{0.2f, 0.9f, 0.4f, 1}));
    EXPECT_EQ(r.stamina_bg->color, (Color{0.2f, 0.9f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(r.stamina_img->fill_amount, 0.8f);
}

TEST(PlayerVitals, DeadPlayerRecordsTheDayOfTheFall) {
    PlayerRig r;
    r.begin();
    gamemanager director;
    director.numb_wave = 4;
    // The rig has no director of its own here, so a local one stands in to supply the wave number
    // that is recorded as the day.
    gamemanager::instance = &director;
    endgame::day = 0;
    r.frame();
    EXPECT_EQ(endgame::day, 0);  // alive
    r.p->curr_hp = 0;
    r.frame();
    EXPECT_EQ(endgame::day, 4);
    // The director is a local object, so the static pointer has to be cleared before the test
    // returns.
    gamemanager::instance = nullptr;
}

// One row of starting conditions and the hunger expected after them; name is what the printer
// below shows.
struct HungerCase {
    const char* name;
    bool game_started, invincible, dead;
    float start, after_one_second;  // 50 frames of 0.02 s
};
void PrintTo(const HungerCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerHunger : public ::testing::TestWithParam<HungerCase> {};

TEST_P(PlayerHunger, DrainsEveryLivingFrameOnceTheRunHasStarted) {
    const HungerCase c = GetParam();
    PlayerRig r;
    r.begin();
    gamemanager::is_game_start = c.game_started;
    gamemanager::rate_hungry = 2;
    r.p->hurry_cost = 5;
    r.p->invicible = c.invincible;
    r.p->curr_hurry = c.start;
    // The death is noticed before hunger is drained, so not even the first of the 50 frames takes
    // anything.
    if (c.dead) r.p->curr_hp = 0;
    r.frames(50);
    EXPECT_NEAR(r.p->curr_hurry, c.after_one_second, 1e-3);
    if (!c.dead) {
        EXPECT_NEAR(r.hurry_img->fill_amount, c.after_one_second / 100, 1e-5);
    }
}

// The drain is hurry_cost 5 times rate_hungry 2, or 10 a second and 0.2 a frame. From 130 the
// first frame drains and then cuts to 100, and the other 49 take 9.8, which leaves 90.2. From 4
// the gauge is empty after 20 frames and stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerHunger,
    ::testing::Values(HungerCase{"Drains", true, false, false, 80, 70},
                      HungerCase{"StopsAtZero", true, false, false, 4, 0},
                      HungerCase{"OverfullIsCut", true, false, false, 130, 90.2f},
                      HungerCase{"BeforeTheStart", false, false, false, 80, 80},
                      HungerCase{"Invincible", true, true, false, 80, 80},
                      HungerCase{"Dead", true, false, true, 80, 80}));

TEST(PlayerVitals, MeatRaisesHungerWithoutACap) {
    PlayerRig r;
    r.begin();
    r.p->take_hurry(30);
    EXPECT_FLOAT_EQ(r.p->curr_hurry, 130);
    // Draws the gauge directly, because a whole frame would first cut the overfull value to 100.
    r.p->show_hurry();
    EXPECT_FLOAT_EQ(r.hurry_img->fill_amount, 1.3f);
}

}  // namespace
}  // namespace zd::test
