// Bad content files: each is refused with one message naming the file, the object and the field,
// and the scene does not load.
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

// One row of the table: the files to put on disk and what the loader must say about them. Adding a
// case takes only a new row, as the test below treats all rows alike.
struct BadFile {
    // Goes to SCOPED_TRACE, so a failed check prints the case it belongs to; all rows run inside
    // one test, and gtest alone would give only the line of the check.
    const char* label;
    // Each key is a file name inside the case's own folder and each value is that file's whole
    // text, so main.json reaches a fragment by its bare name, as in "frag.json". An empty map
    // writes nothing at all, which is how the "unreadable file" case gets a main.json that cannot
    // be read.
    std::map<std::string, std::string> files;  // "main.json" is loaded
    // Each entry is a substring searched for on its own, so the order here is not checked and the
    // words between the entries are free to change. The folder is put in only for an "@" that
    // opens the entry: "@/main.json: " gets the path, while "unknown template '@ghost'" is
    // searched for as written. An empty list reverses the case: the file must load.
    std::vector<std::string> expected;         // in the one message; "@" stands for the folder
};

// A piece of JSON rather than a document: it has no outer braces, so the control case can put "{"
// before it and more top-level keys after it. Both objects have to stay valid, A with a probe
// behaviour and B with a text, because that case expects a successful load.
const std::string kTwoObjects = R"("objects": [{"name": "A", "behaviours": [{"type": "probe"}]},
                                               {"name": "B", "text": {"text": "hi"}}])";

// Builds the table. A bad file should hold a single mistake, because the test accepts exactly one
// message and a second complaint would fail the case. Objects are expected by their path from the
// root, as 'A/B' for a child. One without a name is expected by its place in the array, counted
// from 0: in [{"name": "B"}, {}] under A, the nameless child is 'A/children[1]'.
std::vector<BadFile> bad_files() {
    return {
        {"syntax error",
         {{"main.json", "{\n  \"objects\": [\n    {\"name\": \"a\",, }\n  ]\n}"}},
         {"@/main.json:3:18: ", "syntax error"}},
        {"syntax error after non-ASCII text",
         {{"main.json", "{\"objects\": [{\"name\": \"Ngày\",, }]}"}},
         {"@/main.json:1:30: ", "syntax error"}},
        {"unknown behaviour",
         {{"main.json",
           R"({"objects": [{"name": "GameManager", "behaviours": [{"type": "prob"}]}]})"}},
         {"@/main.json: ", "object 'GameManager'", "field 'type'", "unknown behaviour 'prob'",
          "did you mean 'probe'"}},
        {"unknown screen effect",
         {{"main.json", R"({"objects": [{"name": "goggles", "overlay": {"effect": "sepia"}}]})"}},
         {"@/main.json: ", "object 'goggles'", "overlay", "field 'effect'"}},
        {"effect without its kind",
         {{"main.json", R"({"objects": [{"name": "boom", "particles": {"size": 2}}]})"}},
         {"object 'boom'", "particles", "field 'kind'"}},
        {"unknown effect kind",
         {{"main.json",
           R"({"objects": [{"name": "boom", "particles": [{"kind": "fireball"}, {"kind": "fire"}]}]})"}},
         {"object 'boom'", "particles", "field 'kind'"}},
        {"effect lasting no time",
         {{"main.json",
           R"({"objects": [{"name": "boom", "particles": {"kind": "smoke", "seconds": 0}}]})"}},
         {"object 'boom'", "particles", "field 'seconds'", "must be above 0"}},
        {"water with a shore inside out",
         {{"main.json",
           R"({"objects": [{"name": "sea", "mesh": {}, "water": {"shore_radius": -3}}]})"}},
         {"object 'sea'", "water", "field 'shore_radius'"}},
        {"screen flash without its trigger",
         {{"main.json", R"({"objects": [{"name": "hud", "screen_flash": {"seconds": 0.5}}]})"}},
         {"object 'hud'", "screen_flash", "field 'trigger'"}},
        {"unknown field",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"cuont": 1}}]}]})"}},
         {"@/main.json: ", "object 'A'", "behaviour 'probe'", "field 'cuont'", "no such field",
          "did you mean 'count'"}},
        {"wrong type",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"count": "ten"}}]}]})"}},
         {"object 'A'", "behaviour 'probe'", "field 'count'", "expected an integer, got \"ten\""}},
        {"fraction for an integer",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"count": 1.5}}]}]})"}},
         {"object 'A'", "field 'count'", "expected an integer, got 1.5"}},
        {"dangling reference",
         {{"main.json", R"({"objects": [{"name": "A", "children": [{"name": "B",
             "behaviours": [{"type": "probe", "fields": {"target": "Nobody/there"}}]}]}]})"}},
         {"object 'A/B'", "behaviour 'probe'", "field 'target'",
          "no object at path 'Nobody/there'"}},
        {"reference to an object without the component",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"text": "A"}}]}]})"}},
         {"object 'A'", "field 'text'", "object 'A' has no text"}},
        {"reference to a path that names two objects",
         {{"main.json", R"({"objects": [{"name": "lamp"}, {"name": "lamp"},
             {"name": "A", "behaviours": [{"type": "probe", "fields": {"targets": ["A", "lamp"]}}]}]})"}},
         {"object 'A'", "field 'targets'", "the path 'lamp' names 2 objects"}},
        {"integer too large",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"count": 18446744073709551615}}]}]})"}},
         {"object 'A'", "field 'count'", "in the range of int"}},
        {"unknown template",
         {{"main.json", R"({"templates": {"ghoul": {}}, "objects": [{"name": "A",
             "behaviours": [{"type": "probe", "fields": {"spawn": "@ghost"}}]}]})"}},
         {"object 'A'", "field 'spawn'", "unknown template '@ghost'"}},
        {"template without @",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"spawn": "ghoul"}}]}]})"}},
         {"object 'A'", "field 'spawn'", "expected a template \"@name\""}},
        {"missing name",
         {{"main.json", R"({"objects": [{"name": "A"}, {"tag": "enemy"}]})"}},
         {"@/main.json: ", "object 'objects[1]'", "field 'name'", "missing"}},
        {"missing name of a child",
         {{"main.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {}]}]})"}},
         {"object 'A/children[1]'", "field 'name'", "missing"}},
        {"missing include",
         {{"main.json", R"({"scene": "s", "include": ["gone.json"]})"}},
         {"@/main.json: ", "field 'include'", "gone.json"}},
        {"unknown key",
         {{"main.json", R"({"objects": [{"name": "Crate", "colider": {"shape": "box"}}]})"}},
         {"object 'Crate'", "field 'colider'", "unknown key", "did you mean 'collider'"}},
        {"unknown collider shape",
         {{"main.json", R"({"objects": [{"name": "Crate", "collider": {"shape": "cube"}}]})"}},
         {"object 'Crate'", "collider", "field 'shape'", "expected one of"}},
        {"negative size",
         {{"main.json",
           R"({"objects": [{"name": "Crate", "collider": {"shape": "box", "size": [1, -1, 1]}}]})"}},
         {"object 'Crate'", "collider", "field 'size'", "above 0"}},
        {"negative count",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"hits": -2}}]}]})"}},
         {"@/main.json: ", "object 'A'", "behaviour 'probe'", "field 'hits'", "must be 0 or more",
          "got -2"}},
        {"negative time",
         {{"main.json",
           R"({"objects": [{"name": "A", "behaviours": [{"type": "probe", "fields": {"lifetime": -0.5}}]}]})"}},
         {"object 'A'", "behaviour 'probe'", "field 'lifetime'", "must be 0.0 or more",
          "got -0.5"}},
        {"camera that sees 180 degrees",
         {{"main.json", R"({"objects": [{"name": "Eye", "camera": {"fov": 180}}]})"}},
         {"object 'Eye'", "camera", "field 'fov'", "below 180", "180"}},
        {"camera whose far plane is before its near one",
         {{"main.json", R"({"objects": [{"name": "Eye", "camera": {"near": 5, "far": 2}}]})"}},
         {"object 'Eye'", "camera", "field 'far'", "beyond near (5.0)", "got 2.0"}},
        {"negative size of a screen element",
         {{"main.json", R"({"objects": [{"name": "Bar", "ui": {"size": [200, -20]}}]})"}},
         {"object 'Bar'", "ui", "field 'size'", "0 or more", "-20"}},
        {"a valid file with every top-level key, as a control",
         {{"main.json", "{" + kTwoObjects + R"(, "templates": {}, "materials": {},
             "settings": {}, "include": [], "optional_include": []})"},
          {"unused.json", "{}"}},
         {}},
        {"handler that does not exist",
         {{"main.json", R"({"objects": [{"name": "A", "behaviours": [{"type": "probe"}]},
             {"name": "Fire", "button": {"on_click": ["A/probe.shoot"]}}]})"}},
         {"object 'Fire'", "button", "field 'on_click'", "no handler 'shoot'"}},
        {"handler on a missing behaviour",
         {{"main.json",
           R"({"objects": [{"name": "A"}, {"name": "Fire", "button": {"on_press": ["A/probe.poke"]}}]})"}},
         {"object 'Fire'", "field 'on_press'", "object 'A' has no behaviour 'probe'"}},
        {"handler that takes a value on a button",
         {{"main.json", R"({"objects": [{"name": "A", "behaviours": [{"type": "probe"}]},
             {"name": "Fire", "button": {"on_click": ["A/probe.set_level"]}}]})"}},
         {"object 'Fire'", "field 'on_click'", "takes a value"}},
        {"malformed handler",
         {{"main.json", R"({"objects": [{"name": "Fire", "button": {"on_click": ["poke"]}}]})"}},
         {"object 'Fire'", "field 'on_click'", "path/type.method"}},
        {"bad reference inside a template",
         {{"main.json", R"({"templates": {"walker": {"children": [{"name": "hp"}],
             "behaviours": [{"type": "health", "fields": {"bar": "hp"}}]}}})"}},
         {"template 'walker'", "object 'walker'", "behaviour 'health'", "field 'bar'",
          "object 'walker/hp' has no image"}},
        {"key given twice",
         {{"main.json", R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})"}},
         {"@/main.json: ", "object 'A'", "field 'tag'", "given twice"}},
        {"problem in a fragment names the fragment",
         {{"main.json", R"({"scene": "s", "include": ["frag.json"]})"},
          {"frag.json",
           R"({"objects": [{"name": "Lamp", "light": {"kind": "point", "intensty": 2}}]})"}},
         {"@/frag.json: ", "object 'Lamp'", "light", "field 'intensty'",
          "did you mean 'intensity'"}},
        {"parent that does not exist yet",
         {{"main.json",
           R"({"objects": [{"name": "hud", "parent": "Canvas"}, {"name": "Canvas"}]})"}},
         {"object 'hud'", "field 'parent'", "no object at 'Canvas'"}},
        {"fragment naming a scene",
         {{"main.json", R"({"scene": "s", "include": ["frag.json"]})"},
          {"frag.json", R"({"scene": "t"})"}},
         {"@/frag.json: ", "field 'scene'", "fragment"}},
        {"include cycle",
         {{"main.json", R"({"scene": "s", "include": ["a.json"]})"},
          {"a.json", R"({"include": ["main.json"]})"}},
         {"main.json", "includes itself"}},
        {"bad setting",
         {{"main.json", R"({"settings": {"fog_density": "thick"}})"}},
         {"@/main.json: ", "settings", "field 'fog_density'", "expected a number"}},
        {"unknown material",
         {{"main.json",
           R"({"materials": {"crate": {}}, "objects": [{"name": "Box", "mesh": {"material": "crat"}}]})"}},
         {"object 'Box'", "mesh", "field 'material'", "unknown material 'crat'",
          "did you mean 'crate'"}},
        {"layer out of range",
         {{"main.json", R"({"objects": [{"name": "A", "layer": 40}]})"}},
         {"object 'A'", "field 'layer'", "0 to 31"}},
        {"template defined twice",
         {{"main.json", R"({"include": ["frag.json"], "templates": {"t": {}}})"},
          {"frag.json", R"({"templates": {"t": {}}})"}},
         {"@/main.json: ", "field 'templates'", "template 't' is also defined in"}},
        {"placement with more than a pose",
         {{"main.json",
           R"({"templates": {"t": {}}, "objects": [{"name": "A", "template": "@t", "mesh": {}}]})"}},
         {"object 'A'", "field 'mesh'", "unknown key"}},
        {"placement of an unknown template",
         {{"main.json",
           R"({"templates": {"barrel": {}}, "objects": [{"name": "A", "template": "@barel"}]})"}},
         {"object 'A'", "field 'template'", "unknown template '@barel'", "did you mean 'barrel'"}},
        {"templates placing each other in a loop",
         {{"main.json",
           R"({"templates": {"a": {"children": [{"template": "@b"}]}, "b": {"children": [{"template": "@a"}]}}})"}},
         {"template '", "in a loop"}},
        {"not an object at the top",
         {{"main.json", "[1, 2]"}},
         {"@/main.json: ", "expected an object"}},
        {"unreadable file", {}, {"@/main.json: ", "cannot read"}},
    };
}

// Collects the logged errors in a vector that the test can count and read, instead of judging the
// loader by its return value alone.
class LoaderBadFiles : public ::testing::Test {
  protected:
    // The log is handed the address of the fixture's vector, so the vector must outlive the
    // capture.
    void SetUp() override { capture_errors(&errors); }
    // Ends the capture before the fixture and its vector are destroyed; otherwise a later error
    // could be written through a dangling pointer. gtest runs this even when an ASSERT leaves the
    // test body early.
    void TearDown() override { capture_errors(nullptr); }
    std::vector<std::string> errors;
};

// Takes each row through the same steps: write its files to an empty folder, load main.json into a
// new empty scene, then compare the return value and the captured message with the row. The EXPECT
// checks let the loop go on to the next row, while the ASSERT on the message count ends the whole
// test.
TEST_F(LoaderBadFiles, EachIsRefusedWithOneMessageNamingFileObjectAndField) {
    // One registry serves every row. The rows depend on what it holds: "probe" and its fields must
    // be known, both for the valid parts of the files and for hints such as "did you mean 'probe'"
    // for 'prob'.
    BehaviourRegistry registry = test::test_registry();
    int n = 0;
    for (const BadFile& c : bad_files()) {
        SCOPED_TRACE(c.label);
        // The counter gives each row a folder of its own, zdays_bad_0 for the first and
        // zdays_bad_1 for the next, so no row can pick up a fragment written for another.
        fs::path dir = fs::path(::testing::TempDir()) / ("zdays_bad_" + std::to_string(n++));
        // Clears what an earlier run may have left, since a failed ASSERT skips the removal at the
        // end of the loop. A leftover main.json would spoil the row that needs it absent.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary, destroyed at the end of the statement, so each file is
        // flushed and closed before the loader opens it.
        for (auto& [name, text] : c.files) std::ofstream(dir / name) << text;

        // Drops the messages of the row before, so that the count below belongs to this one.
        errors.clear();
        // A new engine and scene for each row keep the objects of one file from resolving the
        // references of the next.
        Engine e;
        Scene& s = e.start_empty_scene("bad");
        bool ok = load_scene_file(s, (dir / "main.json").string(), registry);
        // The control row: it shows that the loader does accept a correct file, without which a
        // loader refusing everything could still satisfy the return value check. The message is
        // read only if there is one, as a load may fail without logging.
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << (errors.empty() ? "" : errors[0]);
            continue;
        }
        EXPECT_FALSE(ok);
        // Has to be an ASSERT, because errors[0] is read below and would be out of bounds with no
        // message. It also refuses a loader that reports the same mistake twice or goes on to
        // report its consequences.
        ASSERT_EQ(errors.size(), 1u);
        // Taken by value, since the "@" is replaced in the copy and the row stays as written.
        for (std::string want : c.expected) {
            // substr(1) drops only the "@", so the slash after it joins folder and file name.
            // Reading want[0] is valid even for an empty string, where it gives the terminating
            // null character.
            if (want[0] == '@') want = dir.string() + want.substr(1);
            EXPECT_NE(errors[0].find(want), std::string::npos)
                << "missing \"" << want << "\" in: " << errors[0];
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace zd
