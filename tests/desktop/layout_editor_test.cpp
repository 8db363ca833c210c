// The control layout editor, played through the real touch path in a window on the yard: the
// pause panel opens it, a drag moves a control, a corner handle or a pinch resizes it, the panel
// fades, mirrors and resets the layout; afterwards a tap at the control's new place reaches its
// handler and the old place no longer does. The layout is kept in the options file across a
// restart and keeps every control on screen at every window shape.
#include "platform/desktop/layout_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "game/game_behaviours.h"
#include "platform/desktop/desktop_session.h"
#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

struct Counter {
    int press = 0, click = 0;
};

class DesktopLayoutEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        dir = fs::temp_directory_path() / ("zdays-layout-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        options_path = (dir / "options.json").string();
        std::string message;
        ASSERT_TRUE(engine.options.open(options_path, message)) << message;
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = 1280, c.height = 720, c.audio = false, c.hidden = true;
        c.touch_controls_always = true;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
        s = engine.scene();
        watch("Canvas/controls/btn_jump", jump);
        watch("Canvas/controls/btn_reload", reload);
        step();
    }
    void TearDown() override {
        session.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void watch(const char* path, Counter& c) {
        SceneObject* o = s->find(path);
        ASSERT_NE(o, nullptr) << path;
        o->get<UiButton>()->on_press.push_back([&c] { ++c.press; });
        o->get<UiButton>()->on_click.push_back([&c] { ++c.click; });
    }
    void step() { session->step(1.0f / 60); }
    const UiNode& node(const char* path) {
        const UiNode* n = session->layout().find(s->find(path));
        EXPECT_NE(n, nullptr) << path;
        static const UiNode none;
        return n ? *n : none;
    }
    Vec2 at(const char* path) { return node(path).box.centre(); }
    void tap(Vec2 p, int64_t id = 1) {
        session->touch().finger_down(id, p);
        step();
        session->touch().finger_up(id, p);
        step();
    }
    void drag(int64_t id, Vec2 from, Vec2 to) {
        session->touch().finger_down(id, from);
        step();
        for (int i = 1; i <= 4; ++i)
            session->touch().finger_move(
                id, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        step();
        session->touch().finger_up(id, to);
        step();
    }
    // The pause button, then the pause panel's "Bố cục điều khiển" button, as a player would.
    void open_editor() {
        tap(at("Canvas/controls/btn_pause"));
        ASSERT_TRUE(s->find("Canvas/panel_pause")->active_self());
        tap(at("Canvas/panel_pause/settings/layout"));
        ASSERT_TRUE(s->find("Canvas/panel_layout")->active_self());
        ASSERT_FALSE(s->find("Canvas/panel_pause")->active_self());
        ASSERT_TRUE(session->touch().editing());
    }
    // "Xong", then the pause panel's resume button.
    void close_editor() {
        tap(at("Canvas/panel_layout/done"));
        ASSERT_FALSE(session->touch().editing());
        ASSERT_TRUE(s->find("Canvas/panel_pause")->active_self());
        tap(at("Canvas/panel_pause/resume"));
        ASSERT_FALSE(s->find("Canvas/panel_pause")->active_self());
    }
    const ControlLayout& saved() const { return engine.options.values().control_layout; }

    fs::path dir;
    std::string options_path;
    Engine engine;
    std::unique_ptr<DesktopSession> session;
    Scene* s = nullptr;
    Counter jump, reload;
};

TEST_F(DesktopLayoutEditor, ADraggedControlIsTappedAtItsNewPlaceOnly) {
    const Vec2 old_place = at("Canvas/controls/btn_jump");
    open_editor();
    const Vec2 to{640, 560};
    drag(1, old_place, to);
    EXPECT_EQ(jump.press, 0) << "the editor's drag reached the control's handler";
    ASSERT_EQ(saved().moved.count("btn_jump"), 1u);
    // Snapped to the grid, at most half a step from where the finger left it.
    const Vec2 placed = at("Canvas/controls/btn_jump");
    EXPECT_NEAR(placed.x, to.x, ControlLayout::kGrid / 2 + 0.5f);
    EXPECT_NEAR(placed.y, to.y, ControlLayout::kGrid / 2 + 0.5f);
    close_editor();

    tap(placed);
    EXPECT_EQ(jump.click, 1);
    tap(old_place);
    EXPECT_EQ(jump.click, 1) << "the old place still reaches the moved control";
}

TEST_F(DesktopLayoutEditor, ACornerHandleAndAPinchResizeAControl) {
    open_editor();
    const UiBox before = node("Canvas/controls/btn_reload").box;
    tap(before.centre());  // selects it: its handles are taken
    EXPECT_EQ(session->touch().editor().selected(), "btn_reload");
    // The bottom-right handle, pulled out to twice the distance from the centre.
    const Vec2 corner{before.x + before.w, before.y + before.h};
    const Vec2 c = before.centre();
    drag(1, corner, {c.x + (corner.x - c.x) * 2, c.y + (corner.y - c.y) * 2});
    UiBox after = node("Canvas/controls/btn_reload").box;
    EXPECT_NEAR(after.w, before.w * 2, before.w * 0.06f);
    EXPECT_NEAR(after.centre().x, c.x, ControlLayout::kGrid / 2 + 0.5f);
    // Its label is drawn at the control's own scale, so it grows with it.
    EXPECT_NEAR(node("Canvas/controls/btn_reload/label").scale,
                node("Canvas/controls/btn_reload").scale, 1e-4f);
    EXPECT_NEAR(node("Canvas/controls/btn_reload/label").scale, 2, 0.12f);

    // Two fingers on it, pinched to half their distance: back to about its first size.
    const Vec2 a{after.centre().x - 30, after.centre().y},
        b{after.centre().x + 30, after.centre().y};
    session->touch().finger_down(1, a);
    session->touch().finger_down(2, b);
    step();
    session->touch().finger_move(1, {a.x + 15, a.y});
    session->touch().finger_move(2, {b.x - 15, b.y});
    step();
    session->touch().finger_up(2, {b.x - 15, b.y});
    session->touch().finger_up(1, {a.x + 15, a.y});
    step();
    after = node("Canvas/controls/btn_reload").box;
    EXPECT_NEAR(after.w, before.w, before.w * 0.06f);
    EXPECT_EQ(reload.press, 0);
    // The button reaches its handler over the whole of its new size.
    close_editor();
    const UiBox big = node("Canvas/controls/btn_reload").box;
    tap({big.x + 2, big.centre().y});
    EXPECT_EQ(reload.click, 1);
}

TEST_F(DesktopLayoutEditor, OpacityMirrorAndResetThroughThePanel) {
    const Vec2 jump_home = at("Canvas/controls/btn_jump");
    const Vec2 move_home = at("Canvas/controls/joystick_move");
    const Vec2 pause_home = at("Canvas/controls/btn_pause");
    const Vec2 night_home = at("Canvas/controls/btn_night");
    open_editor();

    // The opacity slider dragged to its left end: the controls are invisible...
    const UiBox slider = node("Canvas/panel_layout/opacity").box;
    drag(1, slider.centre(), {slider.x - 20, slider.centre().y});
    EXPECT_FLOAT_EQ(saved().opacity, 0);
    EXPECT_EQ(node("Canvas/controls/btn_jump").alpha, 0);
    EXPECT_EQ(node("Canvas/controls/joystick_move/knob").alpha, 0);
    EXPECT_EQ(node("Canvas/hud").alpha, 1) << "the HUD is not a control";

    // ...and mirrored: left and right swap.
    tap(at("Canvas/panel_layout/opt_mirror"));
    EXPECT_TRUE(saved().mirrored);
    EXPECT_EQ(s->find("Canvas/panel_layout/opt_mirror/label")->get<UiText>()->text, "Bật");
    const Vec2 jump_mirrored = at("Canvas/controls/btn_jump");
    EXPECT_NEAR(jump_mirrored.x, 1280 - jump_home.x, 0.5f);
    EXPECT_NEAR(jump_mirrored.y, jump_home.y, 0.5f);
    EXPECT_NEAR(at("Canvas/controls/joystick_move").x, 1280 - move_home.x, 0.5f);
    // The top row stays: the pause button keeps clear of the HUD's bars, the weapon slots keep
    // their order.
    EXPECT_NEAR(at("Canvas/controls/btn_pause").x, pause_home.x, 0.5f);
    EXPECT_NEAR(at("Canvas/controls/btn_night").x, night_home.x, 0.5f);
    EXPECT_LT(at("Canvas/controls/btn_weapon0").x, at("Canvas/controls/btn_weapon2").x);
    close_editor();

    // Invisible, they still work, at their mirrored places only.
    tap(jump_mirrored);
    EXPECT_EQ(jump.click, 1);
    tap(jump_home);
    EXPECT_EQ(jump.click, 1);
    session->touch().finger_down(
        3, {at("Canvas/controls/joystick_move").x + 40, at("Canvas/controls/joystick_move").y});
    step();
    EXPECT_GT(s->find("Canvas/controls/joystick_move")->get<VirtualJoystick>()->horizontal, 0.3f);
    session->touch().finger_up(3, {0, 0});
    step();

    // Reset puts everything back as the scene has it.
    open_editor();
    tap(at("Canvas/panel_layout/reset"));
    EXPECT_EQ(saved(), ControlLayout{});
    EXPECT_NEAR(at("Canvas/controls/btn_jump").x, jump_home.x, 0.5f);
    close_editor();
    tap(jump_home);
    EXPECT_EQ(jump.click, 2);
    EXPECT_EQ(node("Canvas/controls/btn_jump").alpha, 1);
}

// In a mirrored layout a control dragged lands under the finger, whether it changes sides with
// the layout or stays (the weapon slots), and it stays there when the layout is mirrored back
// only if it is one that stays.
TEST_F(DesktopLayoutEditor, DragsInAMirroredLayoutLandUnderTheFinger) {
    open_editor();
    tap(at("Canvas/panel_layout/opt_mirror"));
    ASSERT_TRUE(saved().mirrored);
    const Vec2 jump_to{300, 500}, slot_to{1000, 200};
    drag(1, at("Canvas/controls/btn_jump"), jump_to);
    drag(1, at("Canvas/controls/btn_weapon1"), slot_to);
    const float near = ControlLayout::kGrid / 2 + 0.5f;
    EXPECT_NEAR(at("Canvas/controls/btn_jump").x, jump_to.x, near);
    EXPECT_NEAR(at("Canvas/controls/btn_jump").y, jump_to.y, near);
    EXPECT_NEAR(at("Canvas/controls/btn_weapon1").x, slot_to.x, near);
    EXPECT_NEAR(at("Canvas/controls/btn_weapon1").y, slot_to.y, near);
    tap(at("Canvas/panel_layout/opt_mirror"));
    ASSERT_FALSE(saved().mirrored);
    EXPECT_NEAR(at("Canvas/controls/btn_jump").x, 1280 - jump_to.x, near);
    EXPECT_NEAR(at("Canvas/controls/btn_weapon1").x, slot_to.x, near);
    close_editor();
    EXPECT_EQ(jump.press, 0);
}

// The pause key pressed while the editor is open resumes the run: the editor closes with the
// pause panel (never left open over the run, nor under a pause panel opened again), and the
// controls take touches again.
TEST_F(DesktopLayoutEditor, ThePauseKeyClosesTheEditorAndResumesTheRun) {
    open_editor();
    test::settle_window(*session);
    test::tap_key(*session, SDLK_ESCAPE);
    step();
    step();
    EXPECT_FALSE(s->find("Canvas/panel_layout")->active_self());
    EXPECT_FALSE(s->find("Canvas/panel_pause")->active_self());
    EXPECT_FALSE(session->touch().editing());
    tap(at("Canvas/controls/btn_jump"));
    EXPECT_EQ(jump.click, 1);
    // Paused again: the pause panel alone.
    test::tap_key(*session, SDLK_ESCAPE);
    step();
    EXPECT_TRUE(s->find("Canvas/panel_pause")->active_self());
    EXPECT_FALSE(s->find("Canvas/panel_layout")->active_self());
}

// "Luôn hiện nút điều khiển" in the editor's panel: kept in the options file, and the run's
// controls fade while untouched, or stay, as it says from then on.
TEST_F(DesktopLayoutEditor, TheAlwaysShownSwitchDecidesWhetherTheControlsFade) {
    const char* label = "Canvas/panel_layout/opt_always/label";
    for (bool always : {true, false}) {
        SCOPED_TRACE(always ? "always shown" : "fading");
        open_editor();
        tap(at("Canvas/panel_layout/opt_always"));
        if (engine.options.values().touch_controls_always != always)
            tap(at("Canvas/panel_layout/opt_always"));
        ASSERT_EQ(engine.options.values().touch_controls_always, always);
        EXPECT_EQ(s->find(label)->get<UiText>()->text, always ? "Bật" : "Tắt");
        close_editor();
        for (float t = 0; t < TouchFade::kDelay + TouchFade::kFadeSeconds + 0.5f; t += 0.1f)
            session->step(0.1f);
        EXPECT_EQ(node("Canvas/controls/btn_jump").alpha, always ? 1.0f : 0.0f);
    }
    OptionsFile again;
    std::string message;
    ASSERT_TRUE(again.open(options_path, message)) << message;
    EXPECT_EQ(again.values().touch_controls_always, false);
}

// A control dragged under the editor's panel is not lost: a drag on the panel's own background
// moves the panel aside (never out of the window), and the control is taken again.
TEST_F(DesktopLayoutEditor, ThePanelIsDraggedAsideFromAControlUnderIt) {
    open_editor();
    const UiBox panel = node("Canvas/panel_layout").box;
    drag(1, at("Canvas/controls/btn_jump"), panel.centre());
    ASSERT_NEAR(at("Canvas/controls/btn_jump").x, panel.centre().x, ControlLayout::kGrid);
    // Between the hint and the opacity row: the panel itself, no element of it.
    const Vec2 grip{panel.x + panel.w - 12, panel.y + 70};
    drag(2, grip, {grip.x, grip.y + 1000});
    const UiBox moved = node("Canvas/panel_layout").box;
    EXPECT_NEAR(moved.x, panel.x, 0.5f);
    EXPECT_NEAR(moved.y + moved.h, 720, 0.5f) << "the panel left the window";
    EXPECT_FALSE(moved.contains(at("Canvas/controls/btn_jump")));
    EXPECT_EQ(saved().moved.at("btn_jump"),
              place_control(at("Canvas/controls/btn_jump"), 1, 1280, 720, 1));
    const ControlLayout before = saved();
    drag(1, at("Canvas/controls/btn_jump"), {300, 200});
    EXPECT_NE(saved(), before) << "the control under the panel could not be taken";
    EXPECT_TRUE(session->touch().editing());
}

TEST_F(DesktopLayoutEditor, TheLayoutSurvivesARestartInTheOptionsFile) {
    open_editor();
    drag(1, at("Canvas/controls/btn_jump"), {300, 200});
    tap(at("Canvas/panel_layout/opt_mirror"));
    const Vec2 placed = at("Canvas/controls/btn_jump");
    const ControlLayout kept = saved();
    close_editor();
    // Deleting all progress leaves the options alone.
    engine.prefs().delete_all();
    EXPECT_EQ(saved(), kept);
    session.reset();

    // A new launch on the same options file.
    Engine again;
    std::string message;
    ASSERT_TRUE(again.options.open(options_path, message)) << message;
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(again.options.values().control_layout, kept);
    ASSERT_GT(register_game_scenes(again), 0);
    ASSERT_TRUE(again.load_scene_now("yard"));
    const UiLayout l =
        layout_ui(*again.scene(), 1280, 720, nullptr, &again.options.values().control_layout);
    const UiNode* n = l.find(again.scene()->find("Canvas/controls/btn_jump"));
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->box.centre().x, placed.x, 0.5f);
    EXPECT_NEAR(n->box.centre().y, placed.y, 0.5f);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// Every control pushed to the far ends of where a placement may go, at the largest size: at
// every window shape each stays whole on the screen, mirrored or not.
TEST(DesktopControlLayout, MovedControlsStayOnScreenAtEveryShape) {
    Engine engine;
    ASSERT_GT(register_game_scenes(engine), 0);
    ASSERT_TRUE(engine.load_scene_now("yard"));
    Scene& scene = *engine.scene();
    const struct {
        const char* name;
        float w, h;
    } shapes[] = {{"16:9", 1280, 720},    {"4:3", 1024, 768},      {"21:9", 2520, 1080},
                  {"square", 1000, 1000}, {"portrait", 720, 1280}, {"small", 640, 360}};
    const Vec2 corners[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 0}};
    const char* controls[] = {"joystick_move", "joystick_fire", "btn_aim",  "btn_reload",
                              "btn_jump",      "btn_genade",    "btn_run",  "btn_night",
                              "btn_weapon0",   "btn_pause",     "btn_skill"};
    for (const Vec2 corner : corners)
        for (bool mirrored : {false, true}) {
            ControlLayout l;
            l.mirrored = mirrored;
            for (const char* c : controls)
                l.moved[c] = {corner, {corner.x == 1 ? 1280.0f : -1280.0f, 720}, 2.5f};
            for (const auto& shape : shapes) {
                const UiLayout layout = layout_ui(scene, shape.w, shape.h, nullptr, &l);
                int seen = 0;
                for (const UiNode& n : layout.nodes) {
                    if (!n.control) continue;
                    ++seen;
                    const std::string what =
                        n.object->name + " at " + shape.name + (mirrored ? " mirrored" : "");
                    EXPECT_GE(n.box.x, -0.5f) << what;
                    EXPECT_GE(n.box.y, -0.5f) << what;
                    EXPECT_LE(n.box.x + n.box.w, shape.w + 0.5f) << what;
                    EXPECT_LE(n.box.y + n.box.h, shape.h + 0.5f) << what;
                }
                EXPECT_GE(seen, 11) << shape.name;
            }
        }
}

// A placement is kept relative to the window: the same layout lands at the same corner, edge or
// centre at every shape, its offset scaled with the window.
TEST(DesktopControlLayout, PlacementsFollowTheNearestThirdOfTheWindow) {
    const struct {
        Vec2 centre;
        float w, h, scale;
        Vec2 anchor, offset;
    } cases[] = {
        {{100, 620}, 1280, 720, 1, {0, 1}, {100, -100}},
        {{1180, 85}, 1280, 720, 1, {1, 0}, {-100, 80}},  // 85 snaps to the grid
        {{640, 350}, 1280, 720, 1, {0.5f, 0.5f}, {0, -20}},
        {{2440, 1000}, 2560, 1080, 1.5f, {1, 1}, {-80, -60}},  // offsets in reference pixels
    };
    for (const auto& c : cases) {
        const ControlPlacement p = place_control(c.centre, 1, c.w, c.h, c.scale);
        EXPECT_EQ(p.anchor.x, c.anchor.x) << c.centre.x;
        EXPECT_EQ(p.anchor.y, c.anchor.y) << c.centre.y;
        EXPECT_FLOAT_EQ(p.offset.x, c.offset.x) << c.centre.x;
        EXPECT_FLOAT_EQ(p.offset.y, c.offset.y) << c.centre.y;
    }
    EXPECT_FLOAT_EQ(place_control({0, 0}, 9, 1280, 720, 1).size, ControlLayout::kMaxSize);
    EXPECT_FLOAT_EQ(place_control({0, 0}, 0.01f, 1280, 720, 1).size, ControlLayout::kMinSize);
    EXPECT_FLOAT_EQ(place_control({0, 0}, 1.26f, 1280, 720, 1).size, 1.3f);
}

}  // namespace
}  // namespace zd

#include "platform/desktop/desktop_app.h"

namespace zd {
namespace {

// "Touch controls always shown" lives in the options file: a choice an older version kept with
// the saved progress is taken over once, and from then on the options file decides.
TEST(DesktopTouchControlsSetting, TheOldChoiceIsTakenOverOnceThenTheOptionsDecide) {
    const struct {
        const char* what;
        int old_value;  // -1: no old key
        std::optional<bool> in_options;
        const char* mode;
        bool shown_always;
    } cases[] = {
        {"nothing anywhere", -1, std::nullopt, "", false},
        {"the old choice is kept", 1, std::nullopt, "", true},
        {"the options file wins over the old key", 1, false, "", false},
        {"the command line wins and is remembered", 1, std::nullopt, "fade", false},
        {"the command line over the options", -1, false, "always", true},
    };
    for (const auto& c : cases) {
        Engine engine;
        if (c.old_value >= 0) engine.prefs().set_int("desktop_touch_controls_always", c.old_value);
        PlayerOptions v;
        v.touch_controls_always = c.in_options;
        std::string error;
        ASSERT_TRUE(engine.options.set(v, error));
        EXPECT_EQ(touch_controls_always(engine, c.mode), c.shown_always) << c.what;
        if (c.old_value >= 0 || c.in_options || *c.mode) {
            EXPECT_EQ(engine.options.values().touch_controls_always, c.shown_always) << c.what;
        }
        // The next launch reads the options file, whatever the old key says.
        engine.prefs().set_int("desktop_touch_controls_always", c.shown_always ? 0 : 1);
        if (engine.options.values().touch_controls_always) {
            EXPECT_EQ(touch_controls_always(engine, ""), c.shown_always) << c.what;
        }
    }
}

}  // namespace
}  // namespace zd
