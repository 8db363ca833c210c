// Hook order, template copies, destruction and scene changes: the life cycle every behaviour
// of the game relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"

namespace zd {
namespace {

// One log for all recorders, so the order of hooks across objects can be compared. It outlives
// each test and is cleared in SetUp.
std::vector<std::string> g_events;

class Recorder : public Behaviour {
  public:
    std::string id;
    ObjectTemplate spawn;  // copied during the first frame when set
    const char* type_name() const override { return "Recorder"; }
    void awake() override { g_events.push_back(id + ".awake"); }
    void start() override { g_events.push_back(id + ".start"); }
    void update() override {
        g_events.push_back(id + ".update");
        if (spawn) {
            // The copy wakes inside this call, so its awake event lands right after this object's
            // update event.
            current_scene().instantiate(spawn, {1, 2, 3});
            // Empties the template, so that later frames make no further copies.
            spawn = {};
        }
    }
};

// A recorder of its own kind: a search for recorders finds it too.
class LoudRecorder : public Recorder {
  public:
    const char* type_name() const override { return "LoudRecorder"; }
};

Recorder& add_recorder(SceneObject& o, const std::string& id) {
    auto& r = o.add<Recorder>();
    // The id is set after add returns. This works because awake runs later, when the scene is
    // loaded or flushed or the copy is complete; an awake inside add would log an empty id.
    r.id = id;
    return r;
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    Engine engine;
};

TEST_F(SceneTest, LoadedSceneRunsEveryEarlyHookBeforeAnyLateHookThenFrames) {
    engine.register_scene("s", [](Scene& s) {
        add_recorder(s.create("a"), "a");
        add_recorder(s.create("b"), "b");
        SceneObject& hidden = s.create("c");
        add_recorder(hidden, "c");
        // Switched off while the scene is still being built, so "c" is missing from the awake
        // events below.
        hidden.set_active(false);
        return true;
    });
    ASSERT_TRUE(engine.load_scene_now("s"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "b.awake"}));
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start",
                                                  "a.update", "b.update"}));

    // An inactive object runs no hook until it is activated; then it wakes at once and starts
    // before its first frame.
    g_events.clear();
    engine.scene()->find("c")->set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake"}));
    g_events.clear();
    engine.frame(0.02f);
    // The start of "c" comes before any update of the frame, even those of older objects. Updates
    // then follow in the order of creation.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.start", "a.update", "b.update", "c.update"}));
}

TEST_F(SceneTest, CopyMadeDuringFrameWakesAtOnceAndGetsItsFirstFrameNextFrame) {
    Scene& s = engine.start_empty_scene("t");
    Recorder& spawner = add_recorder(s.create("spawner"), "p");
    spawner.spawn = ObjectTemplate("copy", [](SceneObject& root) {
        // The builder receives the root of each new copy and adds the child through the root's own
        // scene, with the root as its parent.
        add_recorder(root, "copy");
        add_recorder(root.scene().create("child", &root), "child");
    });
    // Objects created by hand in an empty scene wake with this call; for a registered scene,
    // loading does it.
    s.flush_creations();
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.awake", "p.start", "p.update", "copy.awake",
                                                  "child.awake"}));
    SceneObject* copy = s.find("copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), (Vec3{1, 2, 3}));
    // The child has no offset of its own, so its world position equals that of the copy.
    EXPECT_EQ(copy->find_child("child")->position(), (Vec3{1, 2, 3}));
    g_events.clear();
    engine.frame(0.02f);
    // Both new objects start before the first update of this frame, including that of the older
    // spawner.
    EXPECT_EQ(g_events, (std::vector<std::string>{"copy.start", "child.start", "p.update",
                                                  "copy.update", "child.update"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTimeAndStopsHooks) {
    Scene& s = engine.start_empty_scene("t");
    SceneObject& o = s.create("corpse");
    add_recorder(o, "o");
    SceneObject& child = s.create("bar", &o);
    s.flush_creations();
    s.destroy(&o, 0.1f);
    s.destroy(&o, 5.0f);  // a later request keeps the earlier time
    engine.frame(0.02f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    // Four frames of 0.02 s make 0.08 s, which is still short of 0.1 s.
    EXPECT_TRUE(exists(&o));
    engine.frame(0.02f);  // 0.1 s have passed at the end of this frame
    EXPECT_FALSE(exists(&o));
    // The child goes together with its parent, although only the parent was passed to destroy.
    EXPECT_FALSE(exists(&child));
    EXPECT_EQ(s.find("corpse"), nullptr);
    g_events.clear();
    engine.frame(0.02f);
    EXPECT_TRUE(g_events.empty());

    // Half time scale: the same delay takes twice the frames.
    SceneObject& slow = s.create("slow");
    engine.clock.set_time_scale(0.5f);
    s.destroy(&slow, 0.1f);
    // At half scale each frame counts 0.01 s, so nine frames make 0.09 s and the tenth reaches the
    // delay.
    for (int i = 0; i < 9; ++i) engine.frame(0.02f);
    EXPECT_TRUE(exists(&slow));
    engine.frame(0.02f);
    EXPECT_FALSE(exists(&slow));
}

TEST_F(SceneTest, SceneChangeTakesEffectAfterTheFrame) {
    struct Changer : Behaviour {
        const char* type_name() const override { return "Changer"; }
        void update() override {
            // This only asks for the change. The event on the next line records the name of the
            // scene that is still current.
            load_scene("b");
            g_events.push_back("changer ran in " + current_scene().name());
        }
    };
    engine.register_scene("a", [](Scene& s) {
        s.create("x").add<Changer>();
        add_recorder(s.create("y"), "y");
        return true;
    });
    engine.register_scene("b", [](Scene& s) {
        add_recorder(s.create("z"), "z");
        return true;
    });
    ASSERT_TRUE(engine.load_scene_now("a"));
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene()->name(), "b");
    // The rest of the frame still ran in the old scene; the new scene has only woken.
    EXPECT_EQ(g_events, (std::vector<std::string>{"y.awake", "y.start", "changer ran in a",
                                                  "y.update", "z.awake"}));
}

TEST_F(SceneTest, UnknownSceneRequestKeepsTheCurrentScene) {
    std::vector<std::string> errors;
    capture_errors(&errors);
    engine.register_scene("a", [](Scene&) { return true; });
    ASSERT_TRUE(engine.load_scene_now("a"));
    engine.request_scene("nowhere");
    // The request is carried out during this frame, and the unknown name is reported then.
    engine.frame(0.02f);
    // Capturing stops before the checks, because a failed ASSERT leaves the test at once and the
    // log would keep a pointer to a local vector.
    capture_errors(nullptr);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "a");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("nowhere"), std::string::npos);
}

TEST_F(SceneTest, TransformsFollowParentsAndEulerReadsBackInRange) {
    Scene& s = engine.start_empty_scene("t");
    SceneObject& parent = s.create("p");
    SceneObject& child = s.create("c", &parent);
    parent.set_position({10, 0, 0});
    parent.set_euler_angles({0, 90, 0});
    child.set_local_position({0, 0, 1});
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // +z forward, +x right, positive pitch looks down.
    EXPECT_NEAR(parent.forward().x, 1, 1e-5);
    child.set_local_euler_angles({30, 0, 0});
    EXPECT_LT(child.forward().y, 0);
    parent.set_euler_angles({0, -10, 0});
    EXPECT_NEAR(parent.euler_angles().y, 350, 1e-3);
    // Re-parenting keeps the world pose by default.
    Vec3 before = child.position();
    child.set_parent(nullptr);
    EXPECT_NEAR(distance(child.position(), before), 0, 1e-5);
    // A path names the root first; one made into a longer string's room is that path alone.
    SceneObject& grandchild = s.create("grandchild", &parent);
    grandchild.set_parent(&child);
    EXPECT_EQ(grandchild.path(), "c/grandchild");
    std::string room = "a string longer than any path here, to be written over";
    child.set_parent(&parent);
    grandchild.path_into(room);
    EXPECT_EQ(room, "p/c/grandchild");
    parent.path_into(room);
    EXPECT_EQ(room, "p");
    // look_at turns forward toward the point.
    SceneObject& looker = s.create("l");
    looker.look_at({0, 0, -5});
    EXPECT_NEAR(looker.forward().z, -1, 1e-5);
}

// look_rotation works the rotation out from the direction itself: it must be the yaw-then-pitch
// rotation that the angles give (facing the direction, no roll), straight back and straight up
// included, and nothing for no direction.
TEST(LookRotation, FacesTheDirectionAsItsAnglesWouldWithNoRoll) {
    const Vec3 cases[] = {{0, 0, 1},        {0, 0, -1},  {1, 0, 0},        {-1, 0, 0},
                          {0, 1, 0},        {0, -1, 0},  {1e-4f, 0, -1},   {-1e-4f, 0, -1},
                          {3, -2, -0.001f}, {-2, 5, -7}, {0.3f, -0.1f, 9}, {40, 0.5f, -1}};
    for (Vec3 d : cases) {
        const Vec3 f = normalized(d);
        const float yaw = std::atan2(f.x, f.z) * 57.29578f;
        const float pitch = -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 57.29578f;
        const Quat want = Quat::euler({pitch, yaw, 0}), got = Quat::look_rotation(d);
        for (Vec3 axis : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}})
            EXPECT_LT(distance(got * axis, want * axis), 2e-6f) << d.x << " " << d.y << " " << d.z;
        EXPECT_GE(got.w, 0) << d.x << " " << d.y << " " << d.z;
    }
    const Quat none = Quat::look_rotation({0, 0, 0});
    EXPECT_EQ(none.w, 1);
    EXPECT_EQ(none.x, 0);
}

TEST_F(SceneTest, QueriesSkipDestroyedAndInactiveObjects) {
    Scene& s = engine.start_empty_scene("t");
    SceneObject& a = s.create("a");
    a.tag = "enemy";
    SceneObject& b = s.create("b");
    b.tag = "enemy";
    SceneObject& c = s.create("c");
    c.tag = "enemy";
    add_recorder(b, "b");
    s.flush_creations();
    c.set_active(false);
    // Objects "a" and "b" count; "c" has the tag but is inactive.
    EXPECT_EQ(s.find_with_tag("enemy").size(), 2u);
    EXPECT_NE(s.find_behaviour<Recorder>(), nullptr);
    s.destroy(&b);
    // No frame has run since destroy was called, so a destroyed object has to vanish from the
    // queries at once. The only recorder sat on "b" and goes with it.
    EXPECT_EQ(s.find_with_tag("enemy"), (std::vector<SceneObject*>{&a}));
    EXPECT_EQ(s.find_behaviour<Recorder>(), nullptr);
}

// The searches keep their own lists of each tag and type: a tag set late, changed, or set on a
// child made before a later object must still come back in creation order, and the dead never.
TEST_F(SceneTest, SearchesFollowTagChangesAndKeepCreationOrder) {
    Scene& s = engine.start_empty_scene("t");
    SceneObject& a = s.create("a");
    SceneObject& b = s.create("b", &a);
    SceneObject& c = s.create("c");
    c.tag = "enemy";
    b.tag = "enemy";
    a.tag = "enemy";
    EXPECT_EQ(s.find_with_tag("enemy"), (std::vector<SceneObject*>{&a, &b, &c}));
    b.tag = "police";
    EXPECT_EQ(s.find_with_tag("enemy"), (std::vector<SceneObject*>{&a, &c}));
    EXPECT_EQ(s.find_with_tag("police"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(s.find_with_tag("Untagged"), std::vector<SceneObject*>{});
    // The list form clears what it is given.
    std::vector<SceneObject*> found{&b, &b};
    s.find_with_tag("enemy", found);
    EXPECT_EQ(found, (std::vector<SceneObject*>{&a, &c}));
    s.find_with_tag("nobody", found);
    EXPECT_TRUE(found.empty());

    // Types: asked once (the list is made), then kept as behaviours come and go.
    Recorder& ra = add_recorder(a, "a");
    EXPECT_EQ(s.find_behaviours<Recorder>(), (std::vector<Recorder*>{&ra}));
    EXPECT_EQ(s.find_behaviour<LoudRecorder>(), nullptr);
    auto& loud = c.add<LoudRecorder>();
    Recorder& rb = add_recorder(b, "b");
    EXPECT_EQ(s.find_behaviours<Recorder>(), (std::vector<Recorder*>{&ra, &loud, &rb}));
    EXPECT_EQ(s.find_behaviours<LoudRecorder>(), (std::vector<LoudRecorder*>{&loud}));
    // Destroying a parent takes its child's tag and behaviours out of every search.
    s.destroy(&a);
    EXPECT_EQ(s.find_with_tag("enemy"), (std::vector<SceneObject*>{&c}));
    EXPECT_TRUE(s.find_with_tag("police").empty());
    EXPECT_EQ(s.find_behaviours<Recorder>(), (std::vector<Recorder*>{&loud}));
    EXPECT_EQ(s.find_behaviour<Recorder>(), &loud);
    // A tag set on a destroyed object puts it in no list.
    a.tag = "enemy";
    EXPECT_EQ(s.find_with_tag("enemy"), (std::vector<SceneObject*>{&c}));
    engine.frame(0.02f);
    EXPECT_EQ(s.find_behaviours<Recorder>(), (std::vector<Recorder*>{&loud}));
}

}  // namespace
}  // namespace zd
