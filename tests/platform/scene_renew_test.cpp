// A resting object made over as one made now (Scene::renew), as the run's zombie pool uses it:
// new handles, the newest place in every order, and the creation hooks once more, without
// disturbing the frame that asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/services.h"

namespace zd {
namespace {

std::vector<std::string> g_events;

class Recorder : public Behaviour {
  public:
    std::string id;
    const char* type_name() const override { return "Recorder"; }
    void awake() override { g_events.push_back(id + ".awake"); }
    void start() override { g_events.push_back(id + ".start"); }
    void update() override { g_events.push_back(id + ".update"); }
};

// Renews its target and brings it back from its own frame, once.
class Renewer : public Recorder {
  public:
    SceneObject* target = nullptr;
    void update() override {
        Recorder::update();
        if (!target) return;
        target->set_active(false);
        EXPECT_TRUE(current_scene().renew(target));
        target->set_active(true);
        target = nullptr;
    }
};

template <class T = Recorder>
T& add(SceneObject& o, const std::string& id) {
    auto& r = o.add<T>();
    r.id = id;
    return r;
}

std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name);
    return out;
}

std::vector<std::string> ids(const std::vector<Recorder*>& list) {
    std::vector<std::string> out;
    for (const Recorder* r : list) out.push_back(r->id);
    return out;
}

class SceneRenewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events.clear();
        s = &engine.start_empty_scene("renew");
        add(s->create("a"), "a");
        z = &s->create("z");
        z->tag = "enemy";
        add(*z, "z");
        zc = &s->create("zc", z);
        add(*zc, "zc");
        SceneObject& b = s->create("b");
        b.tag = "enemy";
        add(b, "b");
        s->flush_creations();
        engine.frame(0.02f);
        g_events.clear();
    }
    Engine engine;
    Scene* s = nullptr;
    SceneObject* z = nullptr;
    SceneObject* zc = nullptr;
};

TEST_F(SceneRenewTest, ARenewedObjectIsMadeAgainAfterEveryOther) {
    const Ref<SceneObject> old_z = z, old_child = zc;
    const Ref<Recorder> old_hook = z->get<Recorder>();
    z->set_active(false);
    ASSERT_TRUE(s->renew(z));

    // Handles to the earlier life read back null; the objects themselves stay.
    EXPECT_EQ(old_z.get(), nullptr);
    EXPECT_EQ(old_child.get(), nullptr);
    EXPECT_EQ(old_hook.get(), nullptr);
    EXPECT_EQ(z->ref().get(), z);
    EXPECT_EQ(zc->ref().get(), zc);
    EXPECT_EQ(s->find("z/zc"), zc);

    // The newest object everywhere: objects, roots, tags, behaviour searches.
    EXPECT_EQ(names(s->live_objects()), (std::vector<std::string>{"a", "b", "z", "zc"}));
    EXPECT_EQ(s->roots().back(), z);
    z->set_active(true);
    EXPECT_EQ(names(s->find_with_tag("enemy")), (std::vector<std::string>{"b", "z"}));
    EXPECT_EQ(ids(s->find_behaviours<Recorder>()), (std::vector<std::string>{"a", "b", "z", "zc"}));

    // Early creation on activation, late creation before its first frame, which is the next.
    EXPECT_EQ(g_events, (std::vector<std::string>{"z.awake", "zc.awake"}));
    g_events.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"z.start", "zc.start", "a.update", "b.update",
                                                  "z.update", "zc.update"}));
}

TEST_F(SceneRenewTest, OnlyARestingObjectIsRenewed) {
    EXPECT_FALSE(s->renew(nullptr));
    EXPECT_FALSE(s->renew(z)) << "an active object";
    z->set_active(false);
    EXPECT_TRUE(s->renew(z));
    s->destroy(z);
    EXPECT_FALSE(s->renew(z)) << "a destroyed object";
}

TEST_F(SceneRenewTest, ADelayedDestructionOfTheEarlierLifeNeverComes) {
    s->destroy(z, 0.1f);
    z->set_active(false);
    ASSERT_TRUE(s->renew(z));
    z->set_active(true);
    for (int i = 0; i < 20; ++i) engine.frame(0.02f);
    EXPECT_TRUE(exists(z));
    EXPECT_TRUE(exists(zc));
    // One asked for the new life comes as usual.
    s->destroy(z, 0.1f);
    for (int i = 0; i < 10; ++i) engine.frame(0.02f);
    EXPECT_EQ(s->find("z"), nullptr);
}

// Renewing an object whose behaviours come before the caller's must not make any other
// behaviour miss its frame or have two: the behaviours move after the others once the frame's
// hooks are done.
TEST_F(SceneRenewTest, RenewingFromAFrameHookKeepsEveryOtherFrame) {
    Renewer& p = add<Renewer>(s->create("p"), "p");
    add(s->create("q"), "q");
    engine.frame(0.02f);  // p and q start
    p.target = z;
    g_events.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.update", "z.update", "zc.update", "b.update",
                                                  "p.update", "z.awake", "zc.awake", "q.update"}));
    g_events.clear();
    engine.frame(0.02f);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"z.start", "zc.start", "a.update", "b.update", "p.update",
                                        "q.update", "z.update", "zc.update"}));
}

// Its colliders and bodies come after every one made before it too: two walls a ray meets at
// the same distance come in the order they were made, and a renewed one is the newer.
TEST(SceneRenewPhysics, ARenewedObjectsCollidersComeAfterEveryOther) {
    Engine engine;
    Scene& s = engine.start_empty_scene("renew physics");
    auto wall = [&](const char* name, float x) -> SceneObject& {
        SceneObject& o = s.create(name);
        o.set_position({x, 0, 5});
        Collider::add_box(o, {0.5f, 1, 1});
        o.add<RigidBody>().set_kinematic(true);
        return o;
    };
    SceneObject& first = wall("first", -0.2f);
    wall("second", 0.2f);
    s.flush_creations();
    auto order = [&] {
        std::vector<RayHit> hits;
        s.physics().raycast_all({0, 0, 0}, {0, 0, 1}, 20, hits);
        std::vector<std::string> out;
        for (const RayHit& h : hits) out.push_back(h.object->name);
        return out;
    };
    ASSERT_EQ(order(), (std::vector<std::string>{"first", "second"}));
    first.set_active(false);
    ASSERT_TRUE(s.renew(&first));
    first.set_active(true);
    EXPECT_EQ(order(), (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace zd
