// The physics layer: contact hooks on both sides of solid and trigger pairs, run-time changes to
// colliders, destruction during contact, queries with layer masks, force arithmetic, gravity and
// the layer matrix. Each test builds a tiny scene in code and steps its physics world by hand.

#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace zd {
namespace {

// Counts every contact hook, remembers the last contact, and can run an action on enter.
struct Recorder : Behaviour {
    const char* type_name() const override { return "recorder"; }

    int trigger_enter = 0, trigger_stay = 0, trigger_exit = 0;
    int collision_enter = 0, collision_stay = 0, collision_exit = 0;
    Contact last;
    std::vector<std::string> log;  // "TE other", "CX other", ...
    std::function<void(const Contact&)> on_enter;

    std::vector<std::string>* journal = nullptr;  // shared by several recorders: "self: TE other"

    void note(const char* what, const Contact& c) {
        last = c;
        log.push_back(std::string(what) + " " + (c.other ? c.other->name : "?"));
        if (journal) journal->push_back(object().name + ": " + log.back());
    }
    void on_trigger_enter(const Contact& c) override {
        ++trigger_enter;
        note("TE", c);
        if (on_enter) on_enter(c);
    }
    void on_trigger_stay(const Contact& c) override {
        ++trigger_stay;
        note("TS", c);
    }
    void on_trigger_exit(const Contact& c) override {
        ++trigger_exit;
        note("TX", c);
    }
    void on_collision_enter(const Contact& c) override {
        ++collision_enter;
        note("CE", c);
        if (on_enter) on_enter(c);
    }
    void on_collision_stay(const Contact& c) override {
        ++collision_stay;
        note("CS", c);
    }
    void on_collision_exit(const Contact& c) override {
        ++collision_exit;
        note("CX", c);
    }
    int hooks() const {
        return trigger_enter + trigger_stay + trigger_exit + collision_enter + collision_stay +
               collision_exit;
    }
    void reset() { *this = Recorder(); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Scene scene{"physics"};
    PhysicsWorld& world = scene.physics();

    SceneObject& make(const std::string& name, Vec3 pos, int layer = 0) {
        SceneObject& o = scene.create(name);
        o.set_position(pos);
        o.layer = layer;
        return o;
    }
    SceneObject& floor() {
        SceneObject& f = make("floor", {0, -0.5f, 0});
        Collider::add_box(f, {40, 1, 40});
        return f;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

TEST_F(PhysicsTest, SolidContactEntersOnceStaysWhileRestingAndExitsOnceOnBothSides) {
    SceneObject& f = floor();
    Recorder& floor_rec = f.add<Recorder>();
    SceneObject& ball = make("ball", {0, 1, 0});
    Collider::add_sphere(ball, 0.5f);
    ball.add<RigidBody>();
    Recorder& ball_rec = ball.add<Recorder>();

    steps(100);
    for (Recorder* r : {&floor_rec, &ball_rec}) {
        EXPECT_EQ(r->collision_enter, 1);
        EXPECT_EQ(r->collision_exit, 0);
        EXPECT_EQ(r->trigger_enter + r->trigger_stay + r->trigger_exit, 0);
    }
    EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);
    // Resting: a stay on every step after the enter, for both sides.
    int stays = ball_rec.collision_stay;
    EXPECT_GT(stays, 50);
    EXPECT_EQ(floor_rec.collision_stay, stays);
    steps(10);
    EXPECT_EQ(ball_rec.collision_stay, stays + 10);

    EXPECT_EQ(ball_rec.last.other, &f);
    EXPECT_EQ(ball_rec.last.other_collider, f.get<Collider>());
    EXPECT_EQ(floor_rec.last.other, &ball);
    // Normals point from the other object toward the one hearing about it.
    EXPECT_GT(ball_rec.last.normal.y, 0.9f);
    EXPECT_LT(floor_rec.last.normal.y, -0.9f);
    EXPECT_NEAR(ball_rec.last.point.y, 0, 0.02f);

    // Game code lifts the ball away: one exit on each side, then silence.
    ball.set_position({0, 5, 0});
    ball.get<RigidBody>()->set_velocity({});
    steps(1);
    EXPECT_EQ(ball_rec.collision_exit, 1);
    EXPECT_EQ(floor_rec.collision_exit, 1);
    int hooks = ball_rec.hooks();
    steps(5);
    EXPECT_EQ(ball_rec.hooks(), hooks);
}

// Behaviours that hear some contact hooks or none.
struct Deaf : Behaviour {
    const char* type_name() const override { return "deaf"; }
};
struct HearsTriggerEnter : Behaviour {
    const char* type_name() const override { return "hears_trigger_enter"; }
    void on_trigger_enter(const Contact&) override {}
};
struct HearsTriggerEnterToo : HearsTriggerEnter {};
struct HearsCollisionExit : Behaviour {
    const char* type_name() const override { return "hears_collision_exit"; }
    int exits = 0;
    void on_collision_exit(const Contact&) override { ++exits; }
};

TEST(ContactHooksTest, ABehaviourHearsTheHooksItOrABaseOverrides) {
    EXPECT_EQ(contact_hooks_of<Deaf>(), 0);
    EXPECT_EQ(contact_hooks_of<HearsTriggerEnter>(), kHookTriggerEnter);
    EXPECT_EQ(contact_hooks_of<HearsTriggerEnterToo>(), kHookTriggerEnter);
    EXPECT_EQ(contact_hooks_of<HearsCollisionExit>(), kHookCollisionExit);
    EXPECT_EQ(contact_hooks_of<Recorder>(), kHooksAll);
    // An object hears what any of its behaviours hears.
    Scene scene{"hooks"};
    SceneObject& o = scene.create("o");
    o.add<Deaf>();
    EXPECT_EQ(o.contact_hooks(), 0);
    o.add<HearsTriggerEnter>();
    o.add<HearsCollisionExit>();
    EXPECT_EQ(o.contact_hooks(), kHookTriggerEnter | kHookCollisionExit);
}

TEST_F(PhysicsTest, APairNothingHearsStartsWithAnEnterWhenAListenerArrives) {
    SceneObject& f = floor();
    f.add<Deaf>();
    SceneObject& ball = make("ball", {0, 0.5f, 0});
    Collider::add_sphere(ball, 0.5f);
    ball.add<RigidBody>();
    ball.add<Deaf>();
    steps(20);
    Recorder& rec = ball.add<Recorder>();
    steps(1);
    EXPECT_EQ(rec.collision_enter, 1);
    steps(3);
    EXPECT_EQ(rec.collision_enter, 1);
    EXPECT_EQ(rec.collision_stay, 3);
}

TEST_F(PhysicsTest, OneSideHearingOnlyTheEndStillHearsIt) {
    SceneObject& f = floor();
    HearsCollisionExit& floor_ear = f.add<HearsCollisionExit>();
    SceneObject& ball = make("ball", {0, 0.5f, 0});
    Collider::add_sphere(ball, 0.5f);
    ball.add<RigidBody>();
    ball.add<Deaf>();
    steps(20);
    EXPECT_EQ(floor_ear.exits, 0);
    ball.set_position({0, 5, 0});
    ball.get<RigidBody>()->set_velocity({});
    steps(1);
    EXPECT_EQ(floor_ear.exits, 1);
}

TEST_F(PhysicsTest, TriggerPairHasNoResponseAndGivesTriggerHooksOnBothSides) {
    SceneObject& zone = make("zone", {0, 0, 0});
    Collider::add_box(zone, {2, 2, 2}).set_trigger(true);
    Recorder& zone_rec = zone.add<Recorder>();
    SceneObject& ball = make("ball", {-3, 0, 0});
    Collider::add_sphere(ball, 0.25f);
    RigidBody& rb = ball.add<RigidBody>();
    rb.set_use_gravity(false);
    rb.set_velocity({5, 0, 0});  // 0.1 per step: crosses the zone in about 25 steps
    Recorder& ball_rec = ball.add<Recorder>();

    steps(80);
    for (Recorder* r : {&zone_rec, &ball_rec}) {
        EXPECT_EQ(r->trigger_enter, 1);
        EXPECT_EQ(r->trigger_exit, 1);
        EXPECT_GT(r->trigger_stay, 15);
        EXPECT_EQ(r->collision_enter + r->collision_stay + r->collision_exit, 0);
    }
    EXPECT_EQ(zone_rec.trigger_stay, ball_rec.trigger_stay);
    // Passed straight through, untouched.
    EXPECT_FLOAT_EQ(rb.velocity().x, 5);
    EXPECT_NEAR(ball.position().x, -3 + 80 * 0.1f, 1e-3f);
    // For a trigger the contact point is the other object's position.
    EXPECT_EQ(ball_rec.last.other, &zone);
    EXPECT_EQ(ball_rec.last.point, zone.position());
}

TEST_F(PhysicsTest, SwitchingTheTriggerFlagEndsThePairAsOneKindAndStartsItAsTheOther) {
    // A kinematic body inside a static box: they overlap without pushing each other.
    SceneObject& box = make("box", {0, 0, 0});
    Collider& col = Collider::add_box(box, {2, 2, 2});
    Recorder& box_rec = box.add<Recorder>();
    SceneObject& body = make("body", {0.5f, 0, 0});
    Collider::add_capsule(body, 0.5f, 2);
    body.add<RigidBody>().set_kinematic(true);
    Recorder& body_rec = body.add<Recorder>();

    steps(3);
    col.set_trigger(true);
    steps(2);
    col.set_trigger(false);
    steps(1);
    col.set_trigger(true);
    col.set_trigger(false);  // switched back before any step: nothing happened
    steps(1);
    std::vector<std::string> expected = {"CE box", "CS box", "CS box", "CX box", "TE box",
                                         "TS box", "TX box", "CE box", "CS box"};
    EXPECT_EQ(body_rec.log, expected);
    EXPECT_EQ(box_rec.collision_enter, 2);
    EXPECT_EQ(box_rec.collision_exit, 1);
    EXPECT_EQ(box_rec.trigger_enter, 1);
    EXPECT_EQ(box_rec.trigger_exit, 1);
}

TEST_F(PhysicsTest, ObjectsAlreadyOverlappingWhenOneIsCreatedGetAnEnter) {
    SceneObject& player = make("player", {0, 1, 0});
    Collider::add_capsule(player, 0.5f, 2, {0, 0, 0});
    RigidBody& rb = player.add<RigidBody>();
    rb.set_use_gravity(false);
    Recorder& player_rec = player.add<Recorder>();
    steps(5);
    EXPECT_EQ(player_rec.hooks(), 0);

    // A blast volume appears around the player between steps.
    SceneObject& blast = make("blast", {0, 1, 0});
    Collider::add_sphere(blast, 3).set_trigger(true);
    Recorder& blast_rec = blast.add<Recorder>();
    steps(1);
    EXPECT_EQ(player_rec.trigger_enter, 1);
    EXPECT_EQ(blast_rec.trigger_enter, 1);
    EXPECT_EQ(blast_rec.last.other, &player);
}

TEST_F(PhysicsTest, ShrunkCapsuleLetsTheBodyOnTopFallAndEndsTheirContact) {
    SceneObject& f = floor();
    // A corpse: a body standing on the floor whose capsule sinks when it dies.
    SceneObject& corpse = make("corpse", {0, 0, 0});
    Collider& capsule = Collider::add_capsule(corpse, 0.3f, 2, {0, 1, 0});
    RigidBody& corpse_rb = corpse.add<RigidBody>();
    corpse_rb.set_freeze_rotation(true);
    corpse_rb.set_mass(80);
    SceneObject& crate = make("crate", {0, 2.3f, 0});
    Collider::add_box(crate, {0.5f, 0.5f, 0.5f});
    RigidBody& crate_rb = crate.add<RigidBody>();
    crate_rb.set_freeze_rotation(true);
    Recorder& crate_rec = crate.add<Recorder>();

    steps(50);
    EXPECT_NEAR(crate.position().y, 2.25f, 0.02f);
    ASSERT_FALSE(crate_rec.log.empty());
    EXPECT_EQ(crate_rec.log.front(), "CE corpse");
    EXPECT_EQ(crate_rec.collision_exit, 0);

    // Death, as the game does it every frame: trigger volume, short capsule, no velocity.
    crate_rec.reset();
    for (int i = 0; i < 100; ++i) {
        capsule.set_trigger(true);
        capsule.set_height(0.1f);
        capsule.set_center({0.1f, 0.1f, 0.1f});
        corpse_rb.set_velocity({});
        steps(1);
    }
    EXPECT_EQ(capsule.height(), 0.1f);
    // The crate fell through the trigger volume onto the floor.
    EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
    ASSERT_GE(crate_rec.log.size(), 2u);
    EXPECT_EQ(crate_rec.log[0], "CX corpse");
    auto seen = [&](const char* entry) {
        return std::count(crate_rec.log.begin(), crate_rec.log.end(), entry);
    };
    EXPECT_EQ(crate_rec.collision_exit, 1);
    EXPECT_EQ(seen("CE floor"), 1);
    EXPECT_EQ(crate_rec.collision_enter, 1);
    // On its way down it passed into the corpse's small trigger sphere.
    EXPECT_EQ(seen("TE corpse"), 1);
    EXPECT_GT(seen("CS floor"), 10);
    (void)f;
}

TEST_F(PhysicsTest, SolidCapsuleShrinkingUnderABodyKeepsOrEndsTheContactByTouch) {
    floor();
    SceneObject& post = make("post", {0, 0, 0});
    Collider& capsule = Collider::add_capsule(post, 0.5f, 2, {0, 1, 0});
    post.add<RigidBody>().set_kinematic(true);
    SceneObject& crate = make("crate", {0, 2.25f, 0});
    Collider::add_box(crate, {0.5f, 0.5f, 0.5f});
    crate.add<RigidBody>().set_freeze_rotation(true);
    Recorder& crate_rec = crate.add<Recorder>();
    steps(20);
    ASSERT_EQ(crate_rec.collision_enter, 1);

    // Shrinking by less than the contact offset at a time, the crate rides down on it: one pair.
    for (int i = 0; i < 20; ++i) {
        capsule.set_height(capsule.height() - 0.005f);
        capsule.set_center({0, capsule.height() / 2, 0});
        steps(3);
    }
    EXPECT_EQ(crate_rec.collision_enter, 1);
    EXPECT_EQ(crate_rec.collision_exit, 0);
    EXPECT_NEAR(crate.position().y, 1.9f + 0.25f, 0.01f);
    // Collapsed to a sphere of radius 0.5 around (0.1, 0.1, 0.1), the capsule leaves the crate in
    // the air: the pair ends, and begins again when the crate lands on the sphere's top.
    capsule.set_height(0.1f);
    capsule.set_center({0.1f, 0.1f, 0.1f});
    steps(1);
    EXPECT_EQ(crate_rec.log.back(), "CX post");
    steps(60);
    EXPECT_EQ(crate_rec.collision_exit, 1);
    EXPECT_EQ(crate_rec.collision_enter, 2);
    EXPECT_EQ(crate_rec.log.back(), "CS post");
    EXPECT_NEAR(crate.position().y, 0.6f + 0.25f, 0.01f);
}

TEST_F(PhysicsTest, CollidersMoveWithTheirBodyAndNeverPairWithIt) {
    // A player with a knife: a trigger on a child object, overlapping the player's own capsule.
    SceneObject& player = make("player", {0, 0, 0});
    Collider::add_capsule(player, 0.5f, 2);
    RigidBody& player_rb = player.add<RigidBody>();
    player_rb.set_use_gravity(false);
    player_rb.set_freeze_rotation(true);
    Recorder& player_rec = player.add<Recorder>();
    SceneObject& knife = scene.create("knife", &player);
    knife.set_local_position({0.6f, 0, 0});
    Collider::add_box(knife, {0.5f, 0.5f, 0.5f}).set_trigger(true);
    Recorder& knife_rec = knife.add<Recorder>();
    SceneObject& zombie = make("zombie", {3, 0, 0});
    Collider::add_capsule(zombie, 0.5f, 2);
    zombie.add<RigidBody>().set_kinematic(true);
    Recorder& zombie_rec = zombie.add<Recorder>();
    // Two static colliders overlapping each other never report: neither carries a body.
    SceneObject& wall = make("wall", {0, 0, 10});
    Collider::add_box(wall, {2, 2, 2});
    Recorder& wall_rec = wall.add<Recorder>();
    SceneObject& zone = make("zone", {0, 0, 10});
    Collider::add_box(zone, {1, 1, 1}).set_trigger(true);

    steps(5);
    EXPECT_EQ(knife_rec.hooks() + player_rec.hooks() + wall_rec.hooks(), 0);
    // The player walks at the zombie; the knife reaches it first (its edge is 1.65 away).
    player_rb.set_velocity({2, 0, 0});
    steps(38);
    EXPECT_EQ(knife_rec.hooks(), 0);
    steps(8);
    EXPECT_EQ(knife_rec.trigger_enter, 1);
    EXPECT_EQ(knife_rec.last.other, &zombie);
    EXPECT_EQ(zombie_rec.log.front(), "TE knife");
    EXPECT_NEAR(knife.position().x, player.position().x + 0.6f, 1e-5f);
    EXPECT_EQ(wall_rec.hooks(), 0);
}

TEST_F(PhysicsTest, ABodyWithOnlyATriggerFliesThroughOtherBodies) {
    // A bullet: a small body whose only collider is a trigger volume.
    SceneObject& bullet = make("bullet", {-2, 0, 0});
    Collider::add_sphere(bullet, 0.05f).set_trigger(true);
    RigidBody& rb = bullet.add<RigidBody>();
    rb.set_use_gravity(false);
    rb.set_velocity({10, 0, 0});
    Recorder& bullet_rec = bullet.add<Recorder>();
    SceneObject& target = make("target", {0, 0, 0});
    Collider::add_capsule(target, 0.5f, 2);
    RigidBody& target_rb = target.add<RigidBody>();
    target_rb.set_use_gravity(false);
    Recorder& target_rec = target.add<Recorder>();

    steps(30);
    EXPECT_EQ(bullet_rec.log.front(), "TE target");
    EXPECT_EQ(bullet_rec.log.back(), "TX target");
    EXPECT_EQ(target_rec.trigger_enter, 1);
    EXPECT_EQ(target_rec.trigger_exit, 1);
    EXPECT_EQ(target_rec.collision_enter, 0);
    EXPECT_EQ(rb.velocity(), (Vec3{10, 0, 0}));
    EXPECT_EQ(target_rb.velocity(), Vec3{});
    EXPECT_NEAR(bullet.position().x, -2 + 30 * 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, DestroyingDuringContactEndsItForTheOtherSideOnly) {
    // A pick-up that removes itself when touched, as the supply objects do.
    SceneObject& pickup = make("pickup", {0, 0, 0});
    Collider::add_box(pickup, {1, 1, 1}).set_trigger(true);
    Recorder& pickup_rec = pickup.add<Recorder>();
    pickup_rec.on_enter = [&](const Contact&) { scene.destroy(&pickup); };
    SceneObject& player = make("player", {0, 0, 0});
    Collider::add_sphere(player, 0.5f);
    player.add<RigidBody>().set_use_gravity(false);
    Recorder& player_rec = player.add<Recorder>();

    steps(1);
    EXPECT_TRUE(pickup.destroyed());
    EXPECT_EQ(pickup_rec.trigger_enter, 1);
    EXPECT_EQ(player_rec.trigger_enter, 1);  // the player still hears of the enter
    steps(3);
    EXPECT_EQ(pickup_rec.hooks(), 1);
    EXPECT_EQ(player_rec.log, (std::vector<std::string>{"TE pickup", "TX pickup"}));

    // A hook that destroys the other side first: that side hears nothing.
    SceneObject& mine = make("mine", {5, 0, 0});
    Collider::add_sphere(mine, 1).set_trigger(true);
    Recorder& mine_rec = mine.add<Recorder>();
    SceneObject& walker = make("walker", {5, 0, 0});
    Collider::add_sphere(walker, 0.5f);
    walker.add<RigidBody>().set_use_gravity(false);
    Recorder& walker_rec = walker.add<Recorder>();
    mine_rec.on_enter = [&](const Contact& c) { scene.destroy(c.other); };
    walker_rec.on_enter = [&](const Contact&) { FAIL() << "destroyed side heard its enter"; };
    steps(2);
    EXPECT_TRUE(walker.destroyed());
    EXPECT_EQ(walker_rec.hooks(), 0);
    EXPECT_EQ(mine_rec.log, (std::vector<std::string>{"TE walker", "TX walker"}));

    // A hook that creates an overlapping object: it is heard of from the next step on.
    SceneObject& barrel = make("barrel", {-5, 0, 0});
    Collider::add_sphere(barrel, 0.5f);
    barrel.add<RigidBody>().set_use_gravity(false);
    Recorder& barrel_rec = barrel.add<Recorder>();
    SceneObject& spark = make("spark", {-5, 0, 0});
    Collider::add_sphere(spark, 0.1f).set_trigger(true);
    SceneObject* blast = nullptr;
    barrel_rec.on_enter = [&](const Contact& c) {
        if (blast || c.other != &spark) return;
        blast = &make("blast", {-5, 0, 0});
        Collider::add_sphere(*blast, 2).set_trigger(true);
    };
    steps(1);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(barrel_rec.log, std::vector<std::string>{"TE spark"});
    steps(1);
    EXPECT_EQ(barrel_rec.log, (std::vector<std::string>{"TE spark", "TS spark", "TE blast"}));
}

TEST_F(PhysicsTest, DeactivatingEndsAContactAndReactivatingStartsItAgain) {
    floor();
    SceneObject& box = make("box", {0, 0.5f, 0});
    Collider::add_box(box, {1, 1, 1});
    box.add<RigidBody>();
    Recorder& box_rec = box.add<Recorder>();
    SceneObject& sensor = make("sensor", {0, 0.5f, 0});
    Collider::add_sphere(sensor, 1).set_trigger(true);
    Recorder& sensor_rec = sensor.add<Recorder>();
    steps(5);
    ASSERT_EQ(sensor_rec.trigger_enter, 1);

    box.set_active(false);
    steps(2);
    EXPECT_EQ(sensor_rec.trigger_exit, 1);
    EXPECT_EQ(box_rec.trigger_exit, 0);  // an inactive object runs no hook
    // Off and on again between two steps still counts as leaving and coming back.
    box.set_active(true);
    steps(1);
    box.set_active(false);
    box.set_active(true);
    steps(1);
    EXPECT_EQ(sensor_rec.log,
              (std::vector<std::string>{"TE box", "TS box", "TS box", "TS box", "TS box", "TX box",
                                        "TE box", "TX box", "TE box"}));
    // An inactive object is not found by queries either.
    box.set_active(false);
    std::vector<Collider*> found = world.overlap_sphere({0, 0.5f, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], sensor.get<Collider>());
}

TEST_F(PhysicsTest, LayerMatrixSwitchesPairsOff) {
    SceneObject& f = floor();
    f.layer = 4;
    SceneObject& ghost = make("ghost", {0, 1, 0}, 9);
    Collider::add_sphere(ghost, 0.5f);
    ghost.add<RigidBody>();
    Recorder& rec = ghost.add<Recorder>();
    world.set_layer_collision(9, 4, false);
    EXPECT_FALSE(world.layers_collide(4, 9));
    EXPECT_TRUE(world.layers_collide(4, 4));
    steps(50);
    EXPECT_LT(ghost.position().y, -1);  // fell through
    EXPECT_EQ(rec.hooks(), 0);

    // Switched back on while overlapping: the pair is found again.
    ghost.set_position({0, 0.3f, 0});
    ghost.get<RigidBody>()->set_velocity({});
    world.set_layer_collision(4, 9, true);
    steps(1);
    EXPECT_EQ(rec.collision_enter, 1);
}

// The query scene: along +x, a wall on layer 0 at x=5, a trigger on layer 0 at x=3 and a crate
// on layer 8 at x=8, each 1 wide.
class PhysicsQueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        SceneObject& wall = make("wall", {5, 0, 0});
        Collider::add_box(wall, {1, 4, 4});
        SceneObject& zone = make("zone", {3, 0, 0});
        Collider::add_box(zone, {1, 4, 4}).set_trigger(true);
        SceneObject& crate = make("crate", {8, 0, 0}, 8);
        Collider::add_box(crate, {1, 1, 1});
        crate.add<RigidBody>().set_use_gravity(false);
        SceneObject& hidden = make("hidden", {10, 0, 0});  // inactive: never found
        Collider::add_box(hidden, {1, 1, 1});
        hidden.set_active(false);
    }
};

TEST_F(PhysicsQueryTest, RaycastHonoursMaskAndTriggerFlag) {
    struct Case {
        uint32_t mask;
        bool triggers;
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {kDefaultRaycastMask, false, "wall", 4.5f},
        {kDefaultRaycastMask, true, "zone", 2.5f},
        {1u << 8, false, "crate", 7.5f},
        {1u << 8, true, "crate", 7.5f},
        {1u << 2, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        RayHit hit;
        bool found = world.raycast({0, 0, 0}, {2, 0, 0}, 100, hit, c.mask, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.object->name, c.hit);
        EXPECT_EQ(hit.collider, hit.object->get<Collider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    }
    RayHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 4, hit));        // too short
    EXPECT_FALSE(world.raycast({0, 0, 0}, {-1, 0, 0}, 100, hit));     // wrong way
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100, hit));      // no direction
    EXPECT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, INFINITY, hit));  // no length limit
    EXPECT_EQ(hit.object->name, "wall");
}

TEST_F(PhysicsQueryTest, RaycastAllListsHitsNearestFirst) {
    auto names = [](const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const RayHit& h : hits) out.push_back(h.object->name);
        return out;
    };
    EXPECT_EQ(names(world.raycast_all({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, true)),
              (std::vector<std::string>{"zone", "wall", "crate"}));
    EXPECT_EQ(names(world.raycast_all({0, 0, 0}, {1, 0, 0}, 100)),
              (std::vector<std::string>{"wall", "crate"}));
    EXPECT_EQ(names(world.raycast_all({0, 0, 0}, {1, 0, 0}, 6, 1u << 8)),
              std::vector<std::string>{});
}

TEST_F(PhysicsQueryTest, SphereCastAndOverlapHonourMaskAndTriggerFlag) {
    RayHit hit;
    ASSERT_TRUE(world.sphere_cast({0, 0, 0}, 0.2f, {1, 0, 0}, 20, hit));
    EXPECT_EQ(hit.object->name, "wall");
    EXPECT_NEAR(hit.distance, 4.3f, 0.01f);
    ASSERT_TRUE(world.sphere_cast({0, 0, 0}, 0.2f, {1, 0, 0}, 20, hit, 1u << 8));
    EXPECT_EQ(hit.object->name, "crate");
    EXPECT_NEAR(hit.distance, 7.3f, 0.01f);
    ASSERT_TRUE(world.sphere_cast({0, 0, 0}, 0.2f, {1, 0, 0}, 20, hit, kAllLayers, true));
    EXPECT_EQ(hit.object->name, "zone");
    EXPECT_FALSE(world.sphere_cast({0, 0, 0}, 0.2f, {1, 0, 0}, 7, hit, 1u << 8));
    EXPECT_FALSE(world.sphere_cast({0, 3, 0}, 0.2f, {1, 0, 0}, 20, hit, 1u << 8));  // passes over

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->object().name);
        return out;
    };
    EXPECT_EQ(names(world.overlap_sphere({4, 0, 0}, 1.2f)),
              (std::vector<std::string>{"wall", "zone"}));
    EXPECT_EQ(names(world.overlap_sphere({4, 0, 0}, 1.2f, kAllLayers, false)),
              std::vector<std::string>{"wall"});
    EXPECT_EQ(names(world.overlap_sphere({6.5f, 0, 0}, 1.2f, 1u << 8)),
              std::vector<std::string>{"crate"});
    EXPECT_EQ(names(world.overlap_sphere({6.5f, 0, 0}, 0.9f)), std::vector<std::string>{});
    EXPECT_EQ(names(world.overlap_sphere({10, 0, 0}, 1.2f)), std::vector<std::string>{});

    // Destroyed objects are gone from every query.
    scene.destroy(scene.find("wall"));
    EXPECT_EQ(names(world.overlap_sphere({4, 0, 0}, 1.2f)), std::vector<std::string>{"zone"});
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object->name, "crate");
}

TEST_F(PhysicsQueryTest, CollidersFollowTheirObjectsAndScale) {
    SceneObject& wall = *scene.find("wall");
    wall.set_position({2, 0, 0});
    RayHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    wall.set_local_scale({3, 1, 1});
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    // The collider's centre is scaled and turned with its object.
    wall.set_local_scale({1, 1, 1});
    wall.get<Collider>()->set_center({0, 0, 2});
    wall.set_rotation(Quat::euler(0, 90, 0));  // local +z now points along +x
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 2, 1e-3f);  // now 4 deep along x, centred at x=4
}

// Game code moves, switches and re-layers things between queries in one frame, with no step in
// between: each query sees the scene as it is now. Along +x from the origin.
TEST_F(PhysicsQueryTest, EachQuerySeesTheSceneAsGameCodeLeftIt) {
    SceneObject& wall = *scene.find("wall");
    SceneObject& crate = *scene.find("crate");
    // A static collider on a child, carried by an empty parent.
    SceneObject& cart = make("cart", {0, 0, 20});
    SceneObject& load = scene.create("load", &cart);
    load.set_local_position({6, 0, 0});
    Collider::add_box(load, {1, 1, 1});
    steps(1);

    auto first_hit = [&](Vec3 from) -> std::string {
        RayHit hit;
        if (!world.raycast(from, {1, 0, 0}, 100, hit, kAllLayers)) return "-";
        return hit.object->name + "@" +
               std::to_string(static_cast<int>(std::lround(hit.point.x * 10)));
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        Vec3 from;
        const char* expect;  // name@x*10 of the first hit
    };
    const Case cases[] = {
        {"as built", [] {}, {0, 0, 0}, "wall@45"},
        {"body moved by game code",
         [&] {
             crate.set_position({2, 0, 0});
         },
         {0, 0, 0},
         "crate@15"},
        {"body moved back",
         [&] {
             crate.set_position({8, 0, 0});
         },
         {0, 0, 0},
         "wall@45"},
        {"parent carries the child",
         [&] {
             cart.set_position({-3, 0, 20});
         },
         {-5, 0, 20},
         "load@25"},
        {"parent turns the child",
         [&] { cart.set_rotation(Quat::euler(0, 180, 0)); },
         {-15, 0, 20},
         "load@-95"},
        {"wall switched off", [&] { wall.set_active(false); }, {0, 0, 0}, "crate@75"},
        {"wall back on", [&] { wall.set_active(true); }, {0, 0, 0}, "wall@45"},
        {"wall collider disabled",
         [&] { wall.get<Collider>()->set_enabled(false); },
         {0, 0, 0},
         "crate@75"},
        {"wall collider enabled",
         [&] { wall.get<Collider>()->set_enabled(true); },
         {0, 0, 0},
         "wall@45"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(first_hit(c.from), c.expect) << c.what;
    }

    // A layer set by game code counts for the very next query and for the next step's pairs.
    RayHit hit;
    wall.layer = 2;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object->name, "crate");
    wall.layer = 0;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object->name, "wall");

    // Moved and destroyed before anything looked: gone from queries and steps alike.
    crate.set_position({2, 0, 0});
    scene.destroy(&crate);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object->name, "wall");
    steps(1);
    EXPECT_EQ(world.raycast_all({0, 0, 0}, {1, 0, 0}, 100, kAllLayers).size(), 1u);
}

// Bodies moved between two steps, by game code or by their parents, meet what is where they now
// are; a collider put under a body moves with it and stops pairing with it.
TEST_F(PhysicsTest, MovesAndReparentingBetweenStepsAreSeenByTheNextStep) {
    world.set_layer_collision(0, 9, false);
    SceneObject& sensor = make("sensor", {10, 0, 0});
    Collider::add_sphere(sensor, 1).set_trigger(true);
    Recorder& sensor_rec = sensor.add<Recorder>();
    SceneObject& rig = make("rig", {0, 0, 0});
    SceneObject& ball = scene.create("ball", &rig);
    Collider::add_sphere(ball, 0.25f);
    ball.add<RigidBody>().set_use_gravity(false);
    steps(2);
    EXPECT_EQ(sensor_rec.hooks(), 0);
    rig.set_position({10, 0, 0});  // the ball's parent carries it into the sensor
    steps(1);
    EXPECT_EQ(sensor_rec.log, std::vector<std::string>{"TE ball"});
    ball.set_position({-10, 0, 0});
    steps(1);
    EXPECT_EQ(sensor_rec.log, (std::vector<std::string>{"TE ball", "TX ball"}));
    // Back in, then game code puts the sensor on a layer the ball's does not meet.
    ball.set_position({10, 0, 0});
    steps(2);
    sensor.layer = 9;
    steps(2);
    EXPECT_EQ(sensor_rec.log,
              (std::vector<std::string>{"TE ball", "TX ball", "TE ball", "TS ball", "TX ball"}));

    // A blade lying in the open is picked up by the player: from then on it moves with the
    // player's body and never pairs with it, though the two overlap.
    SceneObject& player = make("player", {0, 5, 0});
    Collider::add_capsule(player, 0.5f, 2);
    RigidBody& player_rb = player.add<RigidBody>();
    player_rb.set_use_gravity(false);
    Recorder& player_rec = player.add<Recorder>();
    SceneObject& blade = make("blade", {20, 5, 0});
    Collider::add_box(blade, {0.5f, 0.5f, 0.5f}).set_trigger(true);
    Recorder& blade_rec = blade.add<Recorder>();
    steps(1);
    blade.set_parent(&player, false);
    blade.set_local_position({0.6f, 0, 0});
    player_rb.set_velocity({0, 0, 2});
    steps(10);
    EXPECT_EQ(blade_rec.hooks() + player_rec.hooks(), 0);
    EXPECT_NEAR(blade.position().z, player.position().z, 1e-5f);
    std::vector<Collider*> found = world.overlap_sphere(blade.position(), 0.1f);
    ASSERT_EQ(found.size(), 1u);  // where the player's body is now, the blade is too
    EXPECT_EQ(found[0], blade.get<Collider>());
    EXPECT_GT(player.position().z, 0.3f);
}

TEST(PhysicsForceTest, ForceModesChangeVelocityByTheirExactAmounts) {
    struct Case {
        ForceMode mode;
        Vec3 expected;
    };
    // Mass 4, a push of (0, 0, 100).
    const Case cases[] = {
        {ForceMode::Force, {0, 0, 100 * 0.02f / 4}},
        {ForceMode::Impulse, {0, 0, 25}},
        {ForceMode::VelocityChange, {0, 0, 100}},
        {ForceMode::Acceleration, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        Scene scene("forces");
        SceneObject& o = scene.create("o");
        Collider::add_sphere(o, 0.5f);
        RigidBody& rb = o.add<RigidBody>();
        rb.set_mass(4);
        rb.set_use_gravity(false);
        rb.set_velocity({1, 0, 0});
        rb.add_force({0, 0, 100}, c.mode);
        Vec3 want = c.expected + Vec3{1, 0, 0};
        EXPECT_EQ(rb.velocity(), want);  // seen at once, before any step
        scene.physics().step();
        EXPECT_EQ(rb.velocity(), want);  // applied once only
        EXPECT_NEAR(o.position().z, want.z * 0.02f, 1e-5f);
        EXPECT_NEAR(o.position().x, 0.02f, 1e-6f);
    }
}

TEST(PhysicsForceTest, ExplosionFallsOffLinearlyAndLiftsByTheModifier) {
    struct Case {
        Vec3 pos;
        float upwards;
        Vec3 expected;  // velocity of a 1 kg body after a 600 push of radius 6, Force mode
    };
    const float k = 600 * 0.02f;
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{3, 0, 0}, 0, {k * 0.5f, 0, 0}},                 // half way: half the push
        {{0, 0, -1.5f}, 0, {0, 0, -k * 0.75f}},           // a quarter of the way
        {{6.5f, 0, 0}, 0, {0, 0, 0}},                     // beyond the radius
        {{3, 0, 0}, 3, {k * 0.5f * d, k * 0.5f * d, 0}},  // from 3 below: tilted 45 degrees up
    };
    for (const Case& c : cases) {
        Scene scene("boom");
        SceneObject& o = scene.create("o");
        o.set_position(c.pos);
        Collider::add_sphere(o, 0.5f);
        RigidBody& rb = o.add<RigidBody>();
        rb.set_use_gravity(false);
        rb.add_explosion_force(600, {0, 0, 0}, 6, c.upwards);
        EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().y, c.expected.y, 1e-4f);
        EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-4f);
    }
    // The same push as an impulse on a 2 kg body.
    Scene scene("boom");
    SceneObject& o = scene.create("o");
    o.set_position({0, 4, 0});
    RigidBody& rb = o.add<RigidBody>();
    rb.set_mass(2);
    rb.add_explosion_force(600, {0, 0, 0}, 8, 0, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().y, 600 * 0.5f / 2, 1e-3f);
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
    SceneObject& a = make("falls", {0, 10, 0});
    Collider::add_sphere(a, 0.5f);
    RigidBody& fall = a.add<RigidBody>();
    SceneObject& b = make("floats", {5, 10, 0});
    Collider::add_sphere(b, 0.5f);
    RigidBody& floats = b.add<RigidBody>();
    floats.set_use_gravity(false);
    steps(1);
    EXPECT_NEAR(fall.velocity().y, -9.81f * 0.02f, 1e-5f);
    steps(49);
    EXPECT_NEAR(fall.velocity().y, -9.81f, 1e-3f);  // one second of fall
    EXPECT_NEAR(a.position().y, 10 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
    EXPECT_EQ(floats.velocity(), Vec3{});
    EXPECT_EQ(b.position(), (Vec3{5, 10, 0}));
    // Game code moving a body teleports it and keeps its velocity.
    a.set_position({0, 20, 0});
    steps(1);
    EXPECT_NEAR(a.position().y, 20 + fall.velocity().y * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsABodyEveryStep) {
    SceneObject& o = make("o", {0, 0, 0});
    RigidBody& rb = o.add<RigidBody>();
    rb.set_use_gravity(false);
    rb.drag = 5;
    rb.set_velocity({10, 0, 0});
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 * (1 - 0.02f * 5), 1e-5f);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 * 0.9f * 0.9f, 1e-5f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsABodyUpright) {
    floor();
    Quat tilted = Quat::euler(0, 0, 30);
    SceneObject* boxes[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = make(i ? "frozen" : "free", {i * 3.0f, 1.5f, 0});
        o.set_rotation(tilted);
        Collider::add_box(o, {1, 1, 1});
        o.add<RigidBody>().set_freeze_rotation(i == 1);
        boxes[i] = &o;
    }
    steps(100);
    // The free box tipped over onto a face; the frozen one landed on its edge and stayed so.
    Vec3 up_free = boxes[0]->up();
    EXPECT_GT(std::fabs(up_free.y) + std::fabs(up_free.x), 0.99f);
    EXPECT_NE(boxes[0]->rotation(), tilted);
    EXPECT_EQ(boxes[1]->rotation(), tilted);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectsAndPushDynamicOnes) {
    floor();
    SceneObject& pusher = make("pusher", {-2, 0.5f, 0});
    Collider::add_box(pusher, {1, 1, 1});
    pusher.add<RigidBody>().set_kinematic(true);
    SceneObject& crate = make("crate", {0, 0.5f, 0});
    Collider::add_box(crate, {1, 1, 1});
    crate.add<RigidBody>();
    steps(5);
    for (int i = 0; i < 50; ++i) {
        pusher.set_position(pusher.position() + Vec3{0.04f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 0, 1e-4f);  // never moved by physics
    EXPECT_GT(crate.position().x, 0.99f);        // shoved ahead of it, face to face
}

// Fast trigger bodies. At 90 m/s a body moves 1.8 m a step: starting at x = -2.7 it is at -0.9
// and 0.9 after the next two steps, both clear of a 0.7 m wide capsule at the origin.
class ContinuousTest : public PhysicsTest {
  protected:
    static constexpr float kSpeed = 90;
    static constexpr float kStart = -2.7f;

    // Each case of a table gets a fresh scene.
    std::unique_ptr<Scene> own;
    Scene& fresh() {
        own = std::make_unique<Scene>("continuous");
        return *own;
    }
    Scene& current() { return own ? *own : scene; }
    void run(int n) {
        for (int i = 0; i < n; ++i) current().physics().step();
    }

    SceneObject& shot(Vec3 pos, bool continuous, bool sphere = true, float speed = kSpeed) {
        SceneObject& b = current().create("bullet");
        b.set_position(pos);
        Collider& c =
            sphere ? Collider::add_sphere(b, 0.05f) : Collider::add_box(b, {0.1f, 0.1f, 0.1f});
        c.set_trigger(true);
        RigidBody& rb = b.add<RigidBody>();
        rb.set_use_gravity(false);
        rb.set_velocity({speed, 0, 0});
        rb.set_continuous(continuous);
        b.add<Recorder>();
        return b;
    }
    // Like a zombie: a body with an upright solid capsule.
    SceneObject& zombie(const std::string& name, float x, float radius = 0.35f, int layer = 0) {
        SceneObject& z = current().create(name);
        z.set_position({x, 0, 0});
        z.layer = layer;
        Collider::add_capsule(z, radius, 2);
        z.add<RigidBody>().set_use_gravity(false);
        z.add<Recorder>();
        return z;
    }
    static Recorder& rec(SceneObject& o) { return *o.get<Recorder>(); }
};

TEST_F(ContinuousTest, AShotBetweenTwoStepsHitsACapsuleOnlyWhenContinuous) {
    struct Case {
        const char* name;
        bool continuous;
        bool sphere;
    };
    for (const Case& k : {Case{"plain", false, true}, Case{"continuous sphere", true, true},
                          Case{"continuous box, swept as a ray", true, false}}) {
        SCOPED_TRACE(k.name);
        fresh();
        SceneObject& z = zombie("zombie", 0);
        SceneObject& b = shot({kStart, 0, 0}, k.continuous, k.sphere);
        RigidBody& rb = *b.get<RigidBody>();
        EXPECT_EQ(rb.continuous(), k.continuous);
        Recorder& br = rec(b);
        Recorder& zr = rec(z);

        run(1);  // -2.7 to -0.9: nothing on the way
        EXPECT_EQ(br.hooks() + zr.hooks(), 0);
        run(1);  // -0.9 to 0.9: straight through the capsule
        if (!k.continuous) {
            run(5);
            EXPECT_EQ(br.hooks() + zr.hooks(), 0) << "a plain shot skips the capsule";
            continue;
        }
        EXPECT_EQ(br.log, std::vector<std::string>{"TE zombie"});
        EXPECT_EQ(zr.log, std::vector<std::string>{"TE bullet"});
        EXPECT_EQ(zr.last.other_collider, b.get<Collider>());
        EXPECT_EQ(br.last.other_collider, z.get<Collider>());
        run(1);  // at 0.9, clear of it: the crossing ends
        EXPECT_EQ(br.log, (std::vector<std::string>{"TE zombie", "TX zombie"}));
        EXPECT_EQ(zr.log, (std::vector<std::string>{"TE bullet", "TX bullet"}));
        run(5);
        EXPECT_EQ(br.hooks(), 2);
        EXPECT_EQ(zr.hooks(), 2);
        EXPECT_EQ(rb.velocity(), (Vec3{kSpeed, 0, 0}));  // a trigger pushes nothing
        EXPECT_EQ(z.get<RigidBody>()->velocity(), Vec3{});
    }
}

TEST_F(ContinuousTest, CrossingsComeNearestFirstAfterTheStepsOverlaps) {
    // Made far first, so creation order and distance disagree.
    SceneObject& far = zombie("far", 0.45f);
    SceneObject& near = zombie("near", -0.45f);
    SceneObject& b = shot({kStart, 0, 0}, true);
    run(1);
    // An ordinary pair starting in the same step, with a later key than the crossings.
    SceneObject& zone = make("zone", {20, 0, 0});
    Collider::add_box(zone, {1, 1, 1}).set_trigger(true);
    zone.add<Recorder>();
    SceneObject& idle = make("idle", {20, 0, 0});
    Collider::add_sphere(idle, 0.2f);
    idle.add<RigidBody>().set_use_gravity(false);
    std::vector<std::string> journal;
    for (SceneObject* o : {&far, &near, &zone}) rec(*o).journal = &journal;

    run(1);  // -0.9 to 0.9 crosses both
    EXPECT_EQ(journal,
              (std::vector<std::string>{"zone: TE idle", "near: TE bullet", "far: TE bullet"}));
    EXPECT_EQ(rec(b).log, (std::vector<std::string>{"TE near", "TE far"}));
    run(3);
    for (SceneObject* o : {&far, &near}) {
        EXPECT_EQ(rec(*o).trigger_enter, 1) << o->name;
        EXPECT_EQ(rec(*o).trigger_exit, 1) << o->name;
    }
    EXPECT_EQ(rec(b).trigger_enter, 2);
    EXPECT_EQ(rec(b).trigger_exit, 2);
}

TEST_F(ContinuousTest, ABodyThatAlsoOverlapsGetsNoSecondEnter) {
    struct Case {
        const char* name;
        float start, speed, radius;
        int stays;  // steps the two truly overlap after the enter
    };
    // Slow, starting inside; fast, swept in and then landing inside a fat capsule for two steps.
    for (const Case& k :
         {Case{"slow inside", 0, 1, 0.5f, -1}, Case{"fast into", kStart, kSpeed, 1, 2}}) {
        SCOPED_TRACE(k.name);
        fresh();
        SceneObject& z = zombie("zombie", 0, k.radius);
        SceneObject& b = shot({k.start, 0, 0}, true, true, k.speed);
        run(60);
        for (SceneObject* o : {&z, &b}) {
            const Recorder& r = rec(*o);
            EXPECT_EQ(r.trigger_enter, 1) << o->name;
            EXPECT_EQ(r.trigger_exit, 1) << o->name;
            EXPECT_EQ(r.log.front().substr(0, 2), "TE") << o->name;
            EXPECT_EQ(r.log.back().substr(0, 2), "TX") << o->name;
            if (k.stays >= 0)
                EXPECT_EQ(r.trigger_stay, k.stays) << o->name;
            else
                EXPECT_GT(r.trigger_stay, 10) << o->name;
        }
    }
}

TEST_F(ContinuousTest, LayersThatDoNotCollideCrossNothing) {
    SceneObject& z = zombie("zombie", 0, 0.35f, 4);
    SceneObject& b = shot({kStart, 0, 0}, true);
    b.layer = 9;
    world.set_layer_collision(9, 4, false);
    run(6);
    EXPECT_EQ(rec(b).hooks() + rec(z).hooks(), 0);
    EXPECT_NEAR(b.position().x, kStart + 6 * 1.8f, 1e-3f);
}

TEST_F(ContinuousTest, AVolleyThroughACrowdGivesTheSameHooksEveryRun) {
    auto volley = [this] {
        fresh();
        std::vector<std::string> journal;
        for (int i = 0; i < 6; ++i) {
            SceneObject& z = zombie("z" + std::to_string(i), -1.0f + 0.4f * i);
            z.set_position({z.position().x, 0, 0.3f * (i % 3) - 0.3f});
            rec(z).journal = &journal;
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject& b = shot({kStart - 0.37f * i, 0, 0.2f * i - 0.3f}, true);
            b.name = "b" + std::to_string(i);
            rec(b).journal = &journal;
        }
        run(10);
        return journal;
    };
    std::vector<std::string> first = volley();
    EXPECT_GT(first.size(), 8u);
    EXPECT_EQ(first, volley());
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
    auto run = [] {
        Scene scene("det");
        SceneObject& f = scene.create("floor");
        f.set_position({0, -0.5f, 0});
        Collider::add_box(f, {40, 1, 40});
        std::vector<SceneObject*> bodies;
        for (int i = 0; i < 20; ++i) {
            SceneObject& o = scene.create("b");
            o.set_position({(i % 5) * 0.4f, 1.0f + i * 0.7f, (i / 5) * 0.3f});
            o.set_rotation(Quat::euler(i * 7.0f, i * 13.0f, 0));
            if (i % 2)
                Collider::add_box(o, {0.5f, 0.5f, 0.5f});
            else
                Collider::add_capsule(o, 0.25f, 1);
            o.add<RigidBody>();
            bodies.push_back(&o);
        }
        for (int s = 0; s < 200; ++s) scene.physics().step();
        std::vector<float> out;
        for (SceneObject* o : bodies) {
            Vec3 p = o->position();
            Quat q = o->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace zd
