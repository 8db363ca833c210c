// A shared fragment and a file that includes it with a few values of its own: "overrides" replace
// given behaviour fields of objects and templates loaded before; a missing optional include is
// reported with the file that lists it, and the scene loads without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/loader.h"
#include "content/test_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

namespace fs = std::filesystem;
using test::Probe;

// The shared part: a director with two fields, a child under a canvas, and a template.
const char* kShared = R"({
  "templates": {"walker": {"behaviours": [{"type": "probe", "fields": {"count": 2, "speed": 2.0}}],
                           "children": [{"name": "eye", "behaviours": [{"type": "probe", "fields": {"label": "dim"}}]}]}},
  "objects": [
    {"name": "Canvas"},
    {"name": "hud", "parent": "Canvas", "children": [
      {"name": "clock", "behaviours": [{"type": "probe", "fields": {"label": "00:00"}}]}]},
    {"name": "Director", "behaviours": [{"type": "probe", "fields": {"count": 4, "speed": 1.0, "spawn": "@walker"}}]}
  ]
})";

// Each test gets its own folder and engine. A test passes its files as text to load, which writes
// them and loads main.json into a new scene; the test then reads the probes in that scene or the
// messages gathered in errors.
class Overrides : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is a member of the fixture, so TearDown detaches it with a null pointer before
        // the fixture is destroyed.
        capture_errors(&errors);
        // The test's own name is part of the path, so tests of this fixture that run at the same
        // time in separate processes don't delete each other's files.
        dir = fs::path(::testing::TempDir()) /
              ("zdays_overrides_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted may have left files here, and a stale one could satisfy an
        // include that should be missing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        capture_errors(nullptr);
        fs::remove_all(dir);
    }
    // The map must hold "main.json", since that is the file loaded; the others matter only if it
    // includes them. The result is the loader's own, and creations are flushed after a refused
    // load too. Each call starts another empty scene and points scene at it, so a test may call
    // this repeatedly.
    bool load(const std::map<std::string, std::string>& files) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the loader reads it.
        for (auto& [name, text] : files) std::ofstream(dir / name) << text;
        scene = &engine.start_empty_scene("overrides");
        bool ok = load_scene_file(*scene, (dir / "main.json").string(), registry);
        scene->flush_creations();
        return ok;
    }

    std::vector<std::string> errors;
    BehaviourRegistry registry = test::test_registry();
    Engine engine;
    // Null until load runs; the engine made the scene and the fixture does not delete it.
    Scene* scene = nullptr;
    fs::path dir;
};

// Covers the four kinds of target: a root object, a child by its slash path, a template by "@name"
// and a template's child by "@name/child". Values left out of an override must keep what the
// shared file gave, as count 4 and speed 2.0 do here.
TEST_F(Overrides, ReplaceTheGivenValuesOfObjectsAndTemplates) {
    ASSERT_TRUE(load({{"shared.json", kShared},
                      {"main.json", R"({"scene": "m", "include": ["shared.json"], "overrides": {
                          "Director": {"probe": {"speed": 3.5}},
                          "Canvas/hud/clock": {"probe": {"label": "05:00"}},
                          "@walker": {"probe": {"count": 7}},
                          "@walker/eye": {"probe": {"label": "bright"}}}})"}}))
        << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    Probe& director = *scene->find("Director")->get<Probe>();
    EXPECT_FLOAT_EQ(director.speed, 3.5f);
    EXPECT_EQ(director.count, 4);  // not overridden: the shared value
    EXPECT_EQ(scene->find("Canvas/hud/clock")->get<Probe>()->label, "05:00");
    // The template can only be checked through a copy. Its count goes from 2 to 7, its speed stays
    // 2.0, and the child "eye" turns from "dim" to "bright".
    SceneObject& copy = *scene->instantiate(director.spawn, {});
    scene->flush_creations();
    EXPECT_EQ(copy.get<Probe>()->count, 7);
    EXPECT_FLOAT_EQ(copy.get<Probe>()->speed, 2.0f);
    ASSERT_FALSE(copy.children().empty());
    EXPECT_EQ(copy.children()[0]->get<Probe>()->label, "bright");
}

// Overrides reach only the files loaded before theirs: a second map keeps the shared values.
TEST_F(Overrides, LeaveTheSharedFileAsItIsForOtherScenes) {
    ASSERT_TRUE(
        load({{"shared.json", kShared}, {"main.json", R"({"scene": "m", "include": ["shared.json"],
                          "overrides": {"Director": {"probe": {"count": 9}}}})"}}));
    EXPECT_EQ(scene->find("Director")->get<Probe>()->count, 9);
    // The second file includes the same shared.json in the same engine. If the first load had
    // changed a kept copy of the shared data, the count here would be 9 instead of 4.
    std::ofstream(dir / "other.json") << R"({"scene": "o", "include": ["shared.json"]})";
    Scene& other = engine.start_empty_scene("other");
    ASSERT_TRUE(load_scene_file(other, (dir / "other.json").string(), registry));
    other.flush_creations();
    EXPECT_EQ(other.find("Director")->get<Probe>()->count, 4);
}

// Every case must fail the load with exactly one message, and that message must hold all the
// expected fragments.
TEST_F(Overrides, ThatNameNothingAreRefusedWithTheFileAndTheTarget) {
    struct Case {
        const char* label;
        const char* overrides;
        std::vector<std::string> expected;
    };
    // The label case is the subtle one: Probe does have a field "label", but the shared Director
    // gives only count, speed and spawn, so there is no value to replace. Likewise "health" is a
    // registered type that the Director does not carry.
    const std::vector<Case> cases = {
        {"no such object",
         R"({"Directr": {"probe": {"count": 1}}})",
         {"main.json", "overrides", "object 'Directr'", "no object or template of that path"}},
        {"no such child",
         R"({"Canvas/hud/clok": {"probe": {"count": 1}}})",
         {"object 'Canvas/hud/clok'", "no object or template of that path"}},
        {"no such template",
         R"({"@runner": {"probe": {"count": 1}}})",
         {"object '@runner'", "no object or template of that path"}},
        {"no such behaviour",
         R"({"Director": {"health": {"count": 1}}})",
         {"object 'Director'", "behaviour 'health'", "no behaviour of that type"}},
        {"a field the shared file does not give",
         R"({"Director": {"probe": {"label": "x"}}})",
         {"object 'Director'", "behaviour 'probe'", "field 'label'", "gives no such field"}},
        {"not an object", R"(["Director"])", {"expected an object of overrides"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All the cases share the fixture's list, so without this the count of 1 below would
        // include messages from earlier cases.
        errors.clear();
        // The overrides text is spliced in as raw JSON, which lets one case put an array where an
        // object belongs.
        EXPECT_FALSE(
            load({{"shared.json", kShared},
                  {"main.json",
                   std::string(R"({"scene": "m", "include": ["shared.json"], "overrides": )") +
                       c.overrides + "}"}}));
        // Stops before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        for (const std::string& want : c.expected)
            EXPECT_NE(errors[0].find(want), std::string::npos) << want << " in: " << errors[0];
    }
}

// Success and an error message go together here: load returns true although one message is
// reported. That message must hold the full path of the including file as well as the name of the
// absent one.
TEST_F(Overrides, AMissingOptionalIncludeIsReportedAndTheSceneLoads) {
    ASSERT_TRUE(
        load({{"shared.json", kShared}, {"main.json", R"({"scene": "m", "include": ["shared.json"],
                          "optional_include": ["skins.json"]})"}}));
    EXPECT_NE(scene->find("Director"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((dir / "main.json").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("skins.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("absent"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace zd
