// Every map as shipped: a zombie let loose at any of the director's spawn points reaches the
// player at any of the map's three start positions. Zombies run straight at the player and slide
// along what they touch, so a house or a fence in the wrong place leaves them pinned against it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "enemies/Normal_zombie.h"
#include "platform/engine.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/scene.h"
#include "player/Player.h"
#include "run/gamemanager.h"
#include "run/spawn_re.h"

namespace zd {
namespace {

constexpr float kReach = 2.0f;   // metres from the player that count as arrived
constexpr float kBound = 90.0f;  // seconds of game time a zombie may take
constexpr float kStep = 0.02f;

float flat_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::vector<SceneObject*> children_of(Scene& s, const std::string& path) {
    SceneObject* o = s.find(path);
    return o ? o->children() : std::vector<SceneObject*>{};
}

struct Map {
    const char* scene;
};
void PrintTo(const Map& m, std::ostream* os) {
    *os << m.scene;
}

class MapReach : public ::testing::TestWithParam<Map> {};

TEST_P(MapReach, AZombieFromEverySpawnPointReachesEveryStartPosition) {
    // The run's start is class-wide and never lowered: a run played before this one in the same
    // process would have hunger end this long walk in the results scene.
    gamemanager::is_game_start = false;
    Engine e(make_memory_store(), 7);
    register_game_content(e, GameSetup{});
    ASSERT_TRUE(e.load_scene_now(GetParam().scene));
    e.frame(kStep);

    Scene& s = *e.scene();
    gamemanager* gm = s.find_behaviour<gamemanager>();
    ASSERT_NE(gm, nullptr);
    // The director's spawn points are the world's own, and the map keeps its supply places.
    const std::vector<Ref<SceneObject>> spawns = gm->spawn_point;
    ASSERT_GE(spawns.size(), 12u);
    for (SceneObject* p : spawns) ASSERT_NE(p, nullptr);
    spawn_re* supplies = s.find_behaviour<spawn_re>();
    ASSERT_NE(supplies, nullptr);
    EXPECT_GE(supplies->position.size(), 20u);
    EXPECT_GE(supplies->position_weaponcase.size(), 3u);
    const std::vector<SceneObject*> starts = children_of(s, "MapPoints/starts");
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_FALSE(gm->enemy.empty());
    const ObjectTemplate walker = gm->enemy.front();
    gm->object().set_active(false);  // no director: only the zombies let loose here

    // One zombie at a time, so that what stops one is the map and never another zombie.
    std::vector<std::string> failures;
    for (SceneObject* goal : starts) {
        for (SceneObject* from : spawns) {
            ASSERT_NE(Player::instance, nullptr);
            SceneObject& player = Player::instance->object();
            const Vec3 start = goal->position();
            player.set_position({start.x, start.y + 0.05f, start.z});
            SceneObject* z = s.instantiate(walker, from->position() + Vec3{0, 0.05f, 0});
            Normal_zombie* nz = z->get<Normal_zombie>();
            ASSERT_NE(nz, nullptr);
            nz->distance_run = 1000;  // chase from anywhere on the map
            bool arrived = false;
            for (float t = 0; t < kBound && !arrived; t += kStep) {
                e.frame(kStep);
                arrived = flat_distance(z->position(), player.position()) < kReach;
            }
            if (!arrived) {
                std::ostringstream m;
                const Vec3 at = z->position();
                m << from->name << " -> " << goal->name << " (stopped at " << at.x << ", " << at.z
                  << (nz->isdie ? ", dead" : "") << ")";
                failures.push_back(m.str());
            }
            s.destroy(z);  // before it bites
            e.frame(kStep);
        }
    }
    std::ostringstream all;
    for (const std::string& f : failures) all << "\n  " << f;
    EXPECT_TRUE(failures.empty()) << GetParam().scene << ": no run within " << kBound << " s for"
                                  << all.str();
}

INSTANTIATE_TEST_SUITE_P(Maps, MapReach,
                         ::testing::Values(Map{"Maingameplay"}, Map{"map_island"},
                                           Map{"training"}));

}  // namespace
}  // namespace zd
