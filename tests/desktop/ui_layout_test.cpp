/*
 * Builds small trees of UI objects in an empty scene, lays them out with layout_ui for a 1280 by
 * 720 window and reads the boxes and the order of the nodes that come back. New objects go through
 * flush_creations before a layout is asked for. One test follows boxes through nested parents, and
 * one changes a single tree step by step, comparing a plain layout with one that keeps state
 * between calls. The last one places world-space rectangles through a camera matrix.
 */
#include "platform/desktop/ui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"

namespace zd {
namespace {

TEST(DesktopUiLayout, NestsRectanglesAndDrawsOnlyActiveOnes) {
    Engine e;
    Scene& s = e.start_empty_scene("ui");
    SceneObject& canvas = s.create("Canvas");
    canvas.add<UiRect>().screen = true;
    SceneObject& panel = s.create("panel", &canvas);
    // The {1, 1} pairs tie the panel's far corner to the canvas's, and {-10, -10} pulls it back
    // in: x is 1280 - 10 - 400 = 870 and y is 720 - 10 - 200 = 510.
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
    EXPECT_FLOAT_EQ(c->box.x, p->box.x + 5);
    EXPECT_FLOAT_EQ(c->box.y, p->box.y + 5);
    EXPECT_EQ(l.find(&hidden), nullptr);
    EXPECT_EQ(find_object_named(s, "child"), &child);
}

// The layout that finds the rectangles through the drawing's kept components, walking the tree
// in the last layout's order, is the one that asks each object: through elements drawn in their
// 'order', switched off and on, given a rectangle late, and added among the others.
TEST(DesktopUiLayout, KeptComponentsLayTheTreeOutAsAskingEachObjectDoes) {
    Engine e;
    Scene& s = e.start_empty_scene("ui");
    SceneObject& canvas = s.create("Canvas");
    canvas.add<UiRect>().screen = true;
    std::vector<SceneObject*> items;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = s.create("item", &canvas);
        auto& r = o.add<UiRect>();
        r.order = (i * 7) % 4;  // out of order: 0, 3, 2, 1, 0, 3
        r.rect = {{0, 0}, {0, 0}, {static_cast<float>(10 * i), 5}, {20, 20}};
        s.create("label", &o).add<UiRect>().rect.size = {5, 5};
        items.push_back(&o);
    }
    SceneObject& plain = s.create("plain", &canvas);  // a rectangle only later
    s.flush_creations();
    // Both outlive the calls of 'same', so each layout after the first meets the state left by a
    // tree that has since changed.
    gfx::PartsIndex parts;
    gfx::PartsIndex::Walk walk;
    auto made = [&](const SceneObject* o) {
        const auto& kids = canvas.children();
        return std::find(kids.begin(), kids.end(), o) - kids.begin();
    };
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const UiLayout asked = layout_ui(s, 1280, 720);
        const UiLayout kept = layout_ui(s, 1280, 720, nullptr, nullptr, &parts, &walk);
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves the
        // lambda alone, so the later steps still run.
        ASSERT_EQ(kept.nodes.size(), asked.nodes.size());
        for (size_t i = 0; i < asked.nodes.size(); ++i) {
            EXPECT_EQ(kept.nodes[i].object, asked.nodes[i].object) << "node " << i;
            EXPECT_FLOAT_EQ(kept.nodes[i].box.x, asked.nodes[i].box.x) << "node " << i;
        }
        // The canvas's elements back to front by 'order', ties in the order they were made.
        const SceneObject* before = nullptr;
        for (const UiNode& n : kept.nodes) {
            // The labels are children of the items, so their own order has no place in this
            // comparison.
            if (n.object->parent() != &canvas) continue;
            if (before) {
                const int a = before->get<UiRect>()->order, b = n.object->get<UiRect>()->order;
                EXPECT_LE(a, b) << before->name << " before " << n.object->name;
                if (a == b) {
                    EXPECT_LT(made(before), made(n.object)) << "a tie keeps its order";
                }
            }
            before = n.object;
        }
    };
    same("first");
    // Nothing has changed here, so the walk recorded by the first layout is replayed as it stands.
    same("again");
    items[2]->set_active(false);
    same("one switched off");
    // One item returns in the same step as two others go, so a walk that compared only what was
    // added or only what was removed would fail.
    items[2]->set_active(true), items[0]->set_active(false), items[4]->set_active(false);
    same("others switched off");
    // Order 1 ties with item 3, which was made earlier, so this one must come just after it.
    plain.add<UiRect>().order = 1;
    same("a rectangle added");
    SceneObject& late = s.create("late", &canvas);
    // The newest child gets the lowest order, so it has to move to the front of the list instead
    // of being appended.
    late.add<UiRect>().order = -1;
    s.flush_creations();
    same("an element added");
    items[3]->get<UiRect>()->order = 5;
    same("an order changed");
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
    behind.set_position({0, 2, -10});
    behind.add<UiRect>().world_space = true;
    s.flush_creations();
    // The camera stands at the bar's height and looks along +z, so the bar at z = 10 lands in the
    // middle of the window, and the object at z = -10 is behind it and gets no node.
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
