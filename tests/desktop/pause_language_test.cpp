// The language switch on the pause panel, tapped in a window over the yard: the run's texts are
// drawn in English from the next frame and in Vietnamese again after a second tap, and nothing
// else changes: the run stays paused where it stood, every text the game wrote stays its own,
// the saved progress is untouched; the choice is kept in the options.
#include <gtest/gtest.h>

#include <map>

#include "bot/state_hash.h"
#include "desktop/display.h"
#include "desktop/session_input.h"
#include "game/game_behaviours.h"
#include "platform/prefs/progress_file.h"
#include "platform/ui/ui.h"
#include "player/Player.h"
#include "player/mobile_control.h"

namespace zd {
namespace {

class DesktopPauseLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        mobile_control::is_pause = false;
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        SessionConfig config;
        config.width = 640, config.height = 360, config.audio = false;
        config.touch_controls_always = true;
        std::string error;
        ASSERT_TRUE(session.open(config, error)) << error;
        session.step(1.0f / 60);
        test::settle_window(session);
        ASSERT_NE(Player::instance, nullptr);
    }
    void TearDown() override { mobile_control::is_pause = false; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(1.0f / 60);
    }
    bool paused() const {
        const Player* p = Player::instance;
        return p && p->is_pause && p->panel_pause && p->panel_pause->active_self();
    }
    // The middle of an element on the screen.
    Vec2 middle(const std::string& path) {
        SceneObject* o = engine.scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        const UiNode* n = o ? session.layout().find(o) : nullptr;
        EXPECT_NE(n, nullptr) << path << " is not on the screen";
        return n ? Vec2{n->box.x + n->box.w / 2, n->box.y + n->box.h / 2} : Vec2{};
    }
    // Every text on the screen now: what the game wrote.
    std::map<const SceneObject*, std::string> written() const {
        std::map<const SceneObject*, std::string> out;
        for (const UiNode& n : session.layout().nodes)
            if (const UiText* t = n.object->get<UiText>()) out[n.object] = t->text;
        return out;
    }
    std::string shown(const std::string& path) {
        const SceneObject* o = engine.scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->get<UiText>() ? engine.language.shown(o->get<UiText>()->text) : "";
    }
    std::string progress() { return progress_to_text(progress_entries(engine.prefs())); }

    Engine engine;
    DesktopSession session{engine};
};

// The pause panel leaves the run going (its clock, the zombies), so what the switch changes is
// read across the tap itself: the finger goes down in one frame and the button clicks as it
// lifts, between two frames.
TEST_F(DesktopPauseLanguage, TheSwitchChangesTheShownTextsOnly) {
    test::tap_key(session, SDLK_ESCAPE);  // the pause key
    frames(2);
    ASSERT_TRUE(paused());
    ASSERT_EQ(shown("Canvas/run_hud/btn_leave/label"), "Rời trận");
    ASSERT_EQ(shown("Canvas/panel_pause/language/name"), "Tiếng Việt");
    const SceneObject* name = engine.scene()->find("Canvas/panel_pause/language/name");
    const Scene* scene = engine.scene();
    const Player* player = Player::instance;
    const std::string saved = progress();

    for (const char* code : {"en", "vi"}) {
        SCOPED_TRACE(code);
        const Vec2 at = middle("Canvas/panel_pause/language");
        session.touch().finger_down(5, at);
        frames(1);
        const auto texts = written();
        const uint64_t hash = state_hash(engine.scene());
        const float time = engine.clock.time_since_start();
        session.touch().finger_up(5, at);

        EXPECT_EQ(engine.language.code(), code);
        EXPECT_EQ(engine.options.values().language, code);
        // Nothing but what is drawn changed: every text the game wrote (the language's name on
        // the switch apart), the run, its time, the pause and the progress are as they were.
        int translated = 0;
        for (const auto& [o, text] : texts) {
            if (o == name) continue;
            EXPECT_EQ(o->get<UiText>()->text, text) << o->path();
            if (engine.language.shown(text) != text) ++translated;
        }
        EXPECT_EQ(state_hash(engine.scene()), hash);
        EXPECT_EQ(engine.clock.time_since_start(), time);
        EXPECT_EQ(progress(), saved);
        EXPECT_TRUE(paused());
        if (std::string(code) == "en") {
            EXPECT_GE(translated, 10) << "the run's texts on the screen are drawn in English";
            EXPECT_EQ(shown("Canvas/run_hud/btn_leave/label"), "Leave");
            EXPECT_EQ(shown("Canvas/panel_pause/language/label"), "Language");
            EXPECT_EQ(shown("Canvas/panel_pause/language/name"), "English");
        } else {
            EXPECT_EQ(translated, 0) << "the Vietnamese texts are drawn as the game wrote them";
            EXPECT_EQ(shown("Canvas/panel_pause/language/name"), "Tiếng Việt");
        }
        // The run goes on in the same scene, still paused: the switch reloads nothing.
        frames(2);
        EXPECT_EQ(engine.scene(), scene);
        EXPECT_EQ(Player::instance, player);
        EXPECT_TRUE(paused());
    }
}

}  // namespace
}  // namespace zd
