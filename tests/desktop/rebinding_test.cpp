// Rebinding: changes round-trip through the file format, conflicts are found per device, the
// user's copy is written whole and replaces the game's bindings at start.
#include "platform/desktop/rebinding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace zd {
namespace {

namespace fs = std::filesystem;
using D = BindingDevice;

// Loads the bindings the game ships with. EXPECT_TRUE records a failure without stopping the test,
// so if the file does not load the caller goes on with whatever config is left and further checks
// may fail as well; the first message is the one to read.
BindingConfig content_bindings() {
    BindingConfig c;
    std::string error;
    EXPECT_TRUE(load_bindings_file(std::string(ZDAYS_CONTENT_DIR) + "/bindings.json", c, error))
        << error;
    return c;
}

// Goes through text in memory, with no file written, so a failure here lies in the writer or the
// parser and not in the disk handling that the UserBindings tests cover.
BindingConfig round_trip(const BindingConfig& c) {
    BindingConfig back;
    std::string error;
    EXPECT_TRUE(parse_bindings(bindings_to_text(c), "saved", back, error)) << error;
    return back;
}

// Floats are compared exactly, so the text has to carry enough digits to give back the same value.
void expect_same(const BindingConfig& a, const BindingConfig& b) {
    EXPECT_EQ(binding_uses(a), binding_uses(b));
    EXPECT_EQ(a.move_control, b.move_control);
    EXPECT_EQ(a.look_control, b.look_control);
    EXPECT_EQ(a.mouse_scale, b.mouse_scale);
    EXPECT_EQ(a.stick_speed, b.stick_speed);
    EXPECT_EQ(a.stick_dead_zone, b.stick_dead_zone);
    // This one has to be an ASSERT: the loop below reads b.buttons at the indices of a. It leaves
    // only this helper, and the calling test runs on.
    ASSERT_EQ(a.buttons.size(), b.buttons.size());
    for (size_t i = 0; i < a.buttons.size(); ++i)
        EXPECT_EQ(a.buttons[i].control, b.buttons[i].control);
}

TEST(Rebinding, TheGamesBindingsHaveNoConflictAndRoundTrip) {
    const BindingConfig c = content_bindings();
    EXPECT_TRUE(find_conflicts(c).empty());
    expect_same(c, round_trip(c));
    // The perk is among the actions, on Q and the D-pad's right.
    EXPECT_EQ(bound_names(c, "btn_skill", D::key), std::vector<std::string>{"q"});
    EXPECT_EQ(bound_names(c, "btn_skill", D::gamepad), std::vector<std::string>{"dpright"});
}

// The changes pile up on one config and are checked twice, once straight after each is made and
// once after the trip through text. Each pair of action and device stands in the table once, so no
// later row overwrites an earlier one and the last loop can expect all of them to hold.
TEST(Rebinding, EveryKindOfChangeRoundTripsThroughTheFile) {
    BindingConfig c = content_bindings();
    c.mouse_scale = 0.1f;  // a float with no short decimal
    c.stick_dead_zone = 0.3333333f;
    std::string error;
    struct Change {
        const char* action;
        D device;
        std::vector<std::string> names;
    };
    // The rows cover one name, two names and none at all, and the last two swap the sticks of
    // moving and looking.
    const Change changes[] = {
        {"move_up", D::key, {"up"}},
        {"move_left", D::key, {"left"}},
        {"btn_skill", D::key, {"q", "f"}},  // the perk gets two keys
        {"btn_skill", D::mouse, {"middle"}},
        {"btn_reload", D::gamepad, {}},  // unbound on the gamepad
        {"joystick_fire", D::key, {"left ctrl"}},
        {"look", D::stick, {"left"}},
        {"move", D::stick, {"right"}},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.action);
        ASSERT_TRUE(set_binding(c, ch.action, ch.device, ch.names, error)) << error;
        EXPECT_EQ(bound_names(c, ch.action, ch.device), ch.names);
    }
    const BindingConfig back = round_trip(c);
    expect_same(c, back);
    for (const Change& ch : changes)
        EXPECT_EQ(bound_names(back, ch.action, ch.device), ch.names) << ch.action;
}

// Every case starts from a fresh copy, so one that wrongly got through could not spoil the next.
// The config must keep its uses and the message must contain the words in says.
TEST(Rebinding, RefusedChangesLeaveTheConfigAsItWas) {
    const BindingConfig before = content_bindings();
    struct Case {
        const char* action;
        D device;
        std::vector<std::string> names;
        const char* says;
    };
    // A movement direction takes one key, no more and no fewer, so both the empty list and the
    // pair {a, b} are refused. The other rows ask for an unknown action, a device the action has
    // no place for, or an empty name.
    const Case cases[] = {
        {"btn_nothing", D::key, {"k"}, "no action"},    {"move_up", D::key, {}, "exactly one"},
        {"move_up", D::key, {"a", "b"}, "exactly one"}, {"move_up", D::gamepad, {"a"}, "has no"},
        {"btn_jump", D::stick, {"left"}, "no stick"},   {"btn_jump", D::key, {""}, "empty"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says);
        BindingConfig c = before;
        std::string error;
        EXPECT_FALSE(set_binding(c, k.action, k.device, k.names, error));
        EXPECT_NE(error.find(k.says), std::string::npos) << error;
        EXPECT_EQ(binding_uses(c), binding_uses(before));
    }
}

TEST(Rebinding, ConflictsAreTwoActionsOnOneNameOfOneDevice) {
    BindingConfig c = content_bindings();
    std::string error;
    // The perk on the jump key, the reload on the move-up key: two conflicts.
    ASSERT_TRUE(set_binding(c, "btn_skill", D::key, {"space"}, error));
    // Only w clashes here; r is this button's second key and has no other action on it.
    ASSERT_TRUE(set_binding(c, "btn_reload", D::key, {"w", "r"}, error));
    // "left" the mouse button (fire) and "left" the key of a button are different devices.
    ASSERT_TRUE(set_binding(c, "btn_night", D::key, {"left"}, error));
    auto conflicts = find_conflicts(c);
    ASSERT_EQ(conflicts.size(), 2u);
    // The order is not that of the changes: the perk was put on space first, yet w is expected
    // first. Within a conflict the movement action comes before the button.
    EXPECT_EQ(conflicts[0].name, "w");
    EXPECT_EQ(conflicts[0].actions, (std::vector<std::string>{"move_up", "btn_reload"}));
    EXPECT_EQ(conflicts[1].name, "space");
    EXPECT_EQ(conflicts[1].actions, (std::vector<std::string>{"btn_jump", "btn_skill"}));
    // Both sticks on one stick conflict too; one action listing a name twice does not.
    ASSERT_TRUE(set_binding(c, "look", D::stick, {"left"}, error));
    ASSERT_TRUE(set_binding(c, "btn_skill", D::key, {"space", "space"}, error));
    // With the jump on j and the reload back on r, the perk is alone on space, though it lists it
    // twice. Both key conflicts are gone and just the shared left stick remains.
    ASSERT_TRUE(set_binding(c, "btn_jump", D::key, {"j"}, error));
    ASSERT_TRUE(set_binding(c, "btn_reload", D::key, {"r"}, error));
    conflicts = find_conflicts(c);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].device, D::stick);
    EXPECT_EQ(conflicts[0].actions, (std::vector<std::string>{"move", "look"}));
}

// Points XDG_CONFIG_HOME at a temporary folder for each test, so that saving and loading never
// touch the bindings of whoever runs the tests. The path must be asked for after SetUp, as the
// tests do.
class UserBindings : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zdays-config-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so it needs the string's own
        // writable buffer.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        // An optional keeps a variable that was not set apart from one set to nothing; TearDown
        // unsets it in the first case and restores it in the second.
        if (const char* v = std::getenv("XDG_CONFIG_HOME")) old = v;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        if (old)
            setenv("XDG_CONFIG_HOME", old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }
    std::string dir;
    std::optional<std::string> old;
};

TEST_F(UserBindings, SavedCopyIsUsedAtStartAndReplacedWhole) {
    const std::string path = user_bindings_path();
    EXPECT_EQ(path, dir + "/zdays/bindings.json");
    BindingConfig c = content_bindings();
    std::string error, note;
    // No copy yet: the game's own bindings.
    BindingConfig start;
    ASSERT_TRUE(startup_bindings("", start, error, note));
    EXPECT_TRUE(note.empty());
    expect_same(start, content_bindings());

    ASSERT_TRUE(set_binding(c, "btn_skill", D::key, {"q"}, error));
    // The zdays folder does not exist yet, so the first save has to make it. The second save then
    // writes over an existing file, and the start must give e, not the q saved before.
    ASSERT_TRUE(save_bindings_file(path, c, error)) << error;
    ASSERT_TRUE(set_binding(c, "btn_skill", D::key, {"e"}, error));
    ASSERT_TRUE(save_bindings_file(path, c, error)) << error;
    // Only the file is there: no temporary one left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/zdays"), fs::directory_iterator{}), 1);
    ASSERT_TRUE(startup_bindings("", start, error, note));
    EXPECT_TRUE(note.empty()) << note;
    EXPECT_EQ(bound_names(start, "btn_skill", D::key), std::vector<std::string>{"e"});

    // A file given on the command line wins over the copy.
    const std::string given = dir + "/given.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(given) << R"({"buttons": [{"control": "btn_given", "keys": "k"}]})";
    ASSERT_TRUE(startup_bindings(given, start, error, note));
    // One button means the given file stands by itself: nothing from the saved copy or the game's
    // bindings is merged into it.
    ASSERT_EQ(start.buttons.size(), 1u);
    EXPECT_EQ(start.buttons[0].control, "btn_given");
}

// The damage is JSON cut off in the middle. Starting still succeeds, with the problem told in the
// note rather than as an error, and the file keeps its bytes so that the user can mend it.
TEST_F(UserBindings, ADamagedCopyIsReportedLeftAloneAndTheGamesBindingsUsed) {
    const std::string path = user_bindings_path();
    fs::create_directories(dir + "/zdays");
    std::ofstream(path) << "{\"buttons\": [";
    BindingConfig start;
    std::string error, note;
    ASSERT_TRUE(startup_bindings("", start, error, note));
    EXPECT_NE(note.find(path), std::string::npos) << note;
    expect_same(start, content_bindings());
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"buttons\": [");
}

TEST_F(UserBindings, AFolderThatCannotBeMadeIsAnErrorNamingThePath) {
    // A plain file stands where a folder is needed, so making the folder fails whatever rights the
    // test runs with, root included.
    std::ofstream(dir + "/file") << "x";
    std::string error;
    EXPECT_FALSE(save_bindings_file(dir + "/file/zdays/bindings.json", content_bindings(), error));
    EXPECT_NE(error.find(dir + "/file/zdays/bindings.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace zd
