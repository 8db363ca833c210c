// The scene's pools of short-lived copies (flashes, police bullets, blood): a copy shows at its
// pose for its time and rests after it in the frame a delayed destruction would have come; a
// resting copy is shown again instead of a new one, but only a physics step after it rested;
// copies out at once each get their own; putting away; copies destroyed by something else are
// forgotten.
#include "weapons/effect_pool.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene.h"
#include "platform/services.h"

namespace zd::test {
namespace {

class EffectPoolTest : public ::testing::Test {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    Engine engine;
    Scene& scene = engine.start_empty_scene("effects");
    // A flash with a glow below it, and a spark of its own template.
    ObjectTemplate flash{"flash", [](SceneObject& root) { root.scene().create("glow", &root); }};
    ObjectTemplate spark{"spark", [](SceneObject&) {}};
};

TEST_F(EffectPoolTest, CopyRestsInTheFrameADelayedDestructionWouldCome) {
    frames(1);
    SceneObject* shown = show_pooled(scene, flash, {1, 2, 3}, Quat::euler(0, 90, 0), 0.5f);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->active_in_hierarchy());
    EXPECT_FLOAT_EQ(shown->position().z, 3);
    // A handle: the destroyed object is freed at the end of its frame.
    Ref<SceneObject> destroyed = scene.instantiate(flash, {}, {});
    scene.destroy(destroyed, 0.5f);
    for (int i = 0; i < 40 && exists(destroyed); ++i) {
        EXPECT_TRUE(shown->active_self()) << "frame " << i;
        frames(1);
    }
    ASSERT_FALSE(exists(destroyed));
    EXPECT_FALSE(shown->active_self());
    EXPECT_FALSE(shown->destroyed());
}

TEST_F(EffectPoolTest, RestingCopyIsShownAgainAndCopiesOutAtOnceAreApart) {
    frames(1);
    SceneObject* a = show_pooled(scene, flash, {0, 0, 0}, {}, 0.1f);
    SceneObject* b = show_pooled(scene, flash, {5, 0, 0}, {}, 0.1f);
    SceneObject* other = show_pooled(scene, spark, {0, 0, 0}, {}, 0.1f);
    ASSERT_NE(a, b);
    ASSERT_NE(a, other);
    ASSERT_NE(b, other);
    frames(10);
    ASSERT_FALSE(a->active_self());
    ASSERT_FALSE(b->active_self());
    const size_t objects = scene.object_count();
    SceneObject* again = show_pooled(scene, flash, {7, 8, 9}, {}, 0.1f);
    EXPECT_TRUE(again == a || again == b);
    EXPECT_TRUE(again->active_in_hierarchy());
    EXPECT_FLOAT_EQ(again->position().x, 7);
    EXPECT_TRUE(again->find_child("glow")->active_in_hierarchy()) << "its children show with it";
    EXPECT_EQ(scene.object_count(), objects);
    // Shown again, it lasts its new time, not what was left of the old one.
    frames(3);
    EXPECT_TRUE(again->active_self());
    frames(5);
    EXPECT_FALSE(again->active_self());
}

// Each reference to a content template holds a recipe of its own (each bullet its own spark):
// what makes the same copies shares one pool, and a pool can be filled before the fight.
TEST_F(EffectPoolTest, TemplatesOfOneSourceAndNameShareAPoolThatCanBeFilledAhead) {
    frames(1);
    const int library = 0, other_library = 0;
    auto from = [](const int& source, const char* name) {
        ObjectTemplate t{name, [](SceneObject&) {}};
        t.source = &source;
        return t;
    };
    const ObjectTemplate spark_a = from(library, "spark"), spark_b = from(library, "spark");
    const ObjectTemplate elsewhere = from(other_library, "spark"), blood = from(library, "blood");
    keep_pooled(scene, spark_a, 3);
    const size_t objects = scene.object_count();
    keep_pooled(scene, spark_b, 2);  // already full
    EXPECT_EQ(scene.object_count(), objects);
    std::vector<SceneObject*> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(show_pooled(scene, i % 2 ? spark_a : spark_b, {float(i), 0, 0}, {}, 0.1f));
    EXPECT_EQ(scene.object_count(), objects) << "the three made ahead, one pool for both";
    for (SceneObject* o : shown) EXPECT_TRUE(o && o->active_in_hierarchy());
    show_pooled(scene, spark_a, {}, {}, 0.1f);  // a fourth out at once: the pool grows
    EXPECT_EQ(scene.object_count(), objects + 1);
    show_pooled(scene, elsewhere, {}, {}, 0.1f);  // another source, another pool
    show_pooled(scene, blood, {}, {}, 0.1f);      // another name, another pool
    EXPECT_EQ(scene.object_count(), objects + 3);
}

TEST_F(EffectPoolTest, PutAwayRestsAPooledCopyAndDestroysAnyOtherObject) {
    frames(1);
    SceneObject* shown = show_pooled(scene, spark, {}, {}, 10);
    put_away(*shown);
    EXPECT_FALSE(shown->active_self());
    EXPECT_FALSE(shown->destroyed());
    frames(1);
    EXPECT_EQ(show_pooled(scene, spark, {}, {}, 10), shown);
    SceneObject& plain = scene.create("plain");
    put_away(plain);
    EXPECT_TRUE(plain.destroyed());
}

TEST_F(EffectPoolTest, CopyDestroyedBySomethingElseIsReplaced) {
    frames(1);
    SceneObject* shown = show_pooled(scene, spark, {}, {}, 0.02f);
    frames(3);
    ASSERT_FALSE(shown->active_self());
    scene.destroy(shown);
    SceneObject* next = show_pooled(scene, spark, {}, {}, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, shown);
    EXPECT_TRUE(next->active_in_hierarchy());
    EXPECT_EQ(show_pooled(scene, ObjectTemplate{}, {}, {}, 1), nullptr);
}

// A copy that went to rest is shown again only after a physics step: the physics has seen it
// leave by then, so a reused shot hears a new entry into what it touched before, and a frame has
// been drawn without it, so its effects start over.
TEST_F(EffectPoolTest, CopyIsShownAgainOnlyAfterAPhysicsStepAndTouchesAnew) {
    struct Touch : Behaviour {
        const char* type_name() const override { return "Touch"; }
        void on_trigger_enter(const Contact&) override {
            ++*entries;
            put_away(object());
        }
        int* entries = nullptr;
    };
    int entries = 0;
    ObjectTemplate shot{"shot", [&entries](SceneObject& root) {
                            Collider::add_sphere(root, 0.2f).set_trigger(true);
                            root.add<RigidBody>().set_kinematic(true);
                            root.add<Touch>().entries = &entries;
                        }};
    Collider::add_box(scene.create("wall"), {2, 2, 2});
    frames(1);
    SceneObject* first = show_pooled(scene, shot, {0, 0, 0}, {}, 10);
    frames(1);
    ASSERT_EQ(entries, 1);
    ASSERT_FALSE(first->active_self());
    SceneObject* second = show_pooled(scene, shot, {0, 0, 0}, {}, 10);
    EXPECT_NE(second, first) << "not in the frame the first went to rest";
    frames(1);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(show_pooled(scene, shot, {0, 0, 0}, {}, 10), first);
    frames(1);
    EXPECT_EQ(entries, 3) << "the reused copy enters the wall again";
}

}  // namespace
}  // namespace zd::test
