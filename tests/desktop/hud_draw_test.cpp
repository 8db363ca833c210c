// The run's HUD as a player sees it in a window. A text's icon is drawn just before the letters,
// as tall as they are, the two placed together by the text's alignment (left, centred, right),
// and not at all while the text is empty (the ammo count with the knife in hand). The low-health
// vignette reddens the view's edges but never the HUD and controls over them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "game/game_behaviours.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/Player.h"

namespace zd {
namespace {

constexpr int kW = 640, kH = 360;  // half the reference window: 0.5 window pixels a unit
constexpr float kSize = 40;        // the text's size in reference pixels (20 in the window)

class DesktopTextIcon : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        // A plain dark panel in the middle of the window, holding the text under test.
        Scene& scene = *engine.scene();
        SceneObject* hud = scene.find("Canvas/run_hud");
        ASSERT_NE(hud, nullptr);
        SceneObject& o = scene.create("icon_probe", hud);
        UiRect& r = o.add<UiRect>();
        r.rect.anchor = r.rect.pivot = {0.5f, 0.5f};
        r.rect.size = {400, 60};
        r.order = 100;
        UiImage& panel = o.add<UiImage>();
        panel.color = {0.1f, 0.1f, 0.12f, 1};
        text = &o.add<UiText>();
        text->font_size = kSize;
        text->color = {1, 1, 1, 1};
        SessionConfig config;
        config.width = kW, config.height = kH, config.audio = false;
        config.pictures_dir = std::string(ZDAYS_CONTENT_DIR) + "/pictures";
        std::string error;
        ASSERT_TRUE(session.open(config, error)) << error;
        for (int i = 0; i < 3; ++i) session.step(1.0f / 60);
        test::settle_window(session);
        const UiNode* node = session.layout().find(&o);
        ASSERT_NE(node, nullptr);
        box = node->box;
    }
    // The frame drawn again with no time passing.
    Image picture() {
        session.step(0);
        Image img = session.capture();
        session.present();
        return img;
    }
    // The first and last columns of the box where `img` differs from `plain` (-1 when none).
    struct Span {
        int lo = -1, hi = -1;
        float middle() const { return (lo + hi) * 0.5f; }
    };
    Span ink(const Image& img, const Image& plain) const {
        Span s;
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
            for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
                if (img.rgb(x, y) != plain.rgb(x, y)) {
                    if (s.lo < 0) s.lo = x;
                    s.hi = x;
                    break;
                }
        return s;
    }
    // Whether some pixel of the box's rows in columns [x0, x1] is coloured (the icon's brass),
    // not a grey of the white letters on the dark panel.
    bool coloured(const Image& img, int x0, int x1) const {
        for (int x = x0; x <= x1; ++x)
            for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y) {
                const uint32_t p = img.rgb(x, y);
                if (static_cast<int>((p >> 16) & 255) - static_cast<int>(p & 255) > 60) return true;
            }
        return false;
    }
    // Whether the pictures differ around the box (within 30 pixels of it), outside it.
    bool differ_outside(const Image& a, const Image& b) const {
        const int x0 = static_cast<int>(box.x), x1 = static_cast<int>(box.x + box.w);
        const int y0 = static_cast<int>(box.y), y1 = static_cast<int>(box.y + box.h);
        for (int y = y0 - 30; y < y1 + 30; ++y)
            for (int x = x0 - 30; x < x1 + 30; ++x) {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (!inside && a.rgb(x, y) != b.rgb(x, y)) return true;
            }
        return false;
    }
    Engine engine;
    DesktopSession session{engine};
    UiText* text = nullptr;
    UiBox box;
};

TEST_F(DesktopTextIcon, TheIconGoesJustBeforeTheLettersAtEveryAlignment) {
    const float icon = kSize * 0.5f, lead = icon * 1.25f;  // the icon and its gap, in the window
    struct Case {
        const char* name;
        TextAlign align;
    } cases[] = {
        {"left", TextAlign::Left}, {"centre", TextAlign::Center}, {"right", TextAlign::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->align = c.align;
        text->icon = "";
        text->text = "";
        const Image plain = picture();
        text->text = "30/150";
        const Image letters = picture();
        text->icon = "hud_ammo";
        const Image both = picture();
        EXPECT_FALSE(differ_outside(plain, both)) << "the icon is drawn outside its text's box";
        const Span t = ink(letters, plain), b = ink(both, plain);
        ASSERT_GE(t.lo, 0) << "no letters drawn";
        ASSERT_GE(b.lo, 0);
        // The icon adds its own width and gap to the ink, before the letters.
        EXPECT_NEAR(b.hi - b.lo, t.hi - t.lo + lead, 3);
        // The brass icon first, then only the white letters.
        EXPECT_TRUE(coloured(both, b.lo, b.lo + static_cast<int>(icon) - 1))
            << "the line does not start with the icon";
        EXPECT_FALSE(coloured(both, b.lo + static_cast<int>(lead) + 1, b.hi))
            << "the icon is not before the letters";
        EXPECT_FALSE(coloured(letters, t.lo, t.hi));
        switch (c.align) {
            case TextAlign::Left:
                EXPECT_NEAR(b.lo, box.x, 2) << "the icon does not start the line";
                break;
            case TextAlign::Center:
                EXPECT_NEAR(b.middle(), box.x + box.w / 2, 2) << "icon and text not centred";
                break;
            case TextAlign::Right:
                EXPECT_NEAR(b.hi, t.hi, 1) << "the letters left the right edge";
                break;
        }
        // Empty: nothing at all, the icon neither.
        text->text = "";
        EXPECT_EQ(ink(picture(), plain).lo, -1) << "an icon drawn beside an empty text";
    }
}

TEST(DesktopHudDraw, TheLowHealthVignetteTintsTheViewNotTheHud) {
    ZD_REQUIRE_DISPLAY();
    Engine engine;
    ASSERT_GT(register_game_scenes(engine), 0);
    ASSERT_TRUE(engine.load_scene_now("yard"));
    DesktopSession session{engine};
    SessionConfig config;
    config.width = kW, config.height = kH, config.audio = false;
    config.touch_controls_always = true;
    std::string error;
    ASSERT_TRUE(session.open(config, error)) << error;
    for (int i = 0; i < 5; ++i) session.step(1.0f / 60);
    test::settle_window(session);
    auto picture = [&] {
        session.step(0);
        Image img = session.capture();
        session.present();
        return img;
    };
    const Image healthy = picture();
    Player* p = engine.scene()->find_behaviour<Player>();
    ASSERT_NE(p, nullptr);
    p->curr_hp = p->max_hp * 0.05f;
    const Image dying = picture();
    auto red = [](const Image& img, int x, int y) { return static_cast<int>(img.rgb(x, y) >> 16); };
    // The view at the left edge, clear of every element, turns red.
    EXPECT_GT(red(dying, 2, kH * 2 / 5), red(healthy, 2, kH * 2 / 5) + 40);
    // Opaque elements in the vignette's bands keep their own colours: what is left of the
    // health bar and the hunger bar. (The controls are see-through: the view's red shows
    // through them as it is.)
    struct Spot {
        const char* what;
        int x, y;  // window pixels: reference pixels halved
    } spots[] = {{"the health bar", 26 / 2, 26 / 2}, {"the hunger bar", 200 / 2, 75 / 2}};
    for (const Spot& s : spots)
        EXPECT_EQ(dying.rgb(s.x, s.y), healthy.rgb(s.x, s.y)) << s.what << " is tinted";
}

}  // namespace
}  // namespace zd
