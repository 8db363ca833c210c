// Scene registration from the content folder, the launch hooks, and the yard scene.
#include "content/game_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "bot/launch_aids.h"
#include "content/loader.h"
#include "content/test_behaviours.h"
#include "game/game_behaviours.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

class GameContent : public ::testing::Test {
  protected:
    void SetUp() override { capture_errors(&errors); }
    void TearDown() override { capture_errors(nullptr); }
    std::vector<std::string> errors;
};

TEST_F(GameContent, RegistersMainFilesOnlyAndSkipsBrokenOnes) {
    fs::path dir = fs::path(::testing::TempDir()) / "zdays_scenes";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "arena.json") << R"({"scene": "arena", "include": ["arena_world.json"]})";
    std::ofstream(dir / "arena_world.json") << R"({"objects": [{"name": "floor"}]})";
    std::ofstream(dir / "copy.json") << R"({"scene": "arena"})";
    std::ofstream(dir / "broken.json") << R"({"scene": )";
    std::ofstream(dir / "notes.txt") << "not content";

    Engine e;
    EXPECT_EQ(register_scene_files(e, dir.string(), test::test_registry()), 1);
    EXPECT_EQ(e.scene_list(), std::vector<std::string>{"arena"});
    ASSERT_EQ(errors.size(), 2u);  // the broken file, and the second "arena"
    EXPECT_NE(errors[0].find("broken.json:1:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("copy.json: scene 'arena' is already given by"), std::string::npos)
        << errors[1];

    ASSERT_TRUE(e.load_scene_now("arena"));
    EXPECT_NE(e.scene()->find("floor"), nullptr);
    fs::remove_all(dir);
}

TEST_F(GameContent, ContentFolderCanBeMovedByTheEnvironment) {
    const std::string built = content_dir();
    EXPECT_TRUE(fs::is_regular_file(fs::path(built) / "scenes" / "yard.json")) << built;
    setenv("ZDAYS_CONTENT_DIR", "/nowhere/zdays", 1);
    EXPECT_EQ(content_dir(), "/nowhere/zdays");
    Engine e;
    register_game_content(e, GameSetup{});
    EXPECT_FALSE(e.has_scene("yard"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/nowhere/zdays/scenes"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ZDAYS_CONTENT_DIR"), std::string::npos) << errors[0];
    unsetenv("ZDAYS_CONTENT_DIR");
    EXPECT_EQ(content_dir(), built);
}

// The launch aids go in only when asked: the bot's counts join the report with --bot alone, and
// the run's figures are always there.
TEST_F(GameContent, LaunchAidsGoInOnlyWhenAsked) {
    for (bool bot : {false, true}) {
        Engine e;
        GameSetup setup;
        setup.bot = bot;
        register_game_content(e, setup);
        ASSERT_TRUE(e.load_scene_now("yard"));
        e.frame(0.02f);
        nlohmann::json report;
        add_run_report(e, report);
        EXPECT_TRUE(report.contains("day"));
        EXPECT_TRUE(report.contains("kills"));
        EXPECT_EQ(report.contains("shots"), bot) << report.dump();
    }
}

// The world alone, with the game's behaviours: the part of the yard this folder owns.
TEST_F(GameContent, YardWorldIsAWalledYardAtNight) {
    Engine e;
    Scene& s = e.start_empty_scene("yard");
    ASSERT_TRUE(load_scene_file(s, content_dir() + "/scenes/yard_world.json", game_behaviours()))
        << (errors.empty() ? "" : errors[0]);
    SceneObject* ground = s.find("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag, "ground");
    ASSERT_NE(ground->get<Collider>(), nullptr);
    EXPECT_GE(ground->get<Collider>()->size().x, 60);
    EXPECT_EQ(s.find("walls")->children().size(), 4u);
    EXPECT_FALSE(s.find_with_tag("object").empty());  // crates
    int point_lights = 0, moons = 0;
    for (SceneObject* o : s.live_objects())
        if (Light* l = o->get<Light>()) (l->kind == LightKind::Point ? point_lights : moons)++;
    EXPECT_GE(point_lights, 3);
    EXPECT_EQ(moons, 1);
    ASSERT_NE(s.find("Canvas"), nullptr);
    EXPECT_TRUE(s.find("Canvas")->get<UiRect>()->screen);
    EXPECT_EQ(s.find("Canvas")->parent(), nullptr);
}

// The yard, registered from a content folder named by the environment (a copy of the game's),
// with its settings, and it runs.
TEST_F(GameContent, YardLoadsWithItsSettingsAndRuns) {
    fs::path dir = fs::path(::testing::TempDir()) / ("zdays_yard_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const auto& f : fs::directory_iterator(fs::path(content_dir()) / "scenes"))
        fs::copy_file(f.path(), dir / "scenes" / f.path().filename());
    setenv("ZDAYS_CONTENT_DIR", dir.c_str(), 1);
    Engine e;
    register_game_content(e, GameSetup{});
    unsetenv("ZDAYS_CONTENT_DIR");
    EXPECT_EQ(first_scene_name(), "intro");
    ASSERT_TRUE(e.has_scene("yard"));
    ASSERT_TRUE(e.load_scene_now("yard")) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(e.render.ambient_intensity, 0.3f);
    EXPECT_FLOAT_EQ(e.render.fog_density, 0.08f);
    EXPECT_LT(e.render.sky_color.b, 0.2f);  // a night sky
    EXPECT_NE(e.scene()->find("ground"), nullptr);
    EXPECT_NE(e.scene()->find("Canvas"), nullptr);
    for (int i = 0; i < 50; ++i) e.frame(0.02f);
    EXPECT_NE(e.scene(), nullptr);
    fs::remove_all(dir);
}

// What the frontend draws over the view comes from components the scene files put on the game's
// objects, in every scene that plays a run: the frontend knows no object name or tag.
TEST_F(GameContent, RunScenesTellTheFrontendWhatToDrawOverTheView) {
    for (const char* name : {"yard", "Maingameplay", "map_island", "training"}) {
        SCOPED_TRACE(name);
        Engine e;
        register_game_content(e, GameSetup{});
        ASSERT_TRUE(e.load_scene_now(name)) << (errors.empty() ? "" : errors[0]);
        Scene& s = *e.scene();
        std::map<ScreenEffect, int> overlays;
        int flashes = 0, motions = 0, radars = 0, markers = 0, enemies = 0;
        for (SceneObject* o : s.live_objects()) {
            if (auto* ov = o->get<ScreenOverlay>()) ++overlays[ov->effect];
            if (auto* f = o->get<ScreenFlash>()) flashes += f->trigger == "is_get_hit";
            if (auto* m = o->get<CameraMotion>()) motions += o->get<Camera>() && !m->shake.empty();
            radars += o->get<UiRadar>() != nullptr;
        }
        EXPECT_EQ(overlays[ScreenEffect::NightVision], 1);
        EXPECT_EQ(overlays[ScreenEffect::Scope], 1);
        EXPECT_EQ(flashes, 1);
        EXPECT_EQ(motions, 1);
        EXPECT_EQ(radars, 1);
        // Every enemy the director sends is a radar dot.
        for (int i = 0; i < 400 && enemies < 3; ++i) {
            e.frame(0.02f);
            enemies = markers = 0;
            for (SceneObject* o : e.scene()->find_with_tag("enemy")) {
                ++enemies;
                markers += o->get<RadarMarker>() != nullptr;
            }
        }
        EXPECT_GT(enemies, 0);
        EXPECT_EQ(markers, enemies);
    }
}

}  // namespace
}  // namespace zd
