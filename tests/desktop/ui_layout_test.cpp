/*
 * Checks the rectangles that layout_ui computes for small UI trees built in code, both nested on a
 * canvas and placed in the world through a camera matrix. Each test creates its objects, flushes
 * the creations, lays the scene out and looks boxes up by object. A null node means that the
 * object is not drawn.
 */
#include "platform/desktop/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace zd {
namespace {

TEST(DesktopUiLayout, NestsRectanglesAndDrawsOnlyActiveOnes) {
    Engine e;
    Scene& s = e.start_empty_scene("ui");
    SceneObject& canvas = s.create("Canvas");
    canvas.add<UiRect>().screen = true;
    SceneObject& panel = s.create("panel", &canvas);
    // Tied to the far corner and pulled in by 10, the 400 by 200 panel starts at x 870 and y 510.
    panel.add<UiRect>().rect = {{1, 1}, {1, 1}, {-10, -10}, {400, 200}};
    SceneObject& group = s.create("group", &panel);  // no rect: children use the panel's
    SceneObject& child = s.create("child", &group);
    child.add<UiRect>().rect = {{0, 0}, {0, 0}, {5, 5}, {50, 20}};
    SceneObject& hidden = s.create("hidden", &canvas);
    hidden.add<UiRect>();
    hidden.set_active(false);
    s.flush_creations();

    UiLayout l = layout_ui(s, 1280, 720);
    const UiNode* p = l.find(&panel);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->box.x, 1280 - 10 - 400);
    EXPECT_FLOAT_EQ(p->box.y, 720 - 10 - 200);
    const UiNode* c = l.find(&child);
    ASSERT_NE(c, nullptr);
    // The group adds no offset of its own, so the child starts at 870 + 5 and 510 + 5.
    EXPECT_FLOAT_EQ(c->box.x, p->box.x + 5);
    EXPECT_FLOAT_EQ(c->box.y, p->box.y + 5);
    EXPECT_EQ(l.find(&hidden), nullptr);
    EXPECT_EQ(find_object_named(s, "child"), &child);
}

TEST(DesktopUiLayout, WorldSpaceRectsFollowTheirObjectOnScreen) {
    Engine e;
    Scene& s = e.start_empty_scene("ui");
    SceneObject& bar = s.create("hp_bar");
    bar.set_position({0, 2, 10});
    auto& r = bar.add<UiRect>();
    r.world_space = true;
    r.rect.size = {90, 10};
    SceneObject& behind = s.create("behind");
    // Dividing by a negative depth would also project this point to the middle of the screen, so
    // it has to be dropped for lying behind the camera.
    behind.set_position({0, 2, -10});
    behind.add<UiRect>().world_space = true;
    s.flush_creations();
    // The camera stands at the bar's height and looks straight at it, so the bar lands in the
    // middle of the window, at (640, 360).
    gfx::Mat4 vp = gfx::perspective(60, 16.0f / 9, 0.1f, 100) * gfx::view_matrix({0, 2, 0}, {});
    UiLayout l = layout_ui(s, 1280, 720, &vp);
    const UiNode* n = l.find(&bar);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->box.centre().x, 640, 0.5f);
    EXPECT_NEAR(n->box.centre().y, 360, 0.5f);
    EXPECT_FLOAT_EQ(n->box.w, 90 * 0.6f);  // 10 m away: shown smaller
    EXPECT_EQ(l.find(&behind), nullptr);
    EXPECT_EQ(layout_ui(s, 1280, 720).find(&bar), nullptr);  // no camera, no world UI
}

}  // namespace
}  // namespace zd
