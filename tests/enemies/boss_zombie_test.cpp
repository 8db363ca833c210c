// The boss zombies through real frames: creation by the day's strength, the rage of each kind
// (the piggy's one blast, the gorilla's leaps and blasts, the foxy's lasting frenzy), the blasts
// they leave behind, death and its rewards, and the damage tally.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/boss.h"
#include "enemies/sound_boss_zombie.h"
#include "run/run_fixture.h"
#include "weapons/explosion_gorilla.h"
#include "weapons/explosion_piggy.h"

namespace zd::test {
namespace {

// The numbers of one boss. Roars, heading changes and wandering are pushed out of reach, and it
// stands still unless a test gives it a speed, so that a test sees only what it switches on.
struct BossKind {
    // Chooses the rage: 1 for the piggy, 2 for the gorilla, 3 for the foxy. Other numbers have
    // none.
    int numb_boss = 0;
    // The health on day 0; creation adds 100 for each point of wave_power.
    float enemy_hp_max = 200;
    int meat = 40;
    float dmg = 10;
    float sp = 0;
    // How near the player must be for the boss to chase it; 0 switches the chase off.
    float distance_run = 10;
    float dis_atk = 1.5f;
    // Seconds for one bite. At 1000 no bite lands within a test.
    float time_atk = 1000;
    float height_offset_hp = 3;
    // Seconds from the start of a rage to its effect, which is the blast or the foxy's speed-up.
    float max_time_special_atk = 1;
    // time_skill is drawn between these two at creation and again at each leap; equal ends make
    // the draw exact.
    float min_time_skill = 1000, max_time_skill = 1000;
    float rage_rate_speed = 2;
    float mass = 150;
    int blast_dmg = 0;  // the blast's damage; 0 keeps it from wounding the boss that made it
};

// Number 2 gives the gorilla's blast and any other the piggy's. The numbers are captured by value
// because the builder runs long after this function has returned.
ObjectTemplate blast_template(int numb_boss, int dmg) {
    return ObjectTemplate(numb_boss == 2 ? "blast_gorilla" : "blast_piggy",
                          [numb_boss, dmg](SceneObject& root) {
                              root.tag = "explosion";
                              // A size of 4 takes in the player 3 m away and the boss 2.5 m away
                              // in the blast test, and leaves out the boss at 15 m.
                              Collider::add_sphere(root, 4).set_trigger(true);
                              auto& au = root.add<AudioSource>();
                              if (numb_boss == 2) {
                                  auto& e = root.add<explosion_gorilla>();
                                  e.dmg = dmg;
                                  e.au = &au;
                                  e.explore = {AudioClip{"explosion_gorilla"}};
                                  e.time_life = 1;
                              } else {
                                  auto& e = root.add<explosion_piggy>();
                                  e.dmg = dmg;
                                  e.au = &au;
                                  e.explore = {AudioClip{"explosion_piggy"}};
                                  e.time_life = 1;
                              }
                          });
}

// A boss figure: capsule body with frozen rotation, animator, skinned body, floating bar, voice.
ObjectTemplate boss_template(const BossKind& kind) {
    // The lambda holds its own copy of the numbers, so a test's BossKind need not outlive the
    // template. The skin and bar objects are made before the boss component, which is then handed
    // pointers to them.
    return ObjectTemplate("boss", [kind](SceneObject& root) {
        Scene& s = root.scene();
        root.tag = "enemy";
        Collider::add_capsule(root, 0.5f, 1.8f);
        auto& body = root.add<RigidBody>();
        body.set_mass(kind.mass);
        body.set_freeze_rotation(true);
        root.add<AnimationController>().rig = "boss";
        root.add<AudioSource>();
        SceneObject& skin = s.create("body", &root);
        skin.add<SkinnedMesh>().mesh = "piggy";
        SceneObject& bar = s.create("hp_bar", &root);
        bar.add<UiRect>().world_space = true;
        // The bar starts hidden, so a test that finds it shown knows the boss switched it on.
        bar.set_active(false);
        // The trail is made before the fill, and neither is given an order, so the fill is drawn
        // over it.
        SceneObject& trail = s.create("trail", &bar);
        trail.add<UiRect>();
        auto& trail_img = trail.add<UiImage>();
        SceneObject& fill = s.create("fill", &bar);
        fill.add<UiRect>();
        auto& fill_img = fill.add<UiImage>();

        auto& b = root.add<boss>();
        b.numb_boss = kind.numb_boss;
        // An odd value unlike any health in these tests. The death test looks for it in the log to
        // show that a boss writes no health line at a hit.
        b.hp = 777;
        b.enemy_hp_max = kind.enemy_hp_max;
        b.meat = kind.meat;
        b.dmg = kind.dmg;
        b.sp = kind.sp;
        b.sp_walking = 0;
        b.distance_run = kind.distance_run;
        b.dis_atk = kind.dis_atk;
        b.time_atk = kind.time_atk;
        b.min_scream = b.max_scream = 1000;
        b.min_time_turing = b.max_time_turing = 1000;
        b.min_time_walking = b.max_time_walking = 2;
        b.missing_hp_time = kind.enemy_hp_max;
        b.speed_missing_hp_bar = 50;
        b.height_offset_hp = kind.height_offset_hp;
        b.max_time_special_atk = kind.max_time_special_atk;
        b.min_time_skill = kind.min_time_skill;
        b.max_time_skill = kind.max_time_skill;
        b.rage_rate_speed = kind.rage_rate_speed;
        // The foxy and the kinds without a rage get a blast as well, so a count of 0 in their
        // tests does not come from a missing template.
        b.bomb = blast_template(kind.numb_boss, kind.blast_dmg);
        b.mate = {Material{"piggy_pink", {0.7f, 0.5f, 0.5f, 1}},
                  Material{"piggy_mud", {0.4f, 0.3f, 0.2f, 1}}};
        b.skin = &skin;
        b.hp_object = &bar;
        b.img_hpbar = &fill_img;
        b.image_missing_hp_bar = &trail_img;
        auto& voice = root.add<sound_boss_zombie>();
        // One clip in each list leaves nothing to chance, so the plays can be counted by name.
        voice.sound_zombie = {AudioClip{"roar_piggy_1"}};
        voice.sound_zombie_die = {AudioClip{"death_piggy_1"}};
        voice.sound_piggy_rage = {AudioClip{"rage_piggy"}};
        voice.sound_gorilla_rage = {AudioClip{"rage_gorilla"}};
        voice.sound_foxy_rage = {AudioClip{"rage_foxy"}};
    });
}

// A run whose director spawns nothing and never ends its first rest: the bosses a test places by
// hand are the only enemies and the day stays put.
RunWorld quiet_run() {
    return RunWorld(quiet_run_options());
}

// The scene owns the boss, and the reference goes stale once its corpse is removed. Creation runs
// with the next frame or with 'begin', so a test can still act on the boss before that. A height
// of 0.9 is half of the 1.8 m capsule, which puts its foot at height 0.
boss& add_boss(RunWorld& w, Vec3 at, const BossKind& kind) {
    return *w.s->instantiate(boss_template(kind), at)->get<boss>();
}

// Counts the blasts alive at this moment. How many went off in all is read from the plays of their
// clips.
int blasts(const RunWorld& w) {
    return int(w.s->find_behaviours<explosion_piggy>().size() +
               w.s->find_behaviours<explosion_gorilla>().size());
}

// Frames of 1/8 s add up without rounding, so rage delays land on an exact frame.
constexpr float kDt = 0.125f;

TEST(BossTest, CreationScalesByTheDaysStrength) {
    struct Case {
        int wave_power;
        int meat;
    };
    // The meat grows by a tenth of its base for each point of strength: 40 + 4 * 3 = 52 on day 3.
    const Case cases[] = {{0, 40}, {1, 44}, {3, 52}, {10, 80}};
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        w.begin();  // the director's creation starts the run at day 0
        gamemanager::wave_power = c.wave_power;
        BossKind kind;
        kind.sp = 100;
        kind.distance_run = 0;
        kind.min_time_skill = 4;
        kind.max_time_skill = 6;
        boss& b = add_boss(w, {30, 0.9f, 0}, kind);
        // Creation runs in this frame and reads wave_power, so the day must be set by now.
        w.frame();
        EXPECT_EQ(b.meat, c.meat) << "day " << c.wave_power;
        EXPECT_FLOAT_EQ(b.enemy_hp_max, 200.0f + 100 * c.wave_power);
        EXPECT_FLOAT_EQ(b.enemy_hp_curr, b.enemy_hp_max);
        EXPECT_FLOAT_EQ(b.dmg, 10.0f + c.wave_power);
        EXPECT_FLOAT_EQ(b.sp, 100.0f + c.wave_power);
        EXPECT_GE(b.time_skill, 4.0f);
        EXPECT_LE(b.time_skill, 6.0f);
        // Creation logs the skill time it drew, once.
        EXPECT_EQ(w.engine.log.count(label(b.time_skill)), 1);
    }
}

// A hit in the physics step before its first frame counts against the health it was born with.
TEST(BossTest, HitBeforeTheFirstFrameCountsAgainstItsHealth) {
    RunWorld w = quiet_run();
    w.begin();
    gamemanager::wave_power = 1;
    BossKind kind;
    kind.distance_run = 0;
    // The tally is static and may carry damage from before, so the test compares the difference.
    const int dmg_before = endgame::dmg;
    boss& b = add_boss(w, {30, 0.9f, 0}, kind);
    // The health is still unscaled here. Creation raises the maximum to 200 + 100 = 300 and must
    // keep the 50 already lost, which leaves 250; filling the health up would give 300.
    b.takedmg(50);
    w.frame();
    EXPECT_FLOAT_EQ(b.enemy_hp_max, 300);
    EXPECT_FLOAT_EQ(b.enemy_hp_curr, 250);
    EXPECT_EQ(endgame::dmg - dmg_before, 50);
    // wave_power outlives this world, so it is put back for the tests that follow.
    gamemanager::wave_power = 0;
}

TEST(BossTest, CreationFindsThePlayerRaisesItsBarAndSetsNoRunVariant) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.height_offset_hp = 3.5f;
    boss& b = add_boss(w, {30, 0.9f, 4}, kind);
    w.begin();
    EXPECT_EQ(b.Target, w.player_obj);
    EXPECT_EQ(b.rb, b.object().get<RigidBody>());
    EXPECT_EQ(b.col, b.object().get<Collider>());
    EXPECT_EQ(b.ani, b.object().get<AnimationController>());
    const Material m = b.skin->get<SkinnedMesh>()->material;
    EXPECT_TRUE(m == b.mate[0] || m == b.mate[1]);
    // The boss stands at 0.9 and its bar 3.5 above that, which makes 4.4.
    EXPECT_NEAR(b.hp_object->position().y, 4.4f, 0.05f);
    // The parameter must not have been written at all, so its absence is checked and not a value
    // of 0.
    EXPECT_EQ(b.ani->ints().count("run_numb"), 0u);
    EXPECT_GE(b.time_walking, 0);
}

TEST(BossTest, RunFramesWriteTheirLineByKind) {
    struct Case {
        int numb_boss;
        const char* line;
        const char* other;
    };
    const Case cases[] = {
        {1, "walk2", "walk"}, {3, "walk2", "walk"}, {0, "walk2", "walk"}, {2, "walk", "walk2"}};
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        BossKind kind;
        kind.numb_boss = c.numb_boss;
        kind.sp = 100;
        boss& b = add_boss(w, {8, 0.9f, 0}, kind);
        // The first frame only decides to run, and 'begin' uses it up, so the ten frames that
        // follow write ten lines.
        w.begin();
        w.frames(10);
        EXPECT_TRUE(b.isrun) << c.numb_boss;
        EXPECT_EQ(w.engine.log.count(c.line), 10) << c.numb_boss;
        // "walk" is the start of "walk2", so a count of 0 here relies on the log comparing whole
        // lines.
        EXPECT_EQ(w.engine.log.count(c.other), 0) << c.numb_boss;
        EXPECT_LT(b.object().position().x, 7.8f) << c.numb_boss;  // runs at the player
    }
}

TEST(BossTest, PiggyEnragesAtHalfHealthAndNotAbove) {
    struct Case {
        int hit;
        bool enrages;
    };
    // The limit itself counts: 200 - 100 leaves exactly half and enrages, while 200 - 99 = 101
    // does not.
    const Case cases[] = {{100, true}, {99, false}, {150, true}};  // of 200
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        BossKind kind;
        kind.numb_boss = 1;
        kind.time_atk = 5;
        boss& b = add_boss(w, {20, 0.9f, 0}, kind);
        w.begin();
        // A rage starts the bite over, so this count falls to 0 for an enraged boss and stays at
        // 0.7 for the other.
        b.curr_time_atk = 0.7f;  // a bite half counted
        b.takedmg(c.hit);
        w.frame();
        EXPECT_EQ(b.is_special_atk, c.enrages) << c.hit;
        EXPECT_EQ(b.ani->fired("is_rage"), c.enrages ? 1 : 0) << c.hit;
        EXPECT_EQ(w.plays("rage_piggy"), c.enrages ? 1 : 0) << c.hit;
        EXPECT_EQ(b.curr_time_atk, c.enrages ? 0.0f : 0.7f) << c.hit;
    }
}

TEST(BossTest, PiggyBlowsUpOnceAfterItsDelayThenRagesOnceMore) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.numb_boss = 1;
    kind.max_time_special_atk = 1;
    boss& b = add_boss(w, {20, 0.9f, 3}, kind);
    w.begin();
    b.takedmg(100);
    // The frame in which the rage starts counts towards the delay: seven frames make 0.875 s, and
    // the eighth reaches 1 s.
    w.frames(7, kDt);  // 0.875 s of rage
    EXPECT_EQ(blasts(w), 0);
    w.frame(kDt);  // 1 s: the blast
    ASSERT_EQ(blasts(w), 1);
    EXPECT_EQ(b.count_bomb, 1);
    EXPECT_FALSE(b.is_special_atk);
    SceneObject& blast = w.s->find_behaviours<explosion_piggy>()[0]->object();
    EXPECT_NEAR(distance(blast.position(), b.object().position()), 0, 1e-3f);
    EXPECT_NEAR(blast.euler_angles().x, 270, 1e-3f);  // pitched -90 about x
    EXPECT_EQ(b.ani->fired("is_rage"), 1);

    w.frame(kDt);  // still at half health: the rage starts over, with no blast to come
    EXPECT_EQ(b.ani->fired("is_rage"), 2);
    EXPECT_EQ(w.plays("rage_piggy"), 2);
    EXPECT_TRUE(b.is_special_atk);
    // 3.75 s is well past the 1 s delay. With its one blast spent, the second rage does not end,
    // and that keeps a third from starting.
    w.frames(30, kDt);
    EXPECT_EQ(w.plays("explosion_piggy"), 1);
    EXPECT_EQ(b.ani->fired("is_rage"), 2);
    EXPECT_TRUE(b.is_special_atk);
}

TEST(BossTest, PiggyKilledInOneShotCountsAtOnceAndBlowsUpAsACorpseIfInTime) {
    struct Case {
        float delay;
        bool blows_up;  // the corpse lies 7 s
    };
    // The delay runs on in the corpse: 6.5 s ends before the body is removed at 7 s, and 8 s does
    // not.
    const Case cases[] = {{2, true}, {6.5f, true}, {8, false}};
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        BossKind kind;
        kind.numb_boss = 1;
        kind.max_time_special_atk = c.delay;
        boss& b = add_boss(w, {20, 0.9f, 0}, kind);
        w.begin();
        // A hand-set count of one lets the drop to 0 show that the kill was counted.
        w.gm->curr_quantity_boss = 1;
        // The hit passes half health and death together, so the rage and the death both fall in
        // the next frame.
        b.takedmg(205);  // full health to -5
        w.frame(kDt);
        EXPECT_TRUE(b.isdie) << c.delay;
        EXPECT_EQ(endgame::kill_boss, 1) << c.delay;
        EXPECT_EQ(w.gm->curr_quantity_boss, 0) << c.delay;
        EXPECT_EQ(b.ani->fired("is_rage"), 1) << c.delay;
        // 10 s outlasts the longest delay. The corpse is freed on the way, so after this the test
        // reads the world and the tallies but not b.
        w.frames(80, kDt);  // 10 s
        EXPECT_EQ(w.plays("explosion_piggy"), c.blows_up ? 1 : 0) << c.delay;
        EXPECT_EQ(endgame::kill_boss, 1) << c.delay;
    }
}

TEST(BossTest, PiggyBlastHurtsThePlayerAndDoublesOnBossesAround) {
    RunWorld w = quiet_run();
    auto& player_body = w.player_obj->add<RigidBody>();  // blast volumes pair only with bodies
    // A kinematic body is not moved by forces, so the player stays 3 m from the piggy.
    player_body.set_kinematic(true);
    BossKind piggy;
    piggy.numb_boss = 1;
    piggy.enemy_hp_max = 1000;
    piggy.max_time_special_atk = 0.5f;
    piggy.blast_dmg = 15;
    // Without a chase the bosses keep the distances they were placed at.
    piggy.distance_run = 0;
    BossKind other;
    other.enemy_hp_max = 1000;
    other.distance_run = 0;
    boss& p = add_boss(w, {3, 0.9f, 0}, piggy);
    boss& near = add_boss(w, {3, 0.9f, 2.5f}, other);
    boss& far = add_boss(w, {3, 0.9f, 15}, other);
    w.begin();
    p.takedmg(500);
    // 1.5 s leaves a full second after the blast at 0.5 s for its volume to find the bodies.
    w.frames(12, kDt);
    EXPECT_EQ(w.plays("explosion_piggy"), 1);
    // The blast's 15 is taken once from the player, 100 - 15 = 85, and twice from a boss, 1000 -
    // 30 = 970.
    EXPECT_FLOAT_EQ(w.player->curr_hp, 85);
    EXPECT_FLOAT_EQ(near.enemy_hp_curr, 970);
    EXPECT_FLOAT_EQ(far.enemy_hp_curr, 1000);
    EXPECT_FLOAT_EQ(p.enemy_hp_curr, 470);  // its own blast catches it too
    // The hit of 500 and 30 for each of the two bosses caught. The player's loss is not part of
    // this tally.
    EXPECT_EQ(endgame::dmg, 500 + 30 + 30);
}

TEST(BossTest, GorillaThatNeverChasesNeverLeaps) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.numb_boss = 2;
    kind.min_time_skill = kind.max_time_skill = 1;
    boss& b = add_boss(w, {30, 0.9f, 0}, kind);
    w.begin();
    // 5 s is five times the skill time, yet the timer stands still: at 30 m the player is beyond
    // the 10 m chase distance.
    w.frames(40, kDt);
    EXPECT_FLOAT_EQ(b.time_skill, 1);
    EXPECT_EQ(b.ani->fired("is_rage"), 0);
    EXPECT_EQ(blasts(w), 0);
    EXPECT_FALSE(b.isrun);
}

TEST(BossTest, ChasingGorillaLeapsOnItsTimerAndBlowsUpAfterTheDelay) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.numb_boss = 2;
    kind.sp = 40;
    kind.mass = 4;  // light enough for the leap's one push of 800 to lift it
    kind.min_time_skill = kind.max_time_skill = 1;
    kind.max_time_special_atk = 0.5f;
    boss& b = add_boss(w, {9, 0.9f, 0}, kind);
    // The timer already runs in the frame that decides, so eight steps of 0.125 take it from 1 to
    // 0 while "walk" is written seven times. The leap is checked before the timer is lowered, so a
    // timer that reaches 0 here sets it off in the next frame.
    w.frames(8, kDt);  // 1 s of chase; the first frame only decides to run
    EXPECT_FLOAT_EQ(b.time_skill, 0);
    EXPECT_EQ(b.ani->fired("is_rage"), 0);
    EXPECT_EQ(w.engine.log.count("walk"), 7);

    w.frame(kDt);  // the leap
    EXPECT_EQ(b.ani->fired("is_rage"), 1);
    EXPECT_EQ(w.plays("rage_gorilla"), 1);
    EXPECT_TRUE(b.is_special_atk);
    EXPECT_TRUE(b.is_use_skill);
    EXPECT_TRUE(b.isrun);                    // the decision step raised it again in the same frame
    EXPECT_FLOAT_EQ(b.time_skill, 1 - kDt);  // redrawn, then one chase frame
    EXPECT_EQ(w.engine.log.count("1"), 2);   // at creation and at the leap
    // Takes away what is left of the chase's speed and keeps the upward push, so any sideways
    // speed in the loop below would have to come from a new run step.
    b.rb->set_velocity({0, b.rb->velocity().y, 0});
    const float ground_y = b.object().position().y;
    float top = ground_y;
    for (int i = 0; i < 2; ++i) {  // up to the blast: no run velocity, and no "walk"
        w.frame(kDt);
        top = std::max(top, b.object().position().y);
        const Vec3 v = b.rb->velocity();
        EXPECT_LT(std::hypot(v.x, v.z), 0.05f) << i;
        EXPECT_EQ(blasts(w), 0) << i;
    }
    EXPECT_GT(top, ground_y + 0.3f);
    // Still 7: neither the leap's own frame nor the two after it took a run step.
    EXPECT_EQ(w.engine.log.count("walk"), 7);

    // The leap's own frame counts, so this is the fourth step of 0.125 s.
    w.frame(kDt);  // 0.5 s after the leap: the blast, and it runs again
    ASSERT_EQ(blasts(w), 1);
    EXPECT_EQ(w.engine.log.count("walk"), 8);
    EXPECT_FALSE(b.is_special_atk);
    EXPECT_FALSE(b.is_use_skill);
    EXPECT_FLOAT_EQ(b.curr_time_special_atk, 0);
    SceneObject& blast = w.s->find_behaviours<explosion_gorilla>()[0]->object();
    EXPECT_NEAR(blast.euler_angles().x, 270, 1e-3f);

    // The skill timer kept falling during the leap. It stood at 0.875 s after the leap's frame,
    // and the two frames before the blast, the blast's frame and these four are the seven steps
    // that bring it to 0.
    w.frames(4, kDt);
    EXPECT_EQ(b.ani->fired("is_rage"), 1);
    w.frame(kDt);  // the second leap, 1 s of chase after the first
    EXPECT_EQ(b.ani->fired("is_rage"), 2);
    EXPECT_EQ(w.plays("rage_gorilla"), 2);
    // The second blast comes three frames after the second leap, so four frames take it in.
    w.frames(4, kDt);
    EXPECT_EQ(w.plays("explosion_gorilla"), 2);
}

TEST(BossTest, FoxyEnragesOnceItHasLostFivePercent) {
    struct Case {
        float health;  // of 100
        bool enrages;
    };
    // The limit is 95 of 100 and counts as reached; 95.5 is still above it.
    const Case cases[] = {{95, true}, {95.5f, false}, {99, false}, {40, true}};
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        BossKind kind;
        kind.numb_boss = 3;
        kind.enemy_hp_max = 100;
        boss& b = add_boss(w, {20, 0.9f, 0}, kind);
        w.begin();
        // Set directly because a hit takes whole numbers and could not leave 95.5.
        b.enemy_hp_curr = c.health;
        w.frame();
        EXPECT_EQ(b.is_special_atk, c.enrages) << c.health;
        EXPECT_EQ(b.ani->fired("is_rage"), c.enrages ? 1 : 0) << c.health;
        EXPECT_EQ(w.plays("rage_foxy"), c.enrages ? 1 : 0) << c.health;
    }
}

TEST(BossTest, FoxyRageSpeedsItUpOnceForGood) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.numb_boss = 3;
    kind.enemy_hp_max = 100;
    kind.sp = 100;
    kind.time_atk = 2;
    kind.rage_rate_speed = 1.5f;
    kind.max_time_special_atk = 0.5f;
    boss& b = add_boss(w, {30, 0.9f, 0}, kind);
    w.begin();
    b.takedmg(10);
    // Three frames make 0.375 s of the 0.5 s delay, so the speed must not have changed yet.
    w.frames(3, kDt);
    EXPECT_FLOAT_EQ(b.sp, 100);
    w.frame(kDt);
    // The speed is multiplied by the rate, 100 * 1.5 = 150, while the bite interval is halved
    // whatever the rate is, from 2 to 1.
    EXPECT_FLOAT_EQ(b.sp, 150);
    EXPECT_FLOAT_EQ(b.time_atk, 1);
    // The foxy makes no blast but uses the same counter to mark its rage as spent.
    EXPECT_EQ(b.count_bomb, 1);
    EXPECT_FALSE(b.is_special_atk);
    // At 60 of 100 the health is far below the limit again. A second rage would show as a speed of
    // 225.
    b.takedmg(30);
    w.frames(20, kDt);
    EXPECT_FLOAT_EQ(b.sp, 150);
    EXPECT_FLOAT_EQ(b.time_atk, 1);
    EXPECT_EQ(b.ani->fired("is_rage"), 1);
    EXPECT_EQ(blasts(w), 0);
}

TEST(BossTest, FoxyBitesTwiceAsOftenAndTheBiteUnderWayKeepsItsCount) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.numb_boss = 3;
    kind.enemy_hp_max = 100;
    kind.dmg = 7;
    kind.time_atk = 2;
    kind.max_time_special_atk = 0.5f;
    boss& b = add_boss(w, {1.2f, 0.9f, 0}, kind);
    w.frames(8, kDt);  // 1 s of a 2 s bite counted
    EXPECT_FLOAT_EQ(b.curr_time_atk, 1);
    b.takedmg(10);
    // The first of these frames sets the bite count back to 0 and starts the rage, so both clocks
    // reach 0.5 s together. Halving the interval leaves the count alone, and the bite lands after
    // 0.5 s more instead of 1.5 s.
    w.frames(4, kDt);  // the rage starts the bite over; 0.5 s later the interval halves
    EXPECT_FLOAT_EQ(b.time_atk, 1);
    EXPECT_FLOAT_EQ(b.curr_time_atk, 0.5f);
    w.frames(3, kDt);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 100);
    w.frame(kDt);  // 1 s after the rage began
    EXPECT_FLOAT_EQ(w.player->curr_hp, 93);
    // At the new interval of 1 s a bite takes eight frames, so seven must not yet wound the
    // player.
    w.frames(7, kDt);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 93);
    w.frame(kDt);
    EXPECT_FLOAT_EQ(w.player->curr_hp, 86);
    EXPECT_EQ(w.engine.log.count("go"), 0);  // a boss's bite writes no line
}

TEST(BossTest, OtherKindsHaveNoRage) {
    for (int kind_number : {0, 4, -1}) {
        RunWorld w = quiet_run();
        BossKind kind;
        kind.numb_boss = kind_number;
        // Both waits last two frames here, so a rage or leap would show many times over in the 2.5
        // s below. At 8 m the player is also near enough for a chase, which a gorilla's leap
        // needs.
        kind.max_time_special_atk = 0.25f;
        kind.min_time_skill = kind.max_time_skill = 0.25f;
        boss& b = add_boss(w, {8, 0.9f, 0}, kind);
        w.begin();
        // 10 of 200 is below the limits of the piggy and the foxy, but the boss is still alive.
        b.takedmg(190);
        w.frames(20, kDt);
        EXPECT_EQ(b.ani->fired("is_rage"), 0) << kind_number;
        EXPECT_FALSE(b.is_special_atk) << kind_number;
        EXPECT_EQ(blasts(w), 0) << kind_number;
        EXPECT_FLOAT_EQ(b.sp, 0) << kind_number;
    }
}

TEST(BossTest, DeathGivesBossRewardsOnceAndTheCorpseStillCountsDamage) {
    struct Case {
        std::vector<int> hits;
    };
    // The health is held at 0 after the first case's overkill, and the second shows that reaching
    // 0 exactly is death.
    const Case cases[] = {{{150, 60}}, {{200}}};  // 200 to -10 in one frame; exactly 0
    for (const Case& c : cases) {
        RunWorld w = quiet_run();
        BossKind kind;
        boss& b = add_boss(w, {20, 0.9f, 0}, kind);
        w.begin();
        // Two different counts show which one a boss's death lowers: its own goes from 3 to 2, and
        // the other stays at 5.
        w.gm->curr_quantity_boss = 3;
        w.gm->curr_quantity = 5;
        int total = 0;
        for (int h : c.hits) {
            b.takedmg(h);
            total += h;
        }
        EXPECT_EQ(endgame::dmg, total);  // counted at the hit
        w.frame();
        EXPECT_TRUE(b.isdie);
        EXPECT_FLOAT_EQ(b.enemy_hp_curr, 0);
        EXPECT_EQ(w.gm->curr_quantity_boss, 2);
        EXPECT_EQ(w.gm->curr_quantity, 5);
        EXPECT_EQ(endgame::kill_boss, 1);
        EXPECT_EQ(endgame::kill, 0);
        EXPECT_EQ(endgame::meat, 40);
        EXPECT_EQ(gamemanager::socre_killed, 1);
        EXPECT_FLOAT_EQ(w.gm->max_score, 40);
        EXPECT_FLOAT_EQ(w.player->curr_hurry, 140);
        EXPECT_EQ(w.plays("death_piggy_1"), 1);
        EXPECT_TRUE(b.ani->get_bool("isdie"));
        EXPECT_FALSE(b.hp_object->active_self());
        EXPECT_EQ(w.engine.log.count("777"), 0);  // no health line per hit

        // A hit on the corpse still adds to the damage tally, but must not pay the rewards or play
        // the death clip again.
        b.takedmg(5);
        w.frames(10);
        EXPECT_EQ(endgame::dmg, total + 5);
        EXPECT_EQ(endgame::kill_boss, 1);
        EXPECT_EQ(w.gm->curr_quantity_boss, 2);
        EXPECT_FLOAT_EQ(w.gm->max_score, 40);
        EXPECT_EQ(w.plays("death_piggy_1"), 1);
        // As a trigger the corpse no longer blocks bodies, and its capsule shrinks to almost
        // nothing.
        EXPECT_TRUE(b.col->is_trigger());
        EXPECT_FLOAT_EQ(b.col->height(), 0.01f);
        EXPECT_EQ(b.col->center(), (Vec3{0.1f, 0.1f, 0.1f}));
        EXPECT_FLOAT_EQ(b.sp, 0);
        EXPECT_FALSE(b.ani->get_bool("isrun"));
    }
}

TEST(BossTest, CorpseIsRemovedSevenSecondsAfterDeath) {
    RunWorld w = quiet_run();
    boss& b = add_boss(w, {20, 0.9f, 0}, BossKind{});
    const Ref<SceneObject> body = &b.object();  // reads null once the corpse is freed
    w.begin();
    b.takedmg(1000);
    w.frame(kDt);  // the frame of death
    ASSERT_TRUE(b.isdie);
    // 55 steps of 0.125 s stop just short of 7 s after the frame of death; the two below go past
    // it to 7.125 s.
    w.frames(55, kDt);  // 6.875 s
    EXPECT_TRUE(exists(body));
    w.frames(2, kDt);
    EXPECT_FALSE(exists(body));
}

TEST(BossTest, WoundedBossShowsItsBarNearThePlayer) {
    RunWorld w = quiet_run();
    BossKind kind;
    kind.distance_run = 0;
    boss& near = add_boss(w, {6, 0.9f, 0}, kind);
    w.begin();
    w.frames(3);
    // Being near is not enough: an unhurt boss keeps its bar hidden.
    EXPECT_FALSE(near.hp_object->active_self());
    near.takedmg(50);
    w.frames(3);
    EXPECT_TRUE(near.hp_object->active_self());
    // 150 of 200 is 0.75, and the same share sets the green of the bar's colour below.
    EXPECT_FLOAT_EQ(near.img_hpbar->fill_amount, 0.75f);
    EXPECT_EQ(near.img_hpbar->color, (Color{1, 0.75f, 1, 1}));
    // The trail shrinks over time, so after three frames it only has to have left its full width.
    EXPECT_LT(near.image_missing_hp_bar->fill_amount, 1.0f);
}

}  // namespace
}  // namespace zd::test
