// The player's options: the file (apart from the saved progress, written atomically, a damaged
// one put aside), and the settings panel's option controls on the real menu scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/options/options_file.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the object and is removed with all it holds. The name joins the
// process id and the object's address, so test processes running side by side, or two objects
// alive at once, do not share one.
class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("zdays-options-" + std::to_string(getpid()) + "-" +
                                             std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw when the removal fails; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only builds the path: neither the file nor any subfolder in the name is created.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as an
// empty string.
std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// text is complete before the next open.
void write(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(OptionsFile, DefaultPlaceFollowsTheConfigurationFolderRules) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied at once, because setenv may invalidate the pointers getenv returned; after this they
    // serve only to tell an unset variable from an empty one.
    const std::string old_xdg = xdg ? xdg : "", old_home = home ? home : "";
    struct Case {
        const char *xdg, *home, *expect;
    } cases[] = {
        {"/cfg/", "/home/p", "/cfg/zdays/options.json"},
        {"relative", "/home/p", "/home/p/.config/zdays/options.json"},
        {"", "/home/p/", "/home/p/.config/zdays/options.json"},
        {"", "", "./zdays-options.json"},
    };
    // An absolute XDG_CONFIG_HOME wins, a relative or empty one falls back to .config under HOME,
    // and with both empty the file lands in the working directory. A trailing slash must not be
    // doubled.
    for (const Case& c : cases) {
        setenv("XDG_CONFIG_HOME", c.xdg, 1);
        setenv("HOME", c.home, 1);
        // An EXPECT and not an ASSERT: leaving the test here would skip the restoring below and
        // pass a false environment on to later tests.
        EXPECT_EQ(default_options_path(), c.expect) << c.xdg << " " << c.home;
    }
    // A variable that was unset is unset again, as setting it to an empty string would be a
    // different state.
    if (xdg)
        setenv("XDG_CONFIG_HOME", old_xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (home)
        setenv("HOME", old_home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(OptionsFile, ChangesAreWrittenAndReadBackWithNoTemporaryLeft) {
    TempDir dir;
    const std::string path = dir.file("sub/zdays/options.json");  // folders made as needed
    OptionsFile f;
    std::string message;
    // A file that does not exist yet is no error: open succeeds with the defaults.
    ASSERT_TRUE(f.open(path, message)) << message;
    EXPECT_EQ(f.values(), PlayerOptions{});
    EXPECT_FALSE(fs::exists(path)) << "opening alone writes nothing";
    PlayerOptions v;
    // The language, the aim factor and the switches all differ from their defaults, so one of them
    // lost in writing or reading makes the comparison below fail.
    v.language = "en", v.invert_look = true, v.aim_look = 0.5f, v.stick_look = 2.5f;
    v.reduce_shake = true, v.reduce_flashes = true, v.captions = true, v.safe_colours = true;
    std::string error;
    ASSERT_TRUE(f.set(v, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A second object shares no memory with the first, so its values can only have come from the
    // disk.
    OptionsFile again;
    ASSERT_TRUE(again.open(path, message)) << message;
    EXPECT_EQ(again.values(), v);
}

TEST(OptionsFile, ADamagedFileGivesTheDefaultsAndIsKeptAside) {
    // In order: broken syntax, a wrong outermost type, an unsupported language, a number for a
    // switch, a factor out of range, and text for a number and for a switch. One bad option
    // rejects the whole file, unlike a bad layout entry, which costs only itself.
    const char* damaged[] = {
        "{not json",
        "[]",
        "{\"language\": \"fr\"}",
        "{\"invert_look\": 1}",
        "{\"aim_look\": 50}",
        "{\"stick_look\": \"fast\"}",
        "{\"safe_colours\": \"yes\"}",
    };
    for (const char* text : damaged) {
        TempDir dir;
        const std::string path = dir.file("options.json");
        write(path, text);
        OptionsFile f;
        std::string message;
        // False reports the damage, but the object stays usable with the defaults, and the message
        // names the file and says that defaults are in force.
        EXPECT_FALSE(f.open(path, message)) << text;
        EXPECT_EQ(f.values(), PlayerOptions{}) << text;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("default"), std::string::npos) << message;
        // The file is moved and not copied: its old name is free for the next write, and the
        // player's text survives unchanged under ".damaged".
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(read(path + ".damaged"), text) << "the damaged file is kept as it was";
    }
}

TEST(OptionsFile, TheControlLayoutAndTheControlsSettingAreWrittenAndReadBack) {
    TempDir dir;
    const std::string path = dir.file("options.json");
    OptionsFile f;
    std::string message, error;
    ASSERT_TRUE(f.open(path, message)) << message;
    // The setting has three states, and unset must stay distinguishable from a chosen false.
    EXPECT_FALSE(f.values().touch_controls_always.has_value()) << "unset until chosen";
    PlayerOptions v;
    v.touch_controls_always = true;
    v.control_layout.opacity = 0.35f;
    v.control_layout.mirrored = true;
    // The entry holds anchor, offset and size, in that order. The two entries cover the anchor
    // values 0, 0.5 and 1, offsets of both signs and sizes on either side of 1.
    v.control_layout.moved["btn_jump"] = {{0.5f, 1}, {-40, -120}, 1.4f};
    v.control_layout.moved["joystick_move"] = {{0, 0.5f}, {200, 0}, 0.5f};
    ASSERT_TRUE(f.set(v, error)) << error;
    OptionsFile again;
    ASSERT_TRUE(again.open(path, message)) << message;
    // An empty message matters here, since open also returns true when it had to drop a layout
    // entry and then says so only in the message.
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(again.values(), v);
}

// A damaged entry of the layout puts only that control back in its place, with a message that
// names it; the rest of the file (the other controls, the other options) is kept, and so is the
// file itself.
TEST(OptionsFile, ADamagedLayoutEntryPutsOnlyThatControlBack) {
    // A valid entry placed after the damaged one, to show that reading goes on past the fault.
    const std::string good = "\"btn_run\": {\"anchor\": [0, 1], \"offset\": [100, -300]}";
    // Each case is one raw JSON member and a piece of text the message must contain: the control's
    // name when the entry is no object at all, otherwise the field at fault, or "unnamed" for an
    // empty name.
    const struct {
        const char *entry, *says;
    } cases[] = {
        {"\"btn_jump\": 3", "'btn_jump'"},
        {"\"btn_jump\": {\"anchor\": [0.3, 1], \"offset\": [0, 0]}", "'anchor'"},
        {"\"btn_jump\": {\"anchor\": [1, 1]}", "'offset'"},
        {"\"btn_jump\": {\"anchor\": [1, 1], \"offset\": [\"left\", 0]}", "'offset'"},
        {"\"btn_jump\": {\"anchor\": [1, 1], \"offset\": [-5000, 0]}", "'offset'"},
        {"\"btn_jump\": {\"anchor\": [1, 1], \"offset\": [0, 0], \"size\": 40}", "'size'"},
        {"\"btn_jump\": {\"anchor\": [1, 1], \"offset\": [0, 0], \"colour\": 1}",
         "unknown key 'colour'"},
        {"\"\": {\"anchor\": [1, 1], \"offset\": [0, 0]}", "unnamed"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("options.json");
        const std::string text = std::string(
                                     "{\"captions\": true, \"control_layout\": {\"mirrored\": "
                                     "true, \"moved\": {") +
                                 c.entry + ", " + good + "}}}";
        write(path, text);
        OptionsFile f;
        std::string message;
        // Unlike a damaged option, a damaged layout entry still counts as a successful open; the
        // player learns of it from the message.
        EXPECT_TRUE(f.open(path, message)) << c.entry;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.entry << ": " << message;
        EXPECT_NE(message.find("default place"), std::string::npos) << message;
        const ControlLayout& l = f.values().control_layout;
        EXPECT_EQ(l.moved.count("btn_jump"), 0u) << c.entry;
        // Must be an ASSERT, because at() below throws when the entry is absent.
        ASSERT_EQ(l.moved.count("btn_run"), 1u) << c.entry;
        EXPECT_FLOAT_EQ(l.moved.at("btn_run").offset.y, -300);
        EXPECT_TRUE(l.mirrored);
        EXPECT_TRUE(f.values().captions);
        EXPECT_EQ(read(path), text) << "a layout problem keeps the file";
    }
    // The layout's own values: a bad one reads as its default, the rest is kept.
    PlayerOptions v;
    std::string error;
    std::vector<std::string> notes;
    // Three faults give three notes: an opacity out of range, text for a switch, and a list where
    // an object belongs. Each falls back by itself, and the call still succeeds.
    ASSERT_TRUE(OptionsFile::from_json(
        "{\"control_layout\": {\"opacity\": 7, \"mirrored\": \"yes\", \"moved\": []}}", v, error,
        &notes));
    EXPECT_EQ(v.control_layout, ControlLayout{});
    EXPECT_EQ(notes.size(), 3u);
}

TEST(OptionsFile, UnknownKeysAndMissingKeysAreFine) {
    PlayerOptions v;
    std::string error;
    // An unknown key at the top level is ignored, so a file from a newer game still loads; inside
    // a layout entry an unknown key rejects that entry.
    ASSERT_TRUE(OptionsFile::from_json("{\"captions\": true, \"from_a_newer_game\": 3}", v, error))
        << error;
    EXPECT_TRUE(v.captions);
    // Keys absent from the text keep the defaults of PlayerOptions.
    EXPECT_EQ(v.language, "vi");
    EXPECT_FLOAT_EQ(v.aim_look, 1);
}

TEST(OptionsFile, InMemoryOptionsWriteNoFile) {
    OptionsFile f;
    std::string message, error;
    // An empty path means memory only: open and set both succeed and the values hold for the life
    // of the object.
    ASSERT_TRUE(f.open("", message));
    PlayerOptions v;
    v.captions = true;
    ASSERT_TRUE(f.set(v, error));
    EXPECT_TRUE(f.values().captions);
    EXPECT_TRUE(f.path().empty());
}

// The browser keeps a copy of the file's text elsewhere: it is passed on after each good write
// only, and it is exactly what the file holds.
TEST(OptionsFile, TheWrittenTextIsPassedOnAfterEachGoodWriteOnly) {
    TempDir dir;
    std::vector<std::string> kept;
    // Captures the list by reference, so the list has to outlive both files that hold this
    // callback; it is declared before them and therefore destroyed after them.
    auto keep = [&kept](const std::string& text) { kept.push_back(text); };
    PlayerOptions v;
    v.language = "en";
    std::string message, error;

    OptionsFile good;
    ASSERT_TRUE(good.open(dir.file("options.json"), message)) << message;
    good.written = keep;
    ASSERT_TRUE(good.set(v, error)) << error;
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(dir.file("options.json"), std::ios::binary);
    EXPECT_EQ(kept[0], std::string(std::istreambuf_iterator<char>(in), {}));

    // A plain file where a folder is needed makes the failure certain, without depending on
    // permissions.
    std::ofstream(dir.file("a-file")) << "x";  // its "folder" is a file: the write fails
    OptionsFile bad;
    // Opening still succeeds, since there is simply no options file to read; the trouble shows
    // only when set tries to write.
    ASSERT_TRUE(bad.open(dir.file("a-file/options.json"), message)) << message;
    bad.written = keep;
    EXPECT_FALSE(bad.set(v, error));
    // Still the one text from the good write: a failed write must not reach the callback, or the
    // copy would hold options the file lacks.
    EXPECT_EQ(kept.size(), 1u);
}

// The settings panel of the real menu scene.
class OptionControls : public ::testing::Test {
  protected:
    // The order counts: errors are captured before anything can fail, the scenes are registered
    // before one is loaded, and the options are open before the panel is built from them. The
    // closing frame lets the panel fill its labels.
    void SetUp() override {
        capture_errors(&errors);
        ASSERT_GT(register_scene_files(engine, (fs::path(content_dir()) / "scenes").string(),
                                       game_behaviours()),
                  0);
        engine.language.set_folder(content_dir());
        std::string message;
        // The file does not exist yet in the fresh folder, so every test starts from the default
        // options.
        ASSERT_TRUE(engine.options.open(dir.file("options.json"), message));
        ASSERT_TRUE(engine.load_scene_now("menu_fps"));
        engine.frame(0.02f);
    }
    // The capture points at a member of this fixture, so it must be released before the fixture
    // goes.
    void TearDown() override { capture_errors(nullptr); }
    // Clicks a control by its name under the settings panel and runs a frame so that the labels
    // follow. A failed ASSERT leaves only this helper, so the calling test carries on.
    void press(const std::string& name) {
        SceneObject* o = engine.scene()->find("Canvas/panel_settings/settings/" + name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->get<UiButton>(), nullptr) << name;
        o->get<UiButton>()->click();
        engine.frame(0.02f);
    }
    // A missing object or text gives "(none)", which fails the caller's comparison legibly instead
    // of dereferencing null.
    std::string label(const std::string& name) {
        SceneObject* o = engine.scene()->find("Canvas/panel_settings/settings/" + name + "/label");
        return o && o->get<UiText>() ? o->get<UiText>()->text : "(none)";
    }
    // Null when the object or its slider is missing, so check it before use.
    UiSlider* slider(const std::string& name) {
        SceneObject* o = engine.scene()->find("Canvas/panel_settings/settings/" + name);
        return o ? o->get<UiSlider>() : nullptr;
    }
    // Declared before the engine and so destroyed after it: the folder is removed only once
    // nothing in the engine can use the options file.
    TempDir dir;
    Engine engine;
    std::vector<std::string> errors;
};

TEST_F(OptionControls, TheLanguageSwitchChangesWhatIsShownAtOnceAndIsRemembered) {
    EXPECT_EQ(label("opt_language"), "Tiếng Việt");
    // An arbitrary entry in the progress store, checked again below to show that changing an
    // option leaves the progress alone.
    engine.prefs().set_int("some_progress", 7);
    const std::string title_path = "Canvas/panel_settings/settings/title";
    press("opt_language");
    EXPECT_EQ(engine.language.code(), "en");
    EXPECT_EQ(label("opt_language"), "English");
    // The scene keeps its Vietnamese text; the English is what is drawn.
    const std::string& title = engine.scene()->find(title_path)->get<UiText>()->text;
    EXPECT_EQ(title, "Cài đặt");
    EXPECT_EQ(engine.language.shown(title), "Settings");
    EXPECT_EQ(engine.prefs().get_int("some_progress"), 7);
    EXPECT_FALSE(engine.prefs().has_key("language")) << "options stay out of the progress store";
    // Read through a separate object from the same path, which proves that the click itself wrote
    // the file.
    OptionsFile saved;
    std::string message;
    ASSERT_TRUE(saved.open(engine.options.path(), message));
    EXPECT_EQ(saved.values().language, "en");
    // The button toggles between the two languages, so a second press returns to Vietnamese, where
    // the text is shown as it stands.
    press("opt_language");
    EXPECT_EQ(engine.language.code(), "vi");
    EXPECT_EQ(engine.language.shown(title), "Cài đặt");
    // front() is evaluated only when the check fails, that is, when the list has at least one
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(OptionControls, SwitchesAndFactorsAreStoredInTheOptionsFile) {
    // Ties each button to the option it must flip, through a pointer to member, so a button wired
    // to the wrong option is caught.
    const struct {
        const char* button;
        bool PlayerOptions::*flag;
    } switches[] = {{"opt_invert", &PlayerOptions::invert_look},
                    {"opt_shake", &PlayerOptions::reduce_shake},
                    {"opt_flashes", &PlayerOptions::reduce_flashes},
                    {"opt_captions", &PlayerOptions::captions},
                    {"opt_colours", &PlayerOptions::safe_colours}};
    for (const auto& s : switches) {
        // The labels read "Tắt" for off and "Bật" for on; all five switches start off.
        EXPECT_EQ(label(s.button), "Tắt") << s.button;
        press(s.button);
        EXPECT_TRUE(engine.options.values().*s.flag) << s.button;
        EXPECT_EQ(label(s.button), "Bật") << s.button;
    }
    ASSERT_NE(slider("aim_look"), nullptr);
    EXPECT_FLOAT_EQ(slider("aim_look")->value(), 1) << "the slider starts at the option";
    // No click or frame follows: moving a slider must store its value at once, as the file is read
    // back right below.
    slider("aim_look")->set_value(0.6f);
    slider("stick_look")->set_value(2.0f);
    OptionsFile saved;
    std::string message;
    ASSERT_TRUE(saved.open(engine.options.path(), message));
    EXPECT_FLOAT_EQ(saved.values().aim_look, 0.6f);
    EXPECT_FLOAT_EQ(saved.values().stick_look, 2.0f);
    // The switches were pressed before the sliders moved, so this shows that the later writes kept
    // the earlier choices.
    EXPECT_TRUE(saved.values().invert_look && saved.values().captions);
}

}  // namespace
}  // namespace zd::test
