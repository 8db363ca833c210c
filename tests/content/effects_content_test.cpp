// The effects in content: every effect the game spawns (muzzle flashes, hit effects, blasts)
// says how it looks with particles, and the loader reads them whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/game_content.h"
#include "content/loader.h"
#include "content/test_behaviours.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/effects.h"
#include "platform/render/render.h"
#include "platform/render/water.h"

namespace zd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fields of behaviours that name the effect a behaviour spawns.
const std::set<std::string> kEffectFields = {"partical",   "partical_hit", "partical_light",
                                             "fire_light", "bomb",         "s7_bomb"};

// Walks the JSON to any depth and adds to out the names of the templates that effect fields point
// to. A reference is a string that starts with "@", stored without the sign: {"bomb":
// "@blast_piggy"} adds "blast_piggy". Nothing is removed from out, so one set can gather the
// references of many files.
void find_effect_refs(const json& v, std::set<std::string>& out) {
    if (v.is_object()) {
        for (auto& [key, x] : v.items()) {
            if (kEffectFields.count(key) && x.is_string() && x.get<std::string>().starts_with("@"))
                out.insert(x.get<std::string>().substr(1));
            // Goes down into the value whatever its key, as references can sit at any depth. A
            // number, string or null matches neither branch and ends the walk.
            find_effect_refs(x, out);
        }
    } else if (v.is_array()) {
        for (const json& x : v) find_effect_refs(x, out);
    }
}

TEST(EffectsContent, EverySpawnedEffectAndBlastHasParticlesAndNoGlowingBall) {
    std::map<std::string, json> templates;
    std::set<std::string> effects;
    // All the files are read before anything is checked: directory order is unspecified, and a
    // file may name an effect whose template stands in another.
    for (const auto& f : fs::directory_iterator(fs::path(content_dir()) / "scenes")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        // The last argument lets the files carry comments. Exceptions are on, so a malformed file
        // fails the test here.
        json j = json::parse(in, nullptr, true, true);
        if (j.contains("templates"))
            for (auto& [name, t] : j["templates"].items()) {
                templates[name] = t;
                // A blast counts by its tag even if no field in kEffectFields refers to it.
                if (t.value("tag", "") == "explosion") effects.insert(name);
            }
        find_effect_refs(j, effects);
    }
    // Without a lower bound, an empty set would let the loop below pass having checked nothing.
    ASSERT_GE(effects.size(), 8u) << "the flashes, hits and blasts are all found";
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        // Must come before templates[name], which would insert a null entry for a name that is
        // missing.
        ASSERT_TRUE(templates.count(name));
        const json& t = templates[name];
        ASSERT_TRUE(t.contains("particles"));
        // A mesh is optional, and value() throws on anything but an object, hence both tests. An
        // object without a "shape" reads as "" and passes.
        if (t.contains("mesh") && t["mesh"].is_object()) {
            EXPECT_NE(t["mesh"].value("shape", ""), "sphere");
        }
    }
    for (const char* name :
         {"weapon_muzzle_flash", "weapon_spark", "weapon_blood_hit", "explosion_genade",
          "explosion_barrel", "blast_piggy", "blast_gorilla", "police_muzzle_flash"})
        EXPECT_TRUE(effects.count(name)) << name;
}

TEST(EffectsContent, TheLoaderReadsEachEffectOfAnObject) {
    std::vector<std::string> errors;
    capture_errors(&errors);
    fs::path dir = fs::path(::testing::TempDir()) / "zdays_effects_content";
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the loader opens it.
    std::ofstream(dir / "main.json") << R"({"objects": [{"name": "boom", "particles": [
        {"kind": "fireball", "size": 2.5, "color": [1, 0.5, 0.2], "count": 12, "seconds": 0.9,
         "speed": 3, "shake": 18},
        {"kind": "smoke"}]}]})";
    Engine engine;
    Scene& scene = engine.start_empty_scene("effects");
    ASSERT_TRUE(load_scene_file(scene, (dir / "main.json").string(), test::test_registry()))
        << (errors.empty() ? "" : errors[0]);
    capture_errors(nullptr);
    scene.flush_creations();
    std::vector<const ParticleEffect*> found;
    // The object carries two components of the same type, so the whole list is walked instead of
    // asking get() for one. The indexes below rely on the components keeping the order of the JSON
    // array.
    for (auto& c : scene.find("boom")->components())
        if (auto* p = dynamic_cast<const ParticleEffect*>(c.get())) found.push_back(p);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->kind, ParticleKind::Fireball);
    EXPECT_FLOAT_EQ(found[0]->size, 2.5f);
    EXPECT_EQ(found[0]->count, 12);
    EXPECT_FLOAT_EQ(found[0]->seconds, 0.9f);
    EXPECT_FLOAT_EQ(found[0]->shake, 18);
    // Green is the middle value of 1, 0.5 and 0.2, so swapping it with another channel would show.
    EXPECT_FLOAT_EQ(found[0]->color.g, 0.5f);
    EXPECT_EQ(found[1]->kind, ParticleKind::Smoke);
    // The smoke entry gives only its kind: 0 is the default, and the fireball's 18 has not carried
    // over.
    EXPECT_FLOAT_EQ(found[1]->shake, 0);
    fs::remove_all(dir);
}

// The island's sea is drawn as water breaking on the wet sand's edge, as its world file says.
TEST(EffectsContent, TheIslandsSeaIsWaterWithItsShore) {
    std::vector<std::string> errors;
    capture_errors(&errors);
    Engine engine;
    Scene& scene = engine.start_empty_scene("island");
    ASSERT_TRUE(
        load_scene_file(scene, content_dir() + "/scenes/island_world.json", game_behaviours()))
        << (errors.empty() ? "" : errors[0]);
    capture_errors(nullptr);
    scene.flush_creations();
    const SceneObject* sea = scene.find("sea");
    ASSERT_NE(sea, nullptr);
    const Water* water = sea->get<Water>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(sea->get<MeshRenderer>(), nullptr);
    const SceneObject* ground = scene.find("ground");
    ASSERT_NE(ground, nullptr);
    // size.x is the full width of the ground, so half of it is the radius: a ground 100 wide would
    // need a shore_radius of 50.
    EXPECT_FLOAT_EQ(water->shore_radius, ground->get<MeshRenderer>()->size.x / 2)
        << "the foam breaks where the wet sand ends";
    EXPECT_GT(water->waves, 0);
}

}  // namespace
}  // namespace zd
