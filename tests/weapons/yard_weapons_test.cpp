// The weapons of the yard as its content file gives them: the loadout in the player's hand, the
// guns with their pools and bullets, and the barrels that go off in a chain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/loader.h"
#include "game/game_behaviours.h"
#include "weapon_fixture.h"
#include "weapons/barrel.h"
#include "weapons/knife.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// Loads the real weapons content into a scratch scene, so a change to that content can fail these
// tests. Each test calls load() before make_player(), and TearDown removes the scratch directory.
class YardWeapons : public WeaponScene {
  protected:
    // The weapons fragment with the yard's ground and a bare player body holding a hand.
    bool load() {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("zd_yard_weapons_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path scenes = fs::path(ZDAYS_CONTENT_DIR) / "scenes";
        fs::copy_file(scenes / "weapons.json", dir / "weapons.json",
                      fs::copy_options::overwrite_existing);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the loader opens it. The ground box is 1 high and centred at -0.5, which puts its top at
        // y = 0.
        std::ofstream(dir / "player_stub.json") << R"({"objects": [
            {"name": "ground", "tag": "ground", "position": [0, -0.5, 0],
             "collider": {"shape": "box", "size": [60, 1, 60]}},
            {"name": "Player", "tag": "Player", "position": [0, 1, 0], "children": [
              {"name": "anchor", "children": [{"name": "cam", "position": [0, 0.7, 0],
                "children": [{"name": "hand"}]}]}]}]})";
        std::ofstream(dir / "main.json")
            << R"({"scene": "yard_t", "include": ["player_stub.json", "weapons.json"]})";
        return load_scene_file(scene, (dir / "main.json").string(), game_behaviours());
    }
    void TearDown() override {
        WeaponScene::TearDown();
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(YardWeapons, LoadoutHangsTheSavedWeaponsInTheHandAndTheRifleFires) {
    // Saved before the load, so the choice is in place however early the loadout reads it.
    prefs().set_int("slot3", 1);  // the ak47
    ASSERT_TRUE(load()) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    Player& p = make_player();
    scene.flush_creations();
    inventory* inv = inventory::instance;
    ASSERT_NE(inv, nullptr);
    // make_player() adds a second object named Player, but only the loaded one has an anchor
    // child, so this path leads to the loaded hand.
    SceneObject* hand = scene.find("Player/anchor/cam/hand");
    EXPECT_EQ(inv->hand, hand);
    ASSERT_TRUE(inv->slot1 && inv->slot2 && inv->slot3);
    EXPECT_EQ(inv->slot1->name, "knife");
    EXPECT_EQ(inv->slot2->name, "scot");
    EXPECT_EQ(inv->slot3->name, "ak47");
    EXPECT_NE(inv->slot1->get<knife>(), nullptr);
    for (SceneObject* o : {inv->slot1, inv->slot2, inv->slot3}) EXPECT_EQ(o->parent(), hand);
    frames(1);
    inv->set_weapon_melee(0);
    // 40 frames give the change of weapon 0.8 s to finish.
    frames(40);
    EXPECT_TRUE(inv->slot1->active_self());

    inv->set_primary_melee(1);
    // The player's weapon changes within the call itself, while the object's active state is
    // checked after the frames below.
    EXPECT_EQ(p.weapon, inv->slot3);
    frames(40);
    ASSERT_TRUE(inv->slot3->active_self());
    EXPECT_FALSE(inv->slot1->active_self());
    gun_pistol* ak = inv->slot3->get<gun_pistol>();
    ASSERT_NE(ak, nullptr);
    ASSERT_NE(ak->pool_gun, nullptr);
    EXPECT_EQ(ak->curr_ammo, ak->max_ammo);
    mobile_control::is_mobile_fire = true;
    // Half a second of held fire. The check asks only that some rounds left the magazine, not how
    // many.
    frames(25);
    mobile_control::is_mobile_fire = false;
    EXPECT_LT(ak->curr_ammo, ak->max_ammo);
    // Without this an empty pool would pass the loop below unchecked.
    ASSERT_FALSE(ak->pool_gun->bullets().empty());
    for (SceneObject* b : ak->pool_gun->bullets()) {
        EXPECT_EQ(b->tag, "bullet");
        EXPECT_FLOAT_EQ(b->get<fps_bullet>()->dmg, 30);
    }
}

TEST_F(YardWeapons, ABulletSetsOffTheBarrelsStandingTogether) {
    ASSERT_TRUE(load()) << (errors.empty() ? "" : errors[0]);
    make_player();
    scene.flush_creations();
    frames(1);
    auto barrels = scene.find_behaviours<barrel>();
    ASSERT_GE(barrels.size(), 4u);
    SceneObject* first = scene.find("barrels/barrel_1");
    ASSERT_NE(first, nullptr);
    // Copied now, because the barrel is expected to be gone after the frames below.
    Vec3 at = first->position();

    // The shot has the tag, a trigger and a moving body but no fps_bullet, so the barrel goes off
    // without any bullet behaviour taking part.
    SceneObject& shot = scene.create("bullet");
    shot.tag = "bullet";
    shot.set_position(at - Vec3{0, 0, 1.5f});
    Collider::add_sphere(shot, 0.05f).set_trigger(true);
    auto& body = shot.add<RigidBody>();
    // Without gravity the shot keeps the height of the barrel it is aimed at.
    body.set_use_gravity(false);
    body.set_velocity({0, 0, 20});
    scene.flush_creations();
    // At 20 units a second the shot covers 0.4 a frame and the 1.5 to the barrel's centre in about
    // four frames. The rest is time for the chain.
    frames(20);
    for (const char* gone : {"barrels/barrel_1", "barrels/barrel_2", "barrels/barrel_3"})
        EXPECT_EQ(scene.find(gone), nullptr) << gone;
    // The fourth barrel shows that the chain has a limit, and the three explosions match the three
    // barrels gone.
    EXPECT_NE(scene.find("barrels/barrel_4"), nullptr);
    EXPECT_EQ(scene.find_with_tag("explosion").size(), 3u);
}

}  // namespace
}  // namespace zd::test
