// The equipped active skill in a run, beside the real player: each skill's rule through real
// frames, and that only the equipped skill acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickups/box_genade.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_steps.h"
#include "player/Fps_skill.h"
#include "player/player_fixture.h"
#include "run/gamemanager.h"
#include "weapons/knife.h"

namespace zd::test {
namespace {

// Frames of 1/8 s add up exactly, so a timer reaches its limit on a known frame.
constexpr float kDt = 0.125f;

class SkillRig {
  public:
    explicit SkillRig(int skill) {
        if (skill != 0) prefs().set_int("skill", skill);
        // The director's frame is not under test here: it stays switched off and only holds
        // the rest flag and the day the skills read.
        SceneObject& d = r.s->create("GameManager");
        gm = &d.add<gamemanager>();
        d.set_active(false);

        // Created after the player, as in the yard: its frame follows the player's.
        SceneObject& o = r.s->create("Skill");
        fs = &o.add<Fps_skill>();
        fs->s1_max_time_ac = 0.5f;
        fs->s1_max_time_col = 1;
        fs->s2_rate_hp_regen = 5;
        fs->rate_time = 1;
        fs->manager = &d;
        fs->day1 = 3;
        fs->day2 = 7;
        fs->gold_day1 = 5;
        fs->gold_day2 = 10;
        fs->gold_day3 = 20;
        fs->s4_hp = 50;
        fs->s4_genade = 2;
        fs->s5_rate_speed = 2;
        fs->s7_bomb = ObjectTemplate("bomb", [](SceneObject&) {});
    }
    ~SkillRig() {
        Fps_skill::s3_gold = Fps_skill::s3_rate_gold = 0;
        mobile_control::is_mobile_aim = false;
    }
    // Creation and the first frame, of the same length as the others.
    void begin() {
        r.s->flush_creations();
        frame();
    }
    void frame() { r.frame(kDt); }
    void frames(int n) { r.frames(n, kDt); }
    int log_count(const char* line) const { return r.engine.log.count(line); }
    // A knife in the hand, as the loadout holds it.
    knife& give_knife(int dmg, float second_fire) {
        SceneObject& o = r.s->create("knife", r.hand);
        auto& k = o.add<knife>();
        k.dmg = dmg;
        k.second_fire = second_fire;
        r.s->flush_creations();
        r.p->weapon = &o;
        r.p->is_meele = true;
        return k;
    }
    int bombs() const {
        int n = 0;
        for (SceneObject* o : r.s->live_objects()) n += o->name == "bomb";
        return n;
    }

    PlayerRig r;
    gamemanager* gm = nullptr;
    Fps_skill* fs = nullptr;
};

TEST(FpsSkill, CreationReadsTheEquippedSkillAndSetsTheStartValues) {
    Fps_skill::s3_gold = 15;
    Fps_skill::s3_rate_gold = 15;
    SkillRig k(1);
    k.fs->s1_is_ac = k.fs->s1_is_col = k.fs->s1_is_ac_once = true;
    k.fs->s4_is_ac = k.fs->s5_is_ac = k.fs->s7_is_ac = true;
    k.fs->s1_curr_time_ac = 9;
    k.fs->s1_curr_time_col = 9;
    k.r.s->flush_creations();
    SceneSteps::run_late_creations(*k.r.s);
    EXPECT_EQ(k.fs->numb_skill, 1);
    EXPECT_FALSE(k.fs->s1_is_ac || k.fs->s1_is_col || k.fs->s1_is_ac_once);
    EXPECT_FALSE(k.fs->s4_is_ac || k.fs->s5_is_ac || k.fs->s7_is_ac);
    EXPECT_FLOAT_EQ(k.fs->s1_curr_time_ac, 0.5f);
    EXPECT_FLOAT_EQ(k.fs->s1_curr_time_col, 1);
    // A bonus from an earlier run does not carry over.
    EXPECT_FLOAT_EQ(Fps_skill::s3_gold, 0);
    EXPECT_FLOAT_EQ(Fps_skill::s3_rate_gold, 0);
}

TEST(FpsSkill, OnlyTheEquippedSkillActs) {
    // 0 is an absent key (first launch); 8 is a number no skill has.
    for (int skill : {0, 8, 3, 4}) {
        SCOPED_TRACE(skill);
        SkillRig k(skill);
        k.gm->numb_wave = 9;
        k.begin();
        k.frames(3);
        EXPECT_EQ(k.fs->numb_skill, skill);
        EXPECT_FLOAT_EQ(k.r.p->max_hp, skill == 4 ? 150 : 100);
        EXPECT_FLOAT_EQ(Fps_skill::s3_gold, skill == 3 ? 20 : 0);
    }
}

struct SprintCase {
    float hp;
    bool active;
};

TEST(FpsSkill, SprintWakesAtAFifthOfTheHealthOrLess) {
    const std::vector<SprintCase> cases = {{20, true}, {20.5f, false}, {5, true}, {100, false}};
    for (const SprintCase& c : cases) {
        SCOPED_TRACE(c.hp);
        SkillRig k(1);
        k.begin();
        k.r.p->curr_hp = c.hp;
        k.r.p->curr_stamina = 10;
        k.frame();
        EXPECT_EQ(k.fs->s1_is_ac, c.active);
        EXPECT_EQ(k.r.plays("skill_sprint"), c.active ? 1 : 0);
        EXPECT_EQ(k.log_count("speed"), c.active ? 1 : 0);
        if (c.active) {
            EXPECT_FLOAT_EQ(k.r.p->curr_stamina, 100);
        }
    }
}

TEST(FpsSkill, SprintLastsItsTimeThenCoolsDownThenWakesAgain) {
    SkillRig k(1);
    k.begin();
    k.r.p->curr_hp = 10;
    k.frame();  // active: 0.5 s in four frames
    ASSERT_TRUE(k.fs->s1_is_ac);
    k.r.p->curr_hp = 90;  // healing does not end an activation
    for (int i = 0; i < 2; ++i) {
        k.r.p->curr_stamina = 3;
        k.frame();
        EXPECT_TRUE(k.fs->s1_is_ac);
        EXPECT_FLOAT_EQ(k.r.p->curr_stamina, 100);
    }
    k.frame();
    EXPECT_FALSE(k.fs->s1_is_ac);
    EXPECT_TRUE(k.fs->s1_is_col);
    EXPECT_EQ(k.log_count("stopspeed"), 1);
    EXPECT_EQ(k.r.plays("skill_sprint"), 1);  // one cue per activation

    // Low health again during the cooldown wakes nothing; the cooldown's 1 s ends on the
    // eighth frame counted from the end of the activation.
    k.r.p->curr_hp = 10;
    k.frames(6);
    EXPECT_TRUE(k.fs->s1_is_col);
    EXPECT_FALSE(k.fs->s1_is_ac);
    k.frame();
    EXPECT_FALSE(k.fs->s1_is_col);
    EXPECT_FLOAT_EQ(k.fs->s1_curr_time_col, 1);
    k.frame();
    EXPECT_TRUE(k.fs->s1_is_ac);
    EXPECT_EQ(k.r.plays("skill_sprint"), 2);
    EXPECT_EQ(k.log_count("speed"), 2);
}

TEST(FpsSkill, RestHealingTicksOnlyDuringARestPeriod) {
    for (bool relax : {false, true}) {
        SCOPED_TRACE(relax);
        SkillRig k(2);
        k.gm->is_relax = relax;
        k.begin();
        k.r.p->curr_hp = 50;
        k.frames(23);  // the clock reaches 3 s: ticks at 1, 2 and 3 s
        EXPECT_FLOAT_EQ(k.r.p->curr_hp, relax ? 65 : 50);
    }
}

TEST(FpsSkill, RestHealingAtFullHealthStillRestartsTheTick) {
    SkillRig k(2);
    k.gm->is_relax = true;
    k.begin();
    k.frames(7);  // 1 s: a tick at full health heals nothing but counts
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 100);
    EXPECT_FLOAT_EQ(k.fs->s2_curr_time, 1);
    k.r.p->curr_hp = 40;
    k.frames(7);
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 40);  // the next tick is due at 2 s
    k.frame();
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 45);
}

struct GoldDay {
    int day;
    float gold;
    float shown;  // last frame's bonus
};

TEST(FpsSkill, MeatBonusFollowsTheDayAndKeepsItsValueOnTheSecondBound) {
    // day1 3, day2 7: days 1-3 give 5, 4-6 give 10, day 7 keeps what it had, from 8 on 20.
    const std::vector<GoldDay> days = {{1, 5, 0},   {3, 5, 5},   {4, 10, 5},  {6, 10, 10},
                                       {7, 10, 10}, {8, 20, 10}, {12, 20, 20}};
    SkillRig k(3);
    k.gm->numb_wave = 1;
    k.r.s->flush_creations();
    for (const GoldDay& d : days) {
        SCOPED_TRACE(d.day);
        k.gm->numb_wave = d.day;
        k.frame();
        EXPECT_EQ(k.fs->s3_wave, d.day);
        EXPECT_FLOAT_EQ(Fps_skill::s3_gold, d.gold);
        EXPECT_FLOAT_EQ(Fps_skill::s3_rate_gold, d.shown);
    }
}

TEST(FpsSkill, MeatBonusOnARunStartingOnTheSecondBoundKeepsNone) {
    SkillRig k(3);
    k.gm->numb_wave = 7;
    k.begin();
    k.frames(2);
    EXPECT_FLOAT_EQ(Fps_skill::s3_gold, 0);
}

TEST(FpsSkill, ToughnessRaisesHealthAndGrenadesOnceOnTheFirstFrame) {
    SkillRig k(4);
    k.begin();
    EXPECT_TRUE(k.fs->s4_is_ac);
    EXPECT_FLOAT_EQ(k.r.p->max_hp, 150);
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 150);
    EXPECT_EQ(k.r.p->quantity_genade, 4);
    EXPECT_EQ(k.r.p->max_quantity_genade, 5);
    k.frames(10);
    EXPECT_FLOAT_EQ(k.r.p->max_hp, 150);
    EXPECT_EQ(k.r.p->max_quantity_genade, 5);
}

TEST(FpsSkill, ToughnessLetsAGrenadeBoxFillUpToTheRaisedMaximum) {
    for (int skill : {4, 0}) {
        SCOPED_TRACE(skill);
        SkillRig k(skill);
        k.begin();
        k.r.p->quantity_genade = 3;  // the belt's own maximum
        SceneObject& box = k.r.s->create("box_genade");
        box.add<box_genade>().quantity = 5;
        k.r.s->flush_creations();
        Contact c;
        c.other = k.r.body;
        box.get<box_genade>()->on_trigger_stay(c);
        k.frame();  // the player's frame brings the count down to the maximum
        EXPECT_EQ(k.r.p->quantity_genade, skill == 4 ? 5 : 3);
    }
}

TEST(FpsSkill, KnifeFuryStrikesFasterAndHitsHarderTheMoreHealthIsMissing) {
    SkillRig k(5);
    k.begin();
    knife& kn = k.give_knife(30, 0.6f);
    k.r.p->curr_hp = 60;
    k.frame();
    EXPECT_TRUE(k.fs->s5_is_ac);
    EXPECT_FLOAT_EQ(k.fs->s5_knife_dmg, 30);
    EXPECT_FLOAT_EQ(kn.second_fire, 0.3f);
    EXPECT_EQ(kn.dmg, 70);
    k.r.p->curr_hp = 59.5f;  // 40.5 missing: truncated
    k.frame();
    EXPECT_EQ(kn.dmg, 70);
    k.r.p->curr_hp = 100;
    k.frames(3);
    EXPECT_EQ(kn.dmg, 30);
    EXPECT_FLOAT_EQ(kn.second_fire, 0.3f);  // sped up once only
}

TEST(FpsSkill, KnifeFuryLeavesTheKnifeAloneWhileAGunIsHeld) {
    SkillRig k(5);
    k.begin();
    knife& kn = k.give_knife(30, 0.6f);
    k.r.give_gun();
    k.r.p->curr_hp = 20;
    k.frames(5);
    EXPECT_FALSE(k.fs->s5_is_ac);
    EXPECT_EQ(kn.dmg, 30);
    EXPECT_FLOAT_EQ(kn.second_fire, 0.6f);
}

struct BulletTimeCase {
    const char* what;
    bool melee;
    int ammo;
    bool aim;
    float scale;
};

TEST(FpsSkill, BulletTimeWhileAimingWithANearlyEmptyMagazine) {
    const std::vector<BulletTimeCase> cases = {
        {"10 of 30, aiming", false, 10, true, 0.5f},   {"1 of 30, aiming", false, 1, true, 0.5f},
        {"11 of 30, aiming", false, 11, true, 1},      {"empty, aiming", false, 0, true, 1},
        {"10 of 30, not aiming", false, 10, false, 1}, {"knife", true, 10, true, 1},
    };
    for (const BulletTimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SkillRig k(6);
        k.begin();
        k.r.touch_ground();
        if (c.melee) {
            k.give_knife(30, 0.5f);
        } else {
            gun_pistol& g = k.r.give_gun();
            g.curr_ammo = c.ammo;
        }
        mobile_control::is_mobile_aim = c.aim;
        k.frame();
        EXPECT_FLOAT_EQ(k.r.engine.clock.time_scale(), c.scale);
    }
}

TEST(FpsSkill, BulletTimeEndsWithTheRun) {
    SkillRig k(6);
    k.begin();
    k.r.touch_ground();
    k.r.give_gun().curr_ammo = 5;
    mobile_control::is_mobile_aim = true;
    k.frame();
    ASSERT_FLOAT_EQ(k.r.engine.clock.time_scale(), 0.5f);
    k.r.s->destroy(&k.fs->object());
    EXPECT_FLOAT_EQ(k.r.engine.clock.time_scale(), 1);
}

TEST(FpsSkill, DeathBombGoesOffOnceAtTheBodyAndIsClearedAway) {
    SkillRig k(7);
    k.begin();
    k.r.body->set_position({3, 0, -2});
    k.frames(4);
    EXPECT_EQ(k.bombs(), 0);  // alive: nothing
    k.r.p->curr_hp = 0;
    k.frame();
    ASSERT_TRUE(k.r.p->isdie);
    ASSERT_EQ(k.bombs(), 1);
    SceneObject* bomb = k.r.s->find("bomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(distance(bomb->position(), Vec3{3, 0, -2}), 0, 1e-4);
    EXPECT_NEAR(bomb->euler_angles().x, 270, 1e-3);
    k.frames(31);  // still dead for many frames: one bomb only
    EXPECT_EQ(k.bombs(), 1);
    k.frame();  // 4 s after it went off
    EXPECT_EQ(k.bombs(), 0);
    EXPECT_TRUE(k.fs->s7_is_ac);
}

}  // namespace
}  // namespace zd::test
