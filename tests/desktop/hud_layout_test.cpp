// The run's HUD at every window shape: each element keeps to its own window edge (nothing floats
// mid-screen or runs off it), and the leave button can be pressed through the touch path (no
// control's area covers it).
#include <gtest/gtest.h>

#include "game/game_behaviours.h"
#include "platform/desktop/touch_layer.h"
#include "platform/desktop/ui_layout.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace zd {
namespace {

struct Shape {
    const char* name;
    float w, h;
};
const Shape kShapes[] = {{"16:9", 1280, 720},
                         {"4:3", 1024, 768},
                         {"21:9", 2520, 1080},
                         {"square", 1000, 1000},
                         {"small 16:9", 854, 480}};

class DesktopHudLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        engine.frame(0.02f);
        scene = engine.scene();
    }
    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(DesktopHudLayout, EveryElementStaysOnScreenAndNearItsEdge) {
    const char* roots[] = {"Canvas/run_hud", "Canvas/controls", "Canvas/hud"};
    for (const Shape& shape : kShapes) {
        UiLayout layout = layout_ui(*scene, shape.w, shape.h);
        for (const char* path : roots) {
            SceneObject* root = scene->find(path);
            ASSERT_NE(root, nullptr) << path;
            for (SceneObject* child : root->children()) {
                const UiNode* node = layout.find(child);
                if (!node) continue;  // hidden now
                const UiBox& b = node->box;
                const std::string what =
                    std::string(path) + "/" + child->name + " at " + shape.name;
                EXPECT_GE(b.x, -0.5f) << what;
                EXPECT_GE(b.y, -0.5f) << what;
                EXPECT_LE(b.x + b.w, shape.w + 0.5f) << what;
                EXPECT_LE(b.y + b.h, shape.h + 0.5f) << what;
                // Its anchor is a point of the window itself (not of a reference-sized box), so
                // an element anchored to an edge moves with that edge.
                const RectLayout& l = child->get<UiRect>()->rect;
                const float s = layout.scale;
                EXPECT_NEAR(b.x + b.w * l.pivot.x, l.anchor.x * shape.w + l.offset.x * s, 1)
                    << what;
                EXPECT_NEAR(b.y + b.h * l.pivot.y, l.anchor.y * shape.h + l.offset.y * s, 1)
                    << what;
            }
        }
    }
}

TEST_F(DesktopHudLayout, TheLeaveButtonIsPressedThroughTheTouchPath) {
    SceneObject* leave = scene->find("Canvas/run_hud/btn_leave");
    SceneObject* confirm = scene->find("Canvas/run_hud/panel_confirm");
    ASSERT_NE(leave, nullptr);
    ASSERT_NE(confirm, nullptr);
    for (const Shape& shape : kShapes) {
        confirm->set_active(false);
        UiLayout layout = layout_ui(*scene, shape.w, shape.h);
        const UiNode* node = layout.find(leave);
        ASSERT_NE(node, nullptr) << shape.name;
        TouchLayer touch;
        touch.set_layout(&layout);
        const Vec2 at = node->box.centre();
        SceneObject* target = touch.target_at(at);
        EXPECT_TRUE(target == leave || (target && target->parent() == leave))
            << "at " << shape.name << " a tap on the leave button reaches "
            << (target ? target->name : "nothing");
        touch.finger_down(1, at);
        touch.finger_up(1, at);
        touch.apply();
        engine.frame(0.02f);
        EXPECT_TRUE(confirm->active_self()) << shape.name;
    }
}

}  // namespace
}  // namespace zd
