// The yard's settings area in the pause panel and the run's resource display, loaded from the
// content files as the yard will include them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/Music_manager.h"
#include "menu/Setting.h"
#include "menu/manager_money.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "progress/prefs_keys.h"
#include "run/endgame.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;
namespace keys = prefs_keys;

// The yard as the game loads it, with the settings fragment after the others.
class MenuYardTest : public ::testing::Test {
  protected:
    // Runs before each test. The capture starts first so that errors from registering, loading and
    // the first frame all land in `errors`. A failed ASSERT here keeps the test body from running,
    // so the bodies can rely on a loaded yard.
    void SetUp() override {
        capture_errors(&errors);
        // These mirrors are static and outlive a test, so they are zeroed before the scene loads;
        // the redeem test counts on starting from 0 money.
        manager_money::money = manager_money::potion1 = manager_money::potion2 = 0;
        manager_money::pill = manager_money::dna = 0;
        const fs::path scenes = fs::path(content_dir()) / "scenes";
        ASSERT_GT(register_scene_files(engine, scenes.string(), game_behaviours()), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        // The first frame must be over before a test looks at anything: the seeded sensitivity and
        // the zeros on the labels are checked without running another one.
        engine.frame(0.02f);
        s = engine.scene();
        setting = s->find_behaviour<Setting>();
    }
    // The capture holds a pointer to this fixture's vector, so it is ended while the vector still
    // exists. The run tallies are static as well and would otherwise carry the HUD test's numbers
    // into the next test.
    void TearDown() override {
        capture_errors(nullptr);
        endgame::reset();
    }
    // Finds an object by its scene path and returns its component of type T. The path goes into
    // both failure messages, so a renamed object or a missing component in the content files can
    // be traced.
    template <class T>
    T& ui(const std::string& path) {
        SceneObject* o = s->find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    std::vector<std::string> errors;
    Engine engine;
    Scene* s = nullptr;
    Setting* setting = nullptr;
    const std::string area = "Canvas/panel_pause/settings/";
};

TEST_F(MenuYardTest, SettingsAreWiredAndSeedTheSensitivityAtTheStart) {
    // Each error caught during SetUp becomes a failure of its own, so one run lists all the broken
    // wiring.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->object().name, "SettingsManager");
    ASSERT_NE(Music_manager::instance, nullptr);
    EXPECT_EQ(&Music_manager::instance->object(), &setting->object());

    UiSlider& sensi = ui<UiSlider>(area + "sensitivity");
    EXPECT_EQ(setting->si_horizontal_sentivity, &sensi);
    // Nothing was stored beforehand, so the start value is the middle of the slider's range. The
    // same number must appear on the slider, in the store and in one log line; a count of 1 also
    // shows that seeding happened once.
    const float middle = (sensi.min_value + sensi.max_value) * 0.5f;
    EXPECT_GT(sensi.min_value, 0);  // looking never stops altogether
    EXPECT_FLOAT_EQ(sensi.value(), middle);
    EXPECT_FLOAT_EQ(engine.prefs().get_float(keys::sensi), middle);
    EXPECT_EQ(engine.log.count("co" + label(middle)), 1);

    for (const char* name : {"master", "music", "sfx"}) {
        UiSlider& v = ui<UiSlider>(area + name);
        EXPECT_FLOAT_EQ(v.min_value, -80) << name;
        EXPECT_FLOAT_EQ(v.max_value, 0) << name;
        EXPECT_FLOAT_EQ(v.value(), 0) << name;
    }
    // No frame runs between the move and the checks: the slider's change handler itself must pass
    // the value to the mixer and the store.
    ui<UiSlider>(area + "music").set_value(-25);
    EXPECT_FLOAT_EQ(engine.audio.mixer("Music"), -25);
    EXPECT_FLOAT_EQ(engine.prefs().get_float(keys::s_music), -25);
    // The gift code is 13 lowercase letters.
    EXPECT_EQ(setting->giftcode.size(), 13u);
    for (char c : setting->giftcode) EXPECT_TRUE(c >= 'a' && c <= 'z');
}

// Goes through the panel in a fixed order: redeem, links, then delete. Delete has to come last
// because it leaves the yard, and the controls go with it.
TEST_F(MenuYardTest, PanelButtonsReachTheSettings) {
    ASSERT_NE(setting, nullptr);
    ui<UiInputField>(area + "code").text = setting->giftcode;
    ui<UiButton>(area + "redeem").click();
    // The mirror began at 0 in SetUp, so it now equals the gift alone.
    EXPECT_EQ(manager_money::money, 100000);
    EXPECT_EQ(engine.prefs().get_int(keys::giftcode_count), 1);
    EXPECT_EQ(engine.audio.count_plays("click"), 1);

    for (const char* name : {"link_fb", "link_chplay", "link_steam"})
        ui<UiButton>(area + name).click();
    const auto& urls = engine.app.opened_urls();
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], setting->link_fb);
    EXPECT_EQ(urls[1], setting->link_chplay);
    EXPECT_EQ(urls[2], setting->link_steam);
    // rfind with start position 0 can match at the front only, which makes this a prefix test.
    for (const std::string& u : urls) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;

    // The delete command clears the store and returns to the main menu (the yard and its
    // behaviours are gone after that frame).
    const std::string code = setting->giftcode;
    // `code` is a copy because `setting` belongs to the yard. After the frame below replaces the
    // scene, neither `setting` nor a control from ui() may be used.
    ui<UiInputField>(area + "code").text = setting->delete_phrase;
    ui<UiButton>(area + "delete").click();
    // The store is emptied within the click itself, while the scene change is merely requested and
    // takes place in the next frame.
    EXPECT_FALSE(engine.prefs().has_key(keys::giftcode_count));
    EXPECT_EQ(engine.requested_scene(), "menu_fps");
    // Dropping the earlier errors leaves those raised while the main menu loads and runs its first
    // frame.
    errors.clear();
    engine.frame(0.02f);
    ASSERT_NE(engine.scene(), nullptr);
    EXPECT_EQ(engine.scene()->name(), "menu_fps");
    // The streamed part is evaluated on failure only, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const std::string& line : engine.log.lines())
        EXPECT_EQ(line.find(code), std::string::npos) << line;
}

TEST_F(MenuYardTest, HudShowsTheResourcesOfTheRun) {
    const char* names[] = {"potion1", "potion2", "pill", "dna"};
    for (const char* n : names)
        EXPECT_EQ(ui<UiText>(std::string("Canvas/hud/resources/") + n + "/count").text, "0") << n;
    // Two tallies get different values and the pill stays at 0, so a label wired to the wrong
    // tally would show. The labels follow in the next frame.
    endgame::potion2 = 4;
    endgame::dna = 1;
    engine.frame(0.02f);
    EXPECT_EQ(ui<UiText>("Canvas/hud/resources/potion2/count").text, "4");
    EXPECT_EQ(ui<UiText>("Canvas/hud/resources/dna/count").text, "1");
    EXPECT_EQ(ui<UiText>("Canvas/hud/resources/pill/count").text, "0");
}

}  // namespace
}  // namespace zd::test
