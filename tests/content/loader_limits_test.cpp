// Content files built to hurt the loader: nesting deep enough to exhaust the stack, numbers out
// of range in a fragment, includes that reach out of the content folder. Each is refused with one
// message naming the file (and the line where there is one), quickly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/json_read.h"
#include "content/loader.h"
#include "content/test_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Writes small content trees to a temporary folder, loads scenes/main.json from each and requires
// a refusal with one short message. The table gives the files and the message pieces, and check()
// runs a row from writing to clean-up, reading the errors that the fixture captures. The two
// string builders produce nesting too deep to write by hand. The last test needs no files and
// calls show() directly on very deep and very wide values.
std::string nested_children(int depth) {
    std::string s = "{\"objects\": [";
    // Each pass opens an object and its list, so one level of children costs two levels of JSON.
    // 90 children make 183 JSON levels with the outer two and the leaf, which is how that case
    // passes the JSON limit and still breaks the limit of 64 objects.
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
    s += "{\"name\": \"leaf\"}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Depth 2 gives [[]]. The value goes to "count", which expects an integer, so even nesting the
// parser accepts is refused.
std::string nested_value(int depth) {
    std::string v(static_cast<size_t>(depth), '[');
    v += std::string(static_cast<size_t>(depth), ']');
    return "{\"objects\": [{\"name\": \"A\", \"behaviours\": [{\"type\": \"probe\", \"fields\": "
           "{\"count\": " +
           v + "}}]}]}";
}

struct LimitCase {
    const char* label;
    std::map<std::string, std::string> files;  // "scenes/main.json" is loaded
    std::vector<std::string> expected;         // "@" stands for the folder
};

class LoaderLimits : public ::testing::Test {
  protected:
    void SetUp() override { capture_errors(&errors); }
    // The capture holds a pointer to this fixture's vector, so it is released before the vector is
    // destroyed.
    void TearDown() override { capture_errors(nullptr); }

    void check(const LimitCase& c) {
        SCOPED_TRACE(c.label);
        // The process id keeps test processes running side by side out of each other's folder.
        fs::path dir =
            fs::path(::testing::TempDir()) / ("zdays_limits_" + std::to_string(getpid()));
        // All cases use the same folder, and a failed ASSERT below returns before the clean-up at
        // the end, so each case clears it first.
        fs::remove_all(dir);
        for (auto& [name, text] : c.files) {
            fs::create_directories((dir / name).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the load.
            std::ofstream(dir / name) << text;
        }
        errors.clear();
        Engine e;
        Scene& s = e.start_empty_scene("limits");
        const bool ok =
            load_scene_file(s, (dir / "scenes/main.json").string(), test::test_registry());
        EXPECT_FALSE(ok);
        // Stops here unless there is exactly one message, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        for (std::string want : c.expected) {
            if (want[0] == '@') want = dir.string() + want.substr(1);
            EXPECT_NE(errors[0].find(want), std::string::npos)
                << "missing \"" << want << "\" in: " << errors[0].substr(0, 400);
        }
        EXPECT_LT(errors[0].size(), 600u);  // a short message, whatever the file holds
        fs::remove_all(dir);
    }

    std::vector<std::string> errors;
};

TEST_F(LoaderLimits, HostileFilesAreRefusedWithFileAndLine) {
    // 1e999 is too large even for a double and is reported with line and column, here 3:20 where
    // the number begins. 1e39 and 5e38 fit a double but not a float, whose limit is about 3.4e38,
    // so those messages name the field.
    const LimitCase cases[] = {
        {"children nested 20,000 deep",
         {{"scenes/main.json", nested_children(20000)}},
         {"@/scenes/main.json:1:", "nested more than"}},
        {"children nested 90 deep, within the JSON limit",
         {{"scenes/main.json", nested_children(90)}},
         {"@/scenes/main.json: ", "nested more than 64 deep"}},
        {"a value nested 50,000 deep",
         {{"scenes/main.json", nested_value(50000)}},
         {"@/scenes/main.json:1:", "nested more than"}},
        {"a value nested 150 deep reaches the field check",
         {{"scenes/main.json", nested_value(150)}},
         {"@/scenes/main.json: ", "field 'count'", "expected an integer, got [[[[["}},
        {"a number out of range in a fragment",
         {{"scenes/main.json", R"({"scene": "s", "include": ["frag.json"]})"},
          {"scenes/frag.json", "{\n  \"settings\": {\n    \"fog_density\": 1e999\n  }\n}"}},
         {"@/scenes/frag.json:3:20: ", "1e999", "out of range"}},
        {"a number too large for a float",
         {{"scenes/main.json", R"({"settings": {"fog_density": 1e39}})"}},
         {"@/scenes/main.json: ", "field 'fog_density'", "within the range of a float"}},
        {"a position too large for a float",
         {{"scenes/main.json", R"({"objects": [{"name": "A", "position": [0, 5e38, 0]}]})"}},
         {"@/scenes/main.json: ", "object 'A'", "field 'position'"}},
        {"an include climbing out of the content folder",
         {{"scenes/main.json", R"({"scene": "s", "include": ["../secret.json"]})"},
          {"secret.json", R"({"objects": []})"}},
         {"@/scenes/main.json: ", "field 'include'", "leads out of the content folder"}},
        {"an include by absolute path",
         {{"scenes/main.json", R"({"scene": "s", "include": ["/etc/hostname"]})"}},
         {"@/scenes/main.json: ", "field 'include'", "relative to the including file"}},
    };
    for (const LimitCase& c : cases) check(c);
}

TEST(ContentShow, RendersOnlyWhatItShows) {
    Json deep = Json::array();
    Json* at = &deep;
    for (int i = 0; i < 100000; ++i) {
        // Nothing is added to a level once its only element exists, so `at` stays valid.
        at->push_back(Json::array());
        at = &(*at)[0];
    }
    const std::string s = show(deep);
    // Both the length and the start are checked: the result is cut short but still shows how the
    // value begins.
    EXPECT_LE(s.size(), 60u);
    EXPECT_EQ(s.substr(0, 5), "[[[[[");
    Json wide = Json::array();
    for (int i = 0; i < 200000; ++i) wide.push_back(i);
    EXPECT_EQ(show(wide).substr(0, 12), "[0, 1, 2, 3,");
    EXPECT_EQ(show(Json("ten")), "\"ten\"");
    EXPECT_EQ(show(Json::parse("[1, 2]")), "[1, 2]");
}

}  // namespace
}  // namespace zd
