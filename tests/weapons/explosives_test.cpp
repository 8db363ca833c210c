// Grenades, barrels and explosions: the fuse, barrel chains, the damage each blast deals to each
// kind of target, the grenade upgrade, the live window counted in frames, the flash, the push.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/render.h"
#include "weapon_fixture.h"
#include "weapons/barrel.h"
#include "weapons/bomb.h"
#include "weapons/explosion_gorilla.h"
#include "weapons/explosion_piggy.h"
#include "weapons/genade.h"

namespace zd::test {
namespace {

// Sets off grenades, barrels and bare explosions in a small scene and checks what they do to
// health, bodies, light and sound over the next few frames. Explosives::blast builds an explosion
// template from a BlastSetup; a test either gives it to a grenade or barrel, or instantiates it
// directly. The recipe raises blasts_made each time it runs, so that counter tells how many
// explosions there really were. Since grenades, barrels and blasts destroy themselves, the tests
// hold them through Ref where they look at them late. Upgrades are written to the preferences
// before the blast is created.
enum class Blast { Bomb, Gorilla, Piggy };

const char* blast_name(Blast b) {
    // Indexed by the enumerator's value, so the names must stay in the order of Blast.
    const char* names[] = {"bomb", "gorilla", "piggy"};
    return names[static_cast<int>(b)];
}
// GoogleTest finds this overload through the namespace of Blast, so it has to stay in the same
// one; it names the kind in the output of the tests that take a bare Blast.
void PrintTo(Blast b, std::ostream* os) {
    *os << blast_name(b);
}

struct BlastSetup {
    Blast kind = Blast::Bomb;
    int dmg = 100;
    float time_life = 0.9f;  // live for 5 frames
    // The two scales reach the bomb only: the gorilla and piggy behaviours are not given them.
    float scale_zombie = 1.5f;
    float scale_boss = 2;
    float radius = 2;       // the blast volume
    float push_radius = 5;  // the push of bomb and gorilla blasts
};

class Explosives : public WeaponScene {
  protected:
    // An explosion template: a blast sphere tagged "explosion", a sound, a flash.
    ObjectTemplate blast(BlastSetup b = {}) {
        // The recipe runs at each instantiation, long after blast() has returned, so the setup is
        // captured by value. The fixture is captured by pointer for the counter and outlives the
        // scene's use of the template.
        return ObjectTemplate("explosion", [b, this](SceneObject& root) {
            root.tag = "explosion";
            Collider::add_sphere(root, b.radius).set_trigger(true);
            auto& au = root.add<AudioSource>();
            std::vector<AudioClip> clips{AudioClip{"explosion_1"}};
            ++blasts_made;
            if (b.kind == Blast::Bomb) {
                Light& li = root.add<Light>();
                li.intensity = 3;
                auto& e = root.add<bomb>();
                e.dmg = b.dmg;
                e.au = &au;
                e.explore = clips;
                e.time_life = b.time_life;
                e.li = &li;
                e.dmg_scale_zombie = b.scale_zombie;
                e.dmg_scale_boss = b.scale_boss;
                e.radius = b.push_radius;
            } else if (b.kind == Blast::Gorilla) {
                auto& e = root.add<explosion_gorilla>();
                e.dmg = b.dmg;
                e.radius = b.push_radius;
                e.au = &au;
                e.explore = clips;
                e.time_life = b.time_life;
            } else {
                // This kind gets no push radius, which fits the push test, where its blast moves
                // nothing.
                auto& e = root.add<explosion_piggy>();
                e.dmg = b.dmg;
                e.au = &au;
                e.explore = clips;
                e.time_life = b.time_life;
            }
        });
    }

    // Builds a barrel as a trigger on a kinematic body, so it reports what touches it but stays
    // where it was put. The template is moved in, and its recipe runs only when the barrel goes
    // off.
    barrel& make_barrel(const std::string& name, Vec3 pos, ObjectTemplate bomb_template) {
        SceneObject& o = scene.create(name);
        o.tag = "object_atk";
        o.set_position(pos);
        Collider::add_box(o, {0.8f, 1.2f, 0.8f}).set_trigger(true);
        o.add<RigidBody>().set_kinematic(true);
        barrel& b = o.add<barrel>();
        b.bomb = std::move(bomb_template);
        return b;
    }

    // A body tagged "Player" standing at `pos`; the blast hurts the player behaviour through it.
    SceneObject& make_player_body(Vec3 pos) {
        SceneObject& o = make_target("player_body", "Player", pos, {0.6f, 1.8f, 0.6f});
        return o;
    }

    // Returns null while there is no object tagged "explosion"; the barrel and grenade templates
    // themselves do not count, as only instantiated ones carry the tag in the scene.
    SceneObject* first_blast() const {
        auto all = scene.find_with_tag("explosion");
        return all.empty() ? nullptr : all.front();
    }

    int blasts_made = 0;
};

TEST_F(Explosives, GrenadeExplodesOnceAfterItsFuse) {
    make_player();
    SceneObject& o = scene.create("grenade");
    o.set_position({1, 2, 3});
    genade& g = o.add<genade>();
    g.time_life = 0.1f;
    g.bomb = blast();
    scene.flush_creations();
    // Four frames are 0.08 s, just short of the 0.1 s fuse.
    frames(4);
    EXPECT_EQ(blasts_made, 0);
    // The grenade goes in the frame of its blast and is freed after: its count is read while
    // it is there.
    const Ref<genade> held = &g;
    // Keeps the last count read while the grenade was there; -1 at the end would mean it was never
    // read.
    int hits = -1;
    bool fused_again = false;
    for (int i = 0; i < 2; ++i) {
        frames(1);
        if (!held) continue;
        hits = held->time_hit;
        if (blasts_made == 1 && !fused_again) {
            // Whatever runs the fuse again, there is no second explosion.
            held->genade_trigger();
            held->genade_trigger();
            fused_again = true;
        }
    }
    EXPECT_TRUE(fused_again);
    EXPECT_EQ(blasts_made, 1);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(held);
    SceneObject* e = first_blast();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->position().y, 2, 1e-5f);
    Vec3 up = e->rotation() * Vec3{0, 0, 1};  // turned upright about x: forward points up
    EXPECT_NEAR(up.y, 1, 1e-4f);
}

// A blast reaches 2 and a barrel is 0.8 wide, so the one at x 0 touches the second barrel, whose
// near side is at 1.6, but not the third, whose near side is at 3.6. The third can go off only
// through the second. The barrels at x 20 and z 8 are out of reach of all three blasts.
TEST_F(Explosives, BarrelsInEachOthersBlastGoOffInAChain) {
    make_player();
    barrel& first = make_barrel("barrel1", {0, 0.6f, 0}, blast());
    make_barrel("barrel2", {2, 0.6f, 0}, blast());
    make_barrel("barrel3", {4, 0.6f, 0}, blast());
    barrel& far = make_barrel("barrel4", {20, 0.6f, 0}, blast());
    make_barrel("untouched_by_other_tags", {0, 0.6f, 8}, blast());
    // The crate sits in the very place of the last barrel, so they overlap from the start; its
    // "object" tag must not set the barrel off.
    SceneObject& crate = make_target("crate", "object", {0, 0.6f, 8}, {0.3f, 0.3f, 0.3f});
    crate.get<RigidBody>()->set_kinematic(false);
    scene.flush_creations();
    frames(1);
    EXPECT_EQ(blasts_made, 0);
    // Two bullets reach the first barrel in the same step.
    for (int i = 0; i < 2; ++i) {
        SceneObject& b = scene.create("bullet" + std::to_string(i));
        b.tag = "bullet";
        // Both bullets, at x 0 and 0.1, lie inside the barrel's box, which extends 0.4 to either
        // side. Without gravity they stay there, and still only one explosion may come of it.
        b.set_position({0.1f * static_cast<float>(i), 0.6f, 0});
        Collider::add_sphere(b, 0.05f).set_trigger(true);
        b.add<RigidBody>().set_use_gravity(false);
    }
    scene.flush_creations();
    // The first barrel is freed a frame after it goes off: its count is read while it is there.
    const Ref<barrel> first_ref = &first;
    int first_hits = -1;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        if (first_ref) first_hits = first_ref->time_hit;
    }
    EXPECT_EQ(blasts_made, 3);
    EXPECT_EQ(first_hits, 1);
    EXPECT_FALSE(first_ref);
    EXPECT_TRUE(scene.find("barrel3") == nullptr);
    EXPECT_FALSE(far.object().destroyed());
    EXPECT_NE(scene.find("untouched_by_other_tags"), nullptr);
}

struct DamageCase {
    Blast kind;
    const char* tag;
    bool zombie;  // the target carries a common zombie behaviour
    int expected;
    friend void PrintTo(const DamageCase& c, std::ostream* os) {
        *os << blast_name(c.kind) << "_" << c.tag << (c.zombie ? "_zombie" : "_bare");
    }
};

class ExplosionDamage : public Explosives, public ::testing::WithParamInterface<DamageCase> {};

// The tag decides as well as the behaviour: the bomb deals 100 times 1.5 to a zombie tagged
// "enemy" or "police", and nothing to the same zombie untagged. The piggy's blast deals double,
// 200, without using the scale, and the gorilla's leaves zombies unhurt.
TEST_P(ExplosionDamage, EachBlastHurtsEachKindOfTargetByItsOwnTable) {
    const DamageCase& c = GetParam();
    make_player();
    Normal_zombie* z = nullptr;
    if (c.zombie) {
        z = &make_zombie(scene, "target", {1, 1, 0}, c.tag);
    } else {
        make_target("target", c.tag, {1, 1, 0});
    }
    scene.flush_creations();
    frames(1);
    BlastSetup b;
    b.kind = c.kind;
    scene.instantiate(blast(b), {0, 1, 0}, Quat::euler({-90, 0, 0}));
    // Three frames lie within the five for which the blast is live, so a blast that hurt its
    // target anew in each frame would show up as a multiple of the expected loss.
    frames(3);
    if (z) {
        EXPECT_FLOAT_EQ(z->enemy_hp_max - z->enemy_hp_curr, static_cast<float>(c.expected));
    }
}

// dmg 100, zombie scale 1.5.
INSTANTIATE_TEST_SUITE_P(Table, ExplosionDamage,
                         ::testing::Values(DamageCase{Blast::Bomb, "enemy", true, 150},
                                           DamageCase{Blast::Bomb, "police", true, 150},
                                           DamageCase{Blast::Bomb, "Untagged", true, 0},
                                           DamageCase{Blast::Gorilla, "enemy", true, 0},
                                           DamageCase{Blast::Piggy, "enemy", true, 200},
                                           DamageCase{Blast::Piggy, "object", true, 0}));

struct PlayerCase {
    Blast kind;
    int upgrade;
    float expected_hp_lost;
    bool stun;
    friend void PrintTo(const PlayerCase& c, std::ostream* os) {
        *os << blast_name(c.kind) << "_up" << c.upgrade;
    }
};

class ExplosionOnPlayer : public Explosives, public ::testing::WithParamInterface<PlayerCase> {};

// Only the bomb follows the grenade upgrade: 45 at 10 percent gains 4.5, cut to 4, and costs 49,
// while the other two stay at 45. The piggy's blast hurts but does not stun.
TEST_P(ExplosionOnPlayer, HurtsThePlayerStandingInItAndShakesTheView) {
    const PlayerCase& c = GetParam();
    prefs().set_int("dmg_genade", c.upgrade);
    Player& p = make_player();
    // Far more health than any row takes, so the loss can be read off as a plain difference.
    p.curr_hp = 1000;
    make_player_body({1, 1, 0});
    scene.flush_creations();
    frames(1);
    BlastSetup b;
    b.kind = c.kind;
    b.dmg = 45;
    scene.instantiate(blast(b), {0, 1, 0});
    frames(3);
    EXPECT_FLOAT_EQ(1000 - p.curr_hp, c.expected_hp_lost);
    EXPECT_EQ(cam_anim->fired("is_get_stun"), c.stun ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ExplosionOnPlayer,
                         ::testing::Values(PlayerCase{Blast::Bomb, 0, 45, true},
                                           PlayerCase{Blast::Bomb, 10, 49, true},
                                           PlayerCase{Blast::Gorilla, 10, 45, true},
                                           PlayerCase{Blast::Piggy, 10, 45, false}));

struct UpgradeCase {
    int dmg;
    int upgrade;
    int expected;
    friend void PrintTo(const UpgradeCase& c, std::ostream* os) {
        *os << c.dmg << "_up" << c.upgrade;
    }
};

class ExplosionUpgrade : public Explosives, public ::testing::WithParamInterface<UpgradeCase> {};

// The bonus is cut to a whole number before it is added: 7 at 50 percent gains 3 and gives 10. The
// row with the huge upgrade would go past the range of int and must stop at 2147483647 instead of
// wrapping round.
TEST_P(ExplosionUpgrade, RaisesTheBlastInWholeNumbersOnce) {
    const UpgradeCase& c = GetParam();
    // With an upgrade of 0 the preference is left unset, so that row also covers a player who has
    // never bought one.
    if (c.upgrade) prefs().set_int("dmg_genade", c.upgrade);
    scene.flush_creations();
    BlastSetup b;
    b.dmg = c.dmg;
    SceneObject* e = scene.instantiate(blast(b), {0, 1, 0});
    frames(3);
    EXPECT_EQ(e->get<bomb>()->dmg, c.expected);
    EXPECT_EQ(engine.log.count(std::to_string(c.expected)), 1);
    EXPECT_EQ(engine.audio.count_plays("explosion_1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ExplosionUpgrade,
                         ::testing::Values(UpgradeCase{45, 10, 49}, UpgradeCase{100, 30, 130},
                                           UpgradeCase{45, 0, 45}, UpgradeCase{7, 50, 10},
                                           UpgradeCase{1000000, 2000000000, 2147483647}));

TEST_F(Explosives, WindowIsCountedInFramesThenTheFlashFadesAndTheBlastGoes) {
    scene.flush_creations();
    // A Ref, because the blast destroys itself before the last check. The references to its parts
    // below are used only while it is still there.
    const Ref<SceneObject> e = scene.instantiate(blast(), {0, 1, 0});
    bomb& bm = *e->get<bomb>();
    Light& li = *e->get<Light>();
    frames(4, 0.005f);  // a fast frame rate: the same frames, fewer seconds
    EXPECT_FALSE(bm.is_exp);
    EXPECT_FLOAT_EQ(li.intensity, 3);
    frames(1, 0.005f);
    EXPECT_TRUE(bm.is_exp);
    EXPECT_NEAR(li.intensity, 2.8f, 1e-5f)
        << "the flash fades from the frame that closes the window";
    // The light loses 0.2 a frame, whatever the frame's length: five more frames take it from 2.8
    // to 1.8.
    frames(5, 0.005f);
    EXPECT_NEAR(li.intensity, 1.8f, 1e-4f);
    EXPECT_FALSE(e->destroyed());
    frames(250);  // 5 s
    EXPECT_FALSE(exists(e));
}

TEST_F(Explosives, NothingIsHurtOnceTheWindowHasClosed) {
    make_player();
    // At x 10 the zombie is well outside the blast's radius of 2 while the window is open. It is
    // moved to x 1 after six frames, one more than the window lasts, so a blast that still
    // listened for contacts would hurt it.
    Normal_zombie& z = make_zombie(scene, "zombie", {10, 1, 0});
    scene.flush_creations();
    frames(1);
    scene.instantiate(blast(), {0, 1, 0});
    frames(6);
    z.object().set_position({1, 1, 0});
    frames(3);
    EXPECT_FLOAT_EQ(z.enemy_hp_max - z.enemy_hp_curr, 0);
    EXPECT_EQ(engine.log.count("bomb"), 0);
}

class ExplosionPush : public Explosives, public ::testing::WithParamInterface<Blast> {};

TEST_P(ExplosionPush, BombAndGorillaBlastsPushTheBodiesAroundThemAsTheyGoOff) {
    scene.flush_creations();
    SceneObject& crate = scene.create("crate");
    crate.set_position({1.5f, 0, 0});
    Collider::add_box(crate, {0.5f, 0.5f, 0.5f});
    auto& body = crate.add<RigidBody>();
    body.set_use_gravity(false);
    SceneObject& far = scene.create("far");
    far.set_position({30, 0, 0});
    Collider::add_box(far, {0.5f, 0.5f, 0.5f});
    auto& far_body = far.add<RigidBody>();
    far_body.set_use_gravity(false);
    // The crate and the far body have to be in the scene before the blast is made, since the push
    // happens once, as the blast is created.
    scene.flush_creations();
    BlastSetup b;
    b.kind = GetParam();
    // The volume of 0.5 does not reach the crate, whose near side is at 1.25, but the push radius
    // of 3 does. Its motion therefore comes from the push and not from a contact.
    b.radius = 0.5f;
    b.push_radius = 3;
    scene.instantiate(blast(b), {0, 0, 0});
    frames(2);
    if (GetParam() == Blast::Piggy) {
        EXPECT_FLOAT_EQ(body.velocity().x, 0) << "the piggy's blast pushes nothing";
    } else {
        EXPECT_GT(body.velocity().x, 0);
        EXPECT_GT(body.velocity().y, 0) << "lifted";
    }
    EXPECT_FLOAT_EQ(far_body.velocity().x, 0);
    Vec3 v = body.velocity();
    // With gravity off nothing else speeds the crate up, so a second push in these frames would
    // change its velocity.
    frames(5);
    EXPECT_NEAR(body.velocity().x, v.x, 1e-4f) << "one push, at creation";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExplosionPush,
                         ::testing::Values(Blast::Bomb, Blast::Gorilla, Blast::Piggy));

}  // namespace
}  // namespace zd::test
