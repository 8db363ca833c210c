// Pooled bullets: reuse without new objects, growth when every bullet flies, the damage upgrade
// once per bullet object, piercing, the ground stop and what each tag of a contact does.
#include <gtest/gtest.h>

#include <ostream>

#include "audio/Music_ingame_manager.h"
#include "weapon_fixture.h"

namespace zd::test {
namespace {

// Runs guns and bare bullet pools through simulated frames of 0.02 s and reads the outcome from
// ammo counts, pool sizes, positions, health and sound cues. The gun tests hold down the static
// fire flag and let the gun draw on its pool; the fixtures built on BulletFlight take one bullet
// out with get_ammo and put it in front of the targets themselves. Either way the template and the
// stock size are set first, then flush_creations and at least one frame run before bullets are
// counted or taken. The damage fixture also fills the static music manager, which its tests clear
// when they end.
class BulletPool : public WeaponScene {};

TEST_F(BulletPool, ShotsReuseRestingBulletsWithoutNewObjects) {
    make_player();
    BulletSetup quick;
    quick.time_life = 0.05f;  // back to rest well before the next shot
    gun_pistol& g = make_gun(1, quick, 2);
    g.max_ammo = 100;
    scene.flush_creations();
    mobile_control::is_mobile_fire = true;
    // The object count below is the baseline, so it has to wait until the pool has made its two
    // bullets and the firing is under way.
    frames(10);
    size_t objects = scene.object_count();
    int fired_before = 100 - g.curr_ammo;
    frames(100);
    EXPECT_GT(100 - g.curr_ammo, fired_before + 10) << "the gun kept firing";
    EXPECT_EQ(scene.object_count(), objects);
    EXPECT_EQ(g.pool_gun->bullets().size(), 2u);
}

TEST_F(BulletPool, EveryBulletInFlightMakesThePoolGrowByOne) {
    make_player();
    BulletSetup slow;
    slow.time_life = 100;
    gun_pistol& g = make_gun(1, slow, 2);
    scene.flush_creations();
    frames(1);
    ASSERT_EQ(g.pool_gun->bullets().size(), 2u);
    mobile_control::is_mobile_fire = true;
    // The sizes checked are 2, 2, 3, 4 and 5: the first two shots use the stock made ahead, and
    // from the third on no bullet is at rest, because a life of 100 s keeps each one out.
    for (int shots = 1; shots <= 5; ++shots) {
        frames(6);  // one shot per 0.1 s interval
        EXPECT_EQ(30 - g.curr_ammo, shots);
        EXPECT_EQ(g.pool_gun->bullets().size(), static_cast<size_t>(std::max(2, shots)));
        EXPECT_EQ(count_active_bullets(), shots);
    }
}

// A gun's bullets are the scene's stock of its bullet template: another gun of the kind makes
// none of its own, and a gun swapped out leaves its bullets for the next of its kind.
TEST_F(BulletPool, GunsOfOneKindShootFromOneStockThatOutlivesThem) {
    make_player();
    BulletSetup quick;
    quick.time_life = 0.05f;
    gun_pistol& first = make_gun(1, quick, 2);
    scene.flush_creations();
    frames(1);
    ASSERT_EQ(first.pool_gun->bullets().size(), 2u);
    // Held through a Ref, because the test asks whether this bullet still exists after the first
    // gun has been destroyed.
    const Ref<SceneObject> made = first.pool_gun->bullets()[0];
    gun_pistol& second = make_gun(1, quick, 2);
    // The stock goes by the template, so the second gun gets the very template of the first, and
    // gets it before flush_creations lets its pool start.
    second.pool_gun->bullet = first.pool_gun->bullet;
    // Counted with the second gun made but its pool not yet filled: bullets of its own would show
    // up as extra objects.
    const size_t objects = scene.object_count();
    scene.flush_creations();
    frames(1);
    EXPECT_EQ(scene.object_count(), objects);
    EXPECT_EQ(second.pool_gun->bullets().size(), 2u);
    scene.destroy(&first.object());
    frames(1);
    ASSERT_TRUE(exists(made.get()));
    second.max_ammo = 100;
    mobile_control::is_mobile_fire = true;
    frames(60);
    EXPECT_LT(second.curr_ammo, 95) << "the second gun kept firing";
    EXPECT_EQ(second.pool_gun->bullets().size(), 2u);
    EXPECT_EQ(second.pool_gun->bullets()[0].get(), made.get());
}

struct UpgradeCase {
    float template_dmg;
    int upgrade;
    // The template's damage plus a bonus in percent whose fraction is dropped: 10.5 at 50 gives
    // 5.25, so 5 is added for 15.5, and 25 at 30 gives 7.5, so 7 is added for 32.
    float expected;
    // GoogleTest prints the parameter through this, so a failing row reads as "25_up30" and not as
    // raw bytes.
    friend void PrintTo(const UpgradeCase& c, std::ostream* os) {
        *os << c.template_dmg << "_up" << c.upgrade;
    }
};

class BulletUpgrade : public WeaponScene, public ::testing::WithParamInterface<UpgradeCase> {};

// A raise repeated on each flight would compound: 25 at 30 becomes 32 the first time and would
// become 41 the second. More than 20 shots from a stock of two make sure bullets have been reused
// before their damage is read.
TEST_P(BulletUpgrade, RaisesEachBulletObjectOnceWhateverItsFlights) {
    const UpgradeCase& c = GetParam();
    prefs().set_int("dmg_bullet", c.upgrade);
    make_player();
    BulletSetup b;
    b.dmg = c.template_dmg;
    b.time_life = 0.03f;
    gun_pistol& g = make_gun(1, b, 2);
    g.max_ammo = 1000;
    scene.flush_creations();
    mobile_control::is_mobile_fire = true;
    frames(200);  // every bullet of the pool flies many times
    EXPECT_GT(1000 - g.curr_ammo, 20);
    for (SceneObject* o : g.pool_gun->bullets())
        EXPECT_FLOAT_EQ(o->get<fps_bullet>()->dmg, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BulletUpgrade,
                         ::testing::Values(UpgradeCase{25, 30, 32}, UpgradeCase{25, 0, 25},
                                           UpgradeCase{10.5f, 50, 15.5f},
                                           UpgradeCase{40, 100, 80}));

// A bullet flying along +z through thin walls of one tag.
class BulletFlight : public WeaponScene {
  protected:
    // Sets the flight up by hand, as there is no gun to do it: the pool gets its size and template
    // before flush_creations, and get_ammo gives the bullet out already active. The tests make
    // their walls before calling this, so they stand there when the flight starts.
    fps_bullet& fire_one(int max_hit_time, float speed = 5) {
        BulletSetup b;
        b.max_hit_time = max_hit_time;
        b.time_life = 100;
        pool.ammo = 1;
        pool.bullet = bullet_template(b);
        scene.flush_creations();
        frames(1);
        SceneObject* o = pool.get_ammo();
        o->set_position({0, 1, 0});
        o->get<RigidBody>()->set_velocity({0, 0, speed});
        return *o->get<fps_bullet>();
    }
    pooling_gun_pistol& pool = scene.create("pool").add<pooling_gun_pistol>();
};

struct PierceCase {
    std::string wall_tag;
    int max_hit_time;
    bool rests_before_last_wall;  // stops after max_hit_time walls, before the fourth
    // The range of z in which the bullet must rest, half a metre either side of the wall that
    // stops it. It is not read when the bullet flies on, hence the zeros in those rows.
    float stops_between_lo, stops_between_hi;
    friend void PrintTo(const PierceCase& c, std::ostream* os) {
        *os << c.wall_tag << "_hits" << c.max_hit_time;
    }
};

class BulletPierce : public BulletFlight, public ::testing::WithParamInterface<PierceCase> {};

TEST_P(BulletPierce, UsesOneHitPerWallOrAllAtTheGround) {
    const PierceCase& c = GetParam();
    // The walls stand at z 2, 4, 6 and 8. With two hits the bullet rests near 4 and with three
    // near 6; with nine, the four walls use up four and it flies on.
    for (int i = 1; i <= 4; ++i)
        make_target("wall" + std::to_string(i), c.wall_tag, {0, 1, 2.0f * i});
    fps_bullet& b = fire_one(c.max_hit_time);
    frames(250);  // 10 m at 5 m/s
    SceneObject& o = b.object();
    EXPECT_EQ(o.active_self(), !c.rests_before_last_wall);
    if (c.rests_before_last_wall) {
        EXPECT_GT(o.position().z, c.stops_between_lo);
        EXPECT_LT(o.position().z, c.stops_between_hi);
        EXPECT_EQ(b.hit_time, c.max_hit_time) << "a resting bullet is ready for its next flight";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BulletPierce,
    ::testing::Values(PierceCase{"object", 1, true, 1.5f, 2.5f},
                      PierceCase{"object_atk", 3, true, 5.5f, 6.5f},
                      PierceCase{"Untagged", 2, true, 3.5f, 4.5f},
                      PierceCase{"ground", 5, true, 1.5f, 2.5f},  // the ground stops it at once
                      PierceCase{"Player", 1, false, 0, 0},       // other tags: it flies on
                      PierceCase{"object", 9, false, 0, 0}));

TEST_F(BulletFlight, ComesBackToRestAfterItsFlightTime) {
    BulletSetup b;
    b.time_life = 0.5f;
    pool.ammo = 1;
    pool.bullet = bullet_template(b);
    scene.flush_creations();
    frames(1);
    SceneObject* o = pool.get_ammo();
    // 24 frames are 0.48 s and the two after them make 0.52 s, so the checks fall on either side
    // of the 0.5 s life.
    frames(24);
    EXPECT_TRUE(o->active_self());
    frames(2);
    EXPECT_FALSE(o->active_self());
    EXPECT_EQ(pool.get_ammo(), o) << "the resting bullet is handed out again";
}

TEST_F(BulletFlight, ImpactEffectShowsAheadOnThePathForScenery) {
    make_target("wall", "object", {0, 1, 5});
    make_target("cop", "police", {0, 1, 5}, {1, 2, 0.2f}).set_position({3, 1, 5});
    BulletSetup b;
    b.time_life = 100;
    pool.ammo = 1;
    pool.bullet = bullet_template(b);
    int made = 0;
    pool.bullet = bullet_template(b);
    scene.flush_creations();
    frames(1);
    SceneObject* o = pool.get_ammo();
    fps_bullet& fb = *o->get<fps_bullet>();
    // Set on the bullet object after it is taken out, so that the recipe can count each effect in
    // the local variable.
    fb.partical_light = ObjectTemplate("spark", [&made](SceneObject& r) {
        r.tag = "spark";
        ++made;
    });
    // The bullet faces +z and is given no velocity, so the look ahead meets the same wall in each
    // of the three frames.
    o->set_position({0, 1, 0});
    o->set_rotation(Quat::euler({0, 0, 0}));
    frames(3);
    EXPECT_EQ(made, 3) << "one effect per frame while the path ahead meets the wall";
    auto sparks = scene.find_with_tag("spark");
    ASSERT_FALSE(sparks.empty());
    // The effect sits 0.1 short of the wall's centre at z 5, on the side the bullet comes from.
    EXPECT_NEAR(sparks.back()->position().z, 4.9f, 0.01f);
    // Police show no effect.
    o->set_position({3, 1, 0});
    frames(3);
    EXPECT_EQ(made, 3);
    frames(60);
    EXPECT_TRUE(scene.find_with_tag("spark").empty()) << "effects go after one second";
}

struct DamageCase {
    float dmg;
    int upgrade;
    int max_hit_time;
    int zombies_hit;  // of three in a row
    // Whole points, as the damage loses its fraction on the way: 32.9 costs a zombie 32.
    float lost_each;
    friend void PrintTo(const DamageCase& c, std::ostream* os) {
        *os << c.dmg << "_up" << c.upgrade << "_hits" << c.max_hit_time;
    }
};

class BulletDamage : public BulletFlight, public ::testing::WithParamInterface<DamageCase> {
  protected:
    void SetUp() override {
        BulletFlight::SetUp();
        SceneObject& o = scene.create("music");
        o.add<AudioSource>();
        cues = &o.add<Music_ingame_manager>();
        // Each kind of hit gets a clip name of its own, so that count_plays can tell which cue was
        // chosen.
        cues->bullet_hit = {AudioClip{"hit_flesh"}};
        cues->bullet_hit_ground = {AudioClip{"hit_dirt"}};
        cues->bullet_hit_ob = {AudioClip{"hit_object"}};
    }
    fps_bullet& fire(float dmg, int max_hit_time) {
        BulletSetup b;
        b.dmg = dmg;
        b.max_hit_time = max_hit_time;
        b.time_life = 100;
        pool.ammo = 1;
        pool.bullet = bullet_template(b);
        scene.flush_creations();
        frames(1);
        // The instance is static and outlives the scene that owns the manager. Each test that
        // fires sets it back to null at its end, or the next test would find a pointer to a
        // destroyed object.
        Music_ingame_manager::instance = cues;
        SceneObject* o = pool.get_ammo();
        o->set_position({0, 1, 0});
        o->get<RigidBody>()->set_velocity({0, 0, 5});
        return *o->get<fps_bullet>();
    }
    Music_ingame_manager* cues = nullptr;
};

// The damage is not shared out or worn down along the row: with 40 damage and two hits the first
// two zombies lose 40 each and the third nothing. With five hits all three are struck and two hits
// are left over.
TEST_P(BulletDamage, ZombiesInARowTakeTheWholeDamageUntilTheHitsRunOut) {
    const DamageCase& c = GetParam();
    prefs().set_int("dmg_bullet", c.upgrade);
    std::vector<Normal_zombie*> row;
    for (int i = 1; i <= 3; ++i)
        row.push_back(&make_zombie(scene, "zombie" + std::to_string(i), {0, 1, 2.0f * i}));
    fire(c.dmg, c.max_hit_time);
    frames(200);
    for (int i = 0; i < 3; ++i) {
        float lost = row[i]->enemy_hp_max - row[i]->enemy_hp_curr;
        EXPECT_FLOAT_EQ(lost, i < c.zombies_hit ? c.lost_each : 0) << "zombie " << i + 1;
    }
    EXPECT_EQ(engine.audio.count_plays("hit_flesh"), c.zombies_hit);
    Music_ingame_manager::instance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Table, BulletDamage,
                         ::testing::Values(DamageCase{25, 30, 1, 1, 32},    // upgraded once
                                           DamageCase{32.9f, 0, 3, 3, 32},  // integer damage
                                           DamageCase{40, 0, 2, 2, 40},
                                           DamageCase{40, 0, 5, 3, 40}));

// The three hits go to the police box at z 2, the arm at z 4 and the zombie at z 6. The arm has
// the "enemy" tag but no zombie behaviour of its own, and its parent's collider is off, so the
// parent loses nothing and only the last zombie loses 30.
TEST_F(BulletDamage, TaggedTargetWithoutAnEnemyBehaviourUsesAHitAndTakesNothing) {
    // A police collider and a zombie's child collider: the hit cue and one hit each, no damage.
    make_target("cop_collider", "police", {0, 1, 2});
    Normal_zombie& z = make_zombie(scene, "zombie", {0, 1, 4}, "Untagged");
    z.object().get<Collider>()->set_enabled(false);
    SceneObject& part = scene.create("arm", &z.object());
    part.tag = "enemy";
    Collider::add_box(part, {0.6f, 1.8f, 0.6f});
    Normal_zombie& behind = make_zombie(scene, "behind", {0, 1, 6});
    fps_bullet& b = fire(30, 3);
    frames(200);
    EXPECT_EQ(engine.audio.count_plays("hit_flesh"), 3);
    EXPECT_FLOAT_EQ(z.enemy_hp_max - z.enemy_hp_curr, 0);
    EXPECT_FLOAT_EQ(behind.enemy_hp_max - behind.enemy_hp_curr, 30);
    EXPECT_FALSE(b.object().active_self());
    Music_ingame_manager::instance = nullptr;
}

// The wall takes one of the five hits and lets the bullet through to the floor, so one flight
// plays both cues.
TEST_F(BulletDamage, GroundAndSceneryHaveTheirOwnCues) {
    make_target("wall", "object", {0, 1, 2});
    make_target("floor", "ground", {0, 1, 4});
    fire(30, 5);
    frames(200);
    EXPECT_EQ(engine.audio.count_plays("hit_object"), 1);
    EXPECT_EQ(engine.audio.count_plays("hit_dirt"), 1);
    EXPECT_EQ(engine.audio.count_plays("hit_flesh"), 0);
    Music_ingame_manager::instance = nullptr;
}

}  // namespace
}  // namespace zd::test
