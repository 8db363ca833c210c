// The supply spawner: the resource scatter, its renewal, the single supply case and its distance.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "run/run_fixture.h"

namespace zd::test {
namespace {

TEST(SpawnerTest, ScatterLeavesPlacesDrawnSixOrLessEmpty) {
    RunOptions o;
    o.with_director = false;
    o.resource_places = 40;
    RunWorld w(o);
    // Replays the spawner's draws from a copy of the game's random source: one placement draw
    // per place, then a kind draw for each place that passes.
    Random probe = w.engine.random;
    std::vector<int> draws;
    for (int i = 0; i < o.resource_places; ++i) {
        draws.push_back(probe.range(1, 10));
        if (draws.back() > 6) probe.range(0, 2);
    }
    ASSERT_NE(std::find(draws.begin(), draws.end(), 6), draws.end());
    ASSERT_NE(std::find(draws.begin(), draws.end(), 7), draws.end());

    w.begin();  // the spawner scatters at creation
    const auto& placed = w.re->placed_resources();
    size_t next = 0;
    for (int i = 0; i < o.resource_places; ++i) {
        const Vec3 place = w.re->position[i]->position();
        const bool filled =
            next < placed.size() && distance(placed[next]->position(), place) < 0.01f;
        EXPECT_EQ(filled, draws[i] >= 7) << "place " << i << " drew " << draws[i];
        if (filled) ++next;
    }
    EXPECT_EQ(next, placed.size());
    EXPECT_EQ(w.re->random_spawn_or_not, draws.back());
}

TEST(SpawnerTest, RenewalRemovesWhatIsLeftAndSkipsWhatWasCollected) {
    RunOptions o;
    o.with_director = false;
    o.resource_places = 30;
    RunWorld w(o);
    w.begin();
    const auto found = w.s->find_with_tag("resource");
    const std::vector<Ref<SceneObject>> first(found.begin(), found.end());
    ASSERT_GE(first.size(), 2u);
    w.s->destroy(first[0]);  // collected
    w.frame();
    w.re->detele_resource();
    w.re->set_resource();
    for (SceneObject* r : first) EXPECT_FALSE(exists(r));
    for (SceneObject* r : w.s->find_with_tag("resource"))
        for (const Ref<SceneObject>& old : first) EXPECT_NE(r->ref(), old.owner());
}

TEST(SpawnerTest, OneSupplyCaseAtATime) {
    RunOptions o;
    o.with_director = false;
    RunWorld w(o);
    w.begin();
    EXPECT_EQ(w.re->b, nullptr);
    EXPECT_FLOAT_EQ(w.re->dis_weapoon_case, 0);

    w.re->set_weapon_case();
    w.re->set_weapon_case();
    EXPECT_EQ(w.count_tag("case"), 1);
    EXPECT_EQ(w.re->quality_weapon_case, 1);
    w.frame();
    EXPECT_NEAR(w.re->dis_weapoon_case, distance({0, 0.5f, 12}, {0, 0.9f, 0}), 0.01f);

    // Collected: the case goes and lowers the count; the next frame reads no distance.
    w.s->destroy(w.re->b);
    w.re->quality_weapon_case -= 1;
    w.frame();
    EXPECT_FLOAT_EQ(w.re->dis_weapoon_case, 0);
    w.re->set_weapon_case();
    EXPECT_EQ(w.count_tag("case"), 1);
    EXPECT_EQ(w.re->placed_cases().size(), 2u);
}

}  // namespace
}  // namespace zd::test
