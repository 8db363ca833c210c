// The yard's supplies as the content file gives them: the templates the spawner copies, the
// boxes lying about, and the supply case with the yard's guns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/Music_ingame_manager.h"
#include "content/loader.h"
#include "game/game_behaviours.h"
#include "pickups/Ammo.h"
#include "pickups/batterry.h"
#include "pickups/box_genade.h"
#include "pickups/health.h"
#include "pickups/pick_up.h"
#include "pickups/weapon_case.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "player/Player.h"
#include "run/endgame.h"
#include "run/spawn_re.h"
#include "weapons/gun_pistol.h"
#include "weapons/inventory.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Loads the game's own weapon and pick-up content beside a small stub scene, stands a player body
// on the supplies and checks what they give. A test calls load(), make_player() and start() in
// that order, so the Player instance is set before the first frame, and start() finds the body
// that stand_at() moves. Contacts come from frames(), which runs the whole engine; gains are then
// read from endgame's tallies, the Player's gauges and the inventory's slots. That state outlives
// a scene, so it is cleared before and after each test.
class PickupYard : public ::testing::Test {
  protected:
    void SetUp() override {
        endgame::reset();
        Player::instance = nullptr;
        inventory::instance = nullptr;
        capture_errors(&errors);
    }
    void TearDown() override {
        // Capture ends while errors is still alive: the members are destroyed after TearDown, and
        // errors goes before the engine, which is declared earlier.
        capture_errors(nullptr);
        endgame::reset();
        // Both instances point into this test's scene, which dies with the fixture; left set, they
        // would dangle in the next test.
        Player::instance = nullptr;
        inventory::instance = nullptr;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The pick-ups fragment with the yard's weapons, a bare player body holding a hand, the
    // world cues and a spawner that names the pick-up templates, as the run's fragment will.
    bool load() {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("zd_yard_pickups_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::path scenes = fs::path(ZDAYS_CONTENT_DIR) / "scenes";
        for (const char* f : {"weapons.json", "pickups.json"})
            fs::copy_file(scenes / f, dir / f, fs::copy_options::overwrite_existing);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before load_scene_file() reads it. The stub's "Player" has a body and the
        // anchor/cam/hand chain but no Player behaviour; the names with @ are templates the copied
        // files have to supply.
        std::ofstream(dir / "run_stub.json") << R"({"objects": [
            {"name": "ground", "tag": "ground", "position": [0, -0.5, 0],
             "collider": {"shape": "box", "size": [60, 1, 60]}},
            {"name": "Player", "tag": "Player", "layer": 11, "position": [0, 0.05, -6],
             "collider": {"shape": "capsule", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
             "body": {"mass": 70, "gravity": false, "freeze_rotation": true},
             "children": [{"name": "anchor", "children": [{"name": "cam", "position": [0, 1.6, 0],
               "children": [{"name": "hand"}]}]}]},
            {"name": "WorldCues", "audio": {},
             "behaviours": [{"type": "Music_ingame_manager", "fields": {"take_resource": "pickup_1"}}]},
            {"name": "SupplySpawner", "children": [{"name": "drop", "position": [0, 0.05, 6]}],
             "behaviours": [{"type": "spawn_re", "fields": {
               "resource": ["@pickup_potion1", "@pickup_potion2", "@pickup_pill", "@pickup_dna"],
               "weaponcase": "@pickup_weapon_case",
               "position_weaponcase": ["SupplySpawner/drop"]}}]}]})";
        std::ofstream(dir / "main.json") << R"({"scene": "yard_t", "include":
            ["run_stub.json", "weapons.json", "pickups.json"]})";
        return load_scene_file(scene, (dir / "main.json").string(), game_behaviours());
    }

    // A player whose own hooks do not run: the pick-ups read and change its gauges.
    Player& make_player() {
        // This object only carries the gauges; what touches the supplies is the stub's separate
        // "Player" body. As no hook fills them in, the instance and the gauges are set by hand.
        SceneObject& o = scene.create("player_state");
        Player& p = o.add<Player>();
        o.set_active(false);
        Player::instance = &p;
        p.max_hp = 100;
        p.curr_hp = 50;
        p.max_batt = 100;
        p.curr_batt = 10;
        p.max_quantity_genade = 3;
        p.quantity_genade = 0;
        return p;
    }
    void start() {
        scene.flush_creations();
        body = scene.find("Player");
        frames(1);
    }
    // Stands the body on a spot (its feet at the spot's height).
    void stand_at(Vec3 p) { body->set_position(p); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    int cues() const { return engine.audio.count_plays("pickup_1"); }

    Engine engine;
    Scene& scene = engine.start_empty_scene("yard_t");
    std::vector<std::string> errors;
    fs::path dir;
    SceneObject* body = nullptr;
};

TEST_F(PickupYard, SpawnerResourceTemplatesEachAddTheirOwnTally) {
    ASSERT_TRUE(load()) << (errors.empty() ? "" : errors[0]);
    make_player();
    start();
    // errors[0] is evaluated only when the check fails, since gtest skips the streamed message on
    // success, and then the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors[0];
    spawn_re* sp = spawn_re::instance;
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->resource.size(), 4u);
    Vec3 spot{-3, 0.05f, 20};
    stand_at(spot);
    for (const ObjectTemplate& t : sp->resource) {
        SceneObject* r = scene.instantiate(t, spot);
        ASSERT_NE(r, nullptr);
        Collider* c = r->get<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->is_trigger()) << r->name;
        frames(1);
        EXPECT_TRUE(r->destroyed()) << r->name;
    }
    EXPECT_EQ(endgame::potion1, 1);
    EXPECT_EQ(endgame::potion2, 1);
    EXPECT_EQ(endgame::pill, 1);
    EXPECT_EQ(endgame::dna, 1);
    // Unlike the boxes and the case in the tests below, these four resources are expected to play
    // no pickup_1 cue.
    EXPECT_EQ(cues(), 0);
}

TEST_F(PickupYard, BoxesLyingAboutAreTakenWhereTheyLie) {
    ASSERT_TRUE(load()) << (errors.empty() ? "" : errors[0]);
    Player& p = make_player();
    start();
    ASSERT_NE(inventory::instance, nullptr);
    SceneObject* gun = inventory::instance->slot2;
    ASSERT_TRUE(exists(gun));
    gun_pistol& pistol = *gun->get<gun_pistol>();
    // With the player's hooks off, the held gun has to be named by hand; the ammo box's gain is
    // then looked for in this gun's reserve.
    p.weapon = gun;
    std::vector<Ammo*> ammo = scene.find_behaviours<Ammo>();
    std::vector<health*> medkits = scene.find_behaviours<health>();
    std::vector<batterry*> batteries = scene.find_behaviours<batterry>();
    std::vector<box_genade*> genades = scene.find_behaviours<box_genade>();
    ASSERT_FALSE(ammo.empty());
    ASSERT_FALSE(medkits.empty());
    ASSERT_FALSE(batteries.empty());
    ASSERT_FALSE(genades.empty());

    // Taken, a box is destroyed and freed: what it gives is read before.
    auto take = [&](Behaviour& b) {
        SceneObject& o = b.object();
        // The name is copied and the box held through a Ref because o must not be touched once the
        // frames below have freed it. A failed ASSERT here leaves only the lambda, not the test.
        const std::string name = o.name;
        ASSERT_NE(o.get<Collider>(), nullptr) << name;
        EXPECT_TRUE(o.get<Collider>()->is_trigger()) << name;
        const Ref<SceneObject> held = &o;
        stand_at(o.position());
        frames(2);
        EXPECT_FALSE(exists(held)) << name;
    };
    int reserve = pistol.curr_capital_ammo;
    const int ammo_box = ammo[0]->ammo_box;
    take(*ammo[0]);
    // ammo_box is a percentage of the gun's largest reserve: a box of 50 on a gun with a maximum
    // of 90 adds 45.
    EXPECT_EQ(pistol.curr_capital_ammo, reserve + pistol.max_capital_ammo * ammo_box / 100);
    const int hp_box = medkits[0]->hp_box;
    take(*medkits[0]);
    EXPECT_FLOAT_EQ(p.curr_hp, 50.0f + static_cast<float>(hp_box));
    const auto power_batt = batteries[0]->power_batt;
    take(*batteries[0]);
    EXPECT_FLOAT_EQ(p.curr_batt, 10.0f + static_cast<float>(power_batt));
    const int quantity = genades[0]->quantity;
    take(*genades[0]);
    EXPECT_EQ(p.quantity_genade, quantity);
    EXPECT_EQ(cues(), 4);
}

TEST_F(PickupYard, DroppedCaseSwapsInOneOfTheYardGuns) {
    ASSERT_TRUE(load()) << (errors.empty() ? "" : errors[0]);
    Player& p = make_player();
    start();
    spawn_re& sp = *spawn_re::instance;
    inventory& inv = *inventory::instance;
    const Ref<SceneObject> old2 = inv.slot2;
    const Ref<SceneObject> old3 = inv.slot3;
    sp.set_weapon_case();
    ASSERT_TRUE(exists(sp.b));
    const Ref<SceneObject> box = sp.b;
    ASSERT_NE(box->get<Collider>(), nullptr);
    EXPECT_FALSE(box->get<Collider>()->is_trigger());  // the player bumps into it
    frames(1);
    weapon_case& wc = *box->get<weapon_case>();
    EXPECT_GE(wc.rate_weapon, 0);
    EXPECT_LE(wc.rate_weapon, 1);
    // Read now, because wc is gone once the case is taken. Above 0.5 the new gun goes to slot3,
    // otherwise to slot2: 0.7 replaces slot3, and exactly 0.5 replaces slot2.
    bool primary = wc.rate_weapon > 0.5f;
    // Walk up against the case's side.
    stand_at(box->position() + Vec3{0.6f + 0.35f - 0.005f, 0, 0});
    // The body stands 0.945 from the case's centre: 0.6 for the case's side plus the capsule's
    // radius of 0.35, less 0.005 so that the two overlap slightly and a contact arises.
    frames(1);
    EXPECT_FALSE(exists(box));
    EXPECT_EQ(sp.quality_weapon_case, 0);
    EXPECT_EQ(cues(), 1);
    SceneObject* found = primary ? inv.slot3 : inv.slot2;
    EXPECT_FALSE(exists(primary ? old3 : old2));
    EXPECT_TRUE(exists(primary ? old2 : old3));
    ASSERT_TRUE(exists(found));
    EXPECT_NE(found->get<gun_pistol>(), nullptr);
    EXPECT_EQ(found->parent(), scene.find("Player/anchor/cam/hand"));
    EXPECT_EQ(p.weapon, found);
}

}  // namespace
}  // namespace zd
