// Destroyed objects are freed and their slots reused: handles kept across frames read null once
// their object is gone, the physics step that ends its contacts still sees it, the searches never
// return it, and a long run of copies made and destroyed keeps the scene's memory flat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/object_ref.h"
#include "platform/services.h"

namespace zd {
namespace {

constexpr float kStep = Clock::kFixedStep;

struct Marker : Behaviour {
    const char* type_name() const override { return "Marker"; }
    int frames = 0;
    void update() override { ++frames; }
};

// Keeps a handle to another object, as the game's behaviours keep their targets, and notes
// each frame whether it still reads back.
struct Follower : Behaviour {
    const char* type_name() const override { return "Follower"; }
    Ref<SceneObject> target;
    Ref<Marker> target_marker;
    std::vector<bool> seen;  // each frame: the target reads back
    void update() override {
        seen.push_back(target != nullptr);
        if (target_marker) ++target_marker->frames;  // a freed marker would be written here
    }
};

// A trigger that counts its contacts, and what the other side looked like when they ended.
struct Watcher : Behaviour {
    const char* type_name() const override { return "Watcher"; }
    int enters = 0, exits = 0;
    bool other_was_destroyed = false;
    void on_trigger_enter(const Contact&) override { ++enters; }
    void on_trigger_exit(const Contact& c) override {
        ++exits;
        other_was_destroyed = c.other->destroyed();  // still readable: not freed yet
    }
};

class ObjectLifetime : public ::testing::Test {
  protected:
    Engine engine;
    Scene& s = engine.start_empty_scene("lifetime");
};

TEST_F(ObjectLifetime, HandleReadsNullOnceItsObjectIsFreedEvenWhenTheSlotIsReused) {
    SceneObject& a = s.create("a");
    Marker& m = a.add<Marker>();
    s.create("a_child", &a);
    SceneObject& f = s.create("follower");
    Follower& fol = f.add<Follower>();
    fol.target = &a;
    fol.target_marker = &m;
    const Ref<SceneObject> ra = &a;
    const Ref<Marker> rm = &m;
    const ObjectRef id = a.ref();
    s.flush_creations();
    engine.frame(kStep);
    ASSERT_EQ(ra.get(), &a);
    ASSERT_EQ(id.get(), &a);

    // Destroyed: still there until the end of a frame with a physics step in it, but gone from
    // the game.
    s.destroy(&a);
    EXPECT_EQ(ra.get(), &a);
    EXPECT_FALSE(exists(ra));
    EXPECT_EQ(s.object_count(), 3u);
    engine.frame(kStep);
    EXPECT_EQ(s.object_count(), 1u);  // the object and its child are freed
    EXPECT_EQ(ra, nullptr);
    EXPECT_EQ(rm, nullptr);
    EXPECT_EQ(id.get(), nullptr);
    EXPECT_FALSE(id.alive());

    // The next objects take the freed slots: the table does not grow, and the old handles still
    // read null, whatever now lives in their slot and at their address.
    const size_t slots = ObjectSlots::size();
    SceneObject& b = s.create("b");
    Marker& mb = b.add<Marker>();
    SceneObject& c = s.create("c");
    EXPECT_EQ(ObjectSlots::size(), slots);
    EXPECT_EQ(ra, nullptr);
    EXPECT_EQ(rm, nullptr);
    EXPECT_EQ(id.get(), nullptr);
    EXPECT_NE(b.ref(), id);
    EXPECT_NE(c.ref(), id);
    EXPECT_EQ(Ref<SceneObject>(&b).get(), &b);
    EXPECT_EQ(Ref<Marker>(&mb).get(), &mb);
    engine.frame(kStep);
    EXPECT_EQ(fol.seen, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(mb.frames, 1);  // only its own frame: the follower's writes went nowhere

    // A handle into a scene that has ended reads null too.
    const Ref<SceneObject> rb = &b;
    engine.start_empty_scene("next");
    EXPECT_EQ(rb, nullptr);
}

// The step after a destruction tells the other side that the contact ended, naming the
// destroyed object: it is freed only after that step. Frames without a step keep it.
TEST_F(ObjectLifetime, FreedAfterTheStepThatEndsItsContacts) {
    SceneObject& zone = s.create("zone");
    Collider::add_sphere(zone, 1).set_trigger(true);
    zone.add<RigidBody>().set_kinematic(true);
    Watcher& w = zone.add<Watcher>();
    SceneObject& visitor = s.create("visitor");
    Collider::add_sphere(visitor, 0.5f);
    visitor.add<RigidBody>().set_use_gravity(false);
    s.flush_creations();
    engine.frame(kStep);
    ASSERT_EQ(w.enters, 1);

    const Ref<SceneObject> gone = &visitor;
    s.destroy(&visitor);
    for (int i = 0; i < 3; ++i) engine.frame(kStep / 8);  // no step yet
    EXPECT_NE(gone, nullptr);
    EXPECT_EQ(w.exits, 0);
    EXPECT_EQ(s.object_count(), 2u);
    engine.frame(kStep);
    EXPECT_EQ(w.exits, 1);
    EXPECT_TRUE(w.other_was_destroyed);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(s.object_count(), 1u);
}

// Hierarchy changes across a destruction: every case ends with the destroyed objects freed,
// the living ones kept, and no parent or child list naming a freed object.
struct HangCase {
    const char* name;
    bool hang_living_under_destroyed;  // else: a destroyed object is hung under a living one
};

void PrintTo(const HangCase& c, std::ostream* os) {
    *os << c.name;
}

class ObjectLifetimeHang : public ObjectLifetime, public ::testing::WithParamInterface<HangCase> {};

TEST_P(ObjectLifetimeHang, ReparentingAcrossADestructionLeavesNoDanglingLink) {
    SceneObject& keep = s.create("keep");
    SceneObject& doomed = s.create("doomed");
    SceneObject& kid = s.create("kid", &doomed);
    SceneObject& other = s.create("other");
    s.flush_creations();
    const Ref<SceneObject> rdoomed = &doomed, rkid = &kid, rother = &other;
    s.destroy(&doomed);
    if (GetParam().hang_living_under_destroyed) {
        // A living object hung under a destroyed one goes with it, a frame later.
        other.set_parent(&doomed);
        engine.frame(kStep);
        EXPECT_EQ(rdoomed, nullptr);
        ASSERT_NE(rother, nullptr);
        EXPECT_FALSE(exists(rother));
        EXPECT_EQ(other.parent(), nullptr);
        engine.frame(kStep);
        EXPECT_EQ(rother, nullptr);
        EXPECT_EQ(s.roots(), std::vector<SceneObject*>{&keep});
    } else {
        // A destroyed child moved under a living object is freed and leaves its new parent.
        kid.set_parent(&keep);
        engine.frame(kStep);
        EXPECT_EQ(rdoomed, nullptr);
        EXPECT_EQ(rkid, nullptr);
        EXPECT_TRUE(keep.children().empty());
        EXPECT_TRUE(exists(rother));
        EXPECT_EQ(s.roots(), (std::vector<SceneObject*>{&keep, &other}));
    }
    EXPECT_EQ(s.object_count(), s.live_objects().size());
    EXPECT_EQ(s.find("keep"), &keep);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectLifetimeHang,
                         ::testing::Values(HangCase{"living_under_destroyed", true},
                                           HangCase{"destroyed_under_living", false}));

TEST_F(ObjectLifetime, SearchesSkipFreedObjects) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = s.create("z" + std::to_string(i));
        o.tag = "enemy";
        o.add<Marker>();
        made.push_back(&o);
    }
    s.flush_creations();
    engine.frame(kStep);
    // All but every tenth die, half of them after a delay.
    std::vector<SceneObject*> living;
    for (int i = 0; i < 40; ++i)
        if (i % 10 == 0)
            living.push_back(made[i]);
        else
            s.destroy(made[i], i % 2 ? 0.0f : 0.1f);
    for (int i = 0; i < 10; ++i) engine.frame(kStep);
    // New objects take the dead ones' places in memory; the searches name only the living,
    // in creation order.
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = s.create("late" + std::to_string(i));
        o.tag = "enemy";
        o.add<Marker>();
        living.push_back(&o);
    }
    EXPECT_EQ(s.find_with_tag("enemy"), living);
    std::vector<Marker*> markers;
    for (SceneObject* o : living) markers.push_back(o->get<Marker>());
    EXPECT_EQ(s.find_behaviours<Marker>(), markers);
    EXPECT_EQ(s.object_count(), living.size());
    EXPECT_EQ(s.live_objects(), living);
}

// A template copied every frame and destroyed half a second later, with a child, a body and a
// behaviour, for ten minutes of game time: past the first seconds neither the objects in memory
// nor the slot table grow.
struct Spawner : Behaviour {
    const char* type_name() const override { return "Spawner"; }
    ObjectTemplate shot;
    int made = 0;
    void update() override {
        // Spread out, so that the copies do not all touch one another.
        const Vec3 at{static_cast<float>(made++ % 50) * 2, 10, 0};
        current_scene().destroy(current_scene().instantiate(shot, at), 0.5f);
    }
};

TEST_F(ObjectLifetime, LongRunKeepsAllocationBounded) {
    SceneObject& gun = s.create("gun");
    Spawner& sp = gun.add<Spawner>();
    sp.shot = ObjectTemplate("shot", [](SceneObject& root) {
        root.tag = "bullet";
        Collider::add_sphere(root, 0.1f).set_trigger(true);
        root.add<RigidBody>().set_use_gravity(false);
        root.add<Marker>();
        root.scene().create("trail", &root).add<Marker>();
    });
    s.flush_creations();
    for (int i = 0; i < 500; ++i) engine.frame(kStep);  // 10 s: the first copies are gone
    const size_t objects = s.object_count(), slots = ObjectSlots::size();
    // Half a second of copies (and their trails) live, and one frame's worth awaits its free.
    EXPECT_LE(objects, 1 + 2 * (25 + 2));
    EXPECT_GE(objects, 1 + 2 * 24);
    for (int i = 0; i < 30000; ++i) {
        engine.frame(kStep);
        ASSERT_LE(s.object_count(), objects + 2) << "frame " << i;
    }
    EXPECT_LE(ObjectSlots::size(), slots + 2);
    EXPECT_EQ(s.find_with_tag("bullet").size() * 2 + 1, s.live_objects().size());
}

}  // namespace
}  // namespace zd
