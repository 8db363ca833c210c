// The run's HUD at every window shape: each element keeps to its own window edge (nothing floats
// mid-screen or runs off it), no readout or control covers another, and the leave button can be
// pressed through the touch path (no control's area covers it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// Every object under `o` that has a rectangle of its own, shown or hidden for now.
void descendants_with_rect(SceneObject& o, std::vector<SceneObject*>& out) {
    for (SceneObject* k : o.children()) {
        if (k->get<UiRect>()) out.push_back(k);
        descendants_with_rect(*k, out);
    }
}

TEST_F(DesktopHudLayout, EveryElementStaysOnScreenAndNearItsEdge) {
    const char* roots[] = {"Canvas/run_hud", "Canvas/controls", "Canvas/hud"};
    // Hidden parts (the rest notice, the map, the confirm panel) are laid out too.
    std::vector<SceneObject*> elements;
    for (const char* path : roots) {
        SceneObject* root = scene->find(path);
        ASSERT_NE(root, nullptr) << path;
        descendants_with_rect(*root, elements);
    }
    for (SceneObject* o : elements) o->set_active(true);
    // Where each element sits in the reference window: one that lies within a quarter of the
    // window of an edge there (and not across the middle) belongs to that edge, and must be no
    // farther from it, in reference pixels, at any other shape.
    const UiLayout reference = layout_ui(*scene, kReferenceWidth, kReferenceHeight);
    for (const Shape& shape : kShapes) {
        UiLayout layout = layout_ui(*scene, shape.w, shape.h);
        const float s = layout.scale;
        for (SceneObject* o : elements) {
            const UiNode* node = layout.find(o);
            const UiNode* ref = reference.find(o);
            ASSERT_NE(node, nullptr) << o->name;
            ASSERT_NE(ref, nullptr) << o->name;
            const UiBox& b = node->box;
            std::string what = o->name;
            for (SceneObject* p = o->parent(); p && p->parent(); p = p->parent())
                what = p->name + "/" + what;
            what += std::string(" at ") + shape.name;
            EXPECT_GE(b.x, -0.5f) << what;
            EXPECT_GE(b.y, -0.5f) << what;
            EXPECT_LE(b.x + b.w, shape.w + 0.5f) << what;
            EXPECT_LE(b.y + b.h, shape.h + 0.5f) << what;
            struct Axis {
                const char* near_edge;
                const char* far_edge;
                float ref_lo, ref_hi, ref_size, lo, hi, size;
            } axes[] = {{"left", "right", ref->box.x, ref->box.x + ref->box.w, kReferenceWidth, b.x,
                         b.x + b.w, shape.w},
                        {"top", "bottom", ref->box.y, ref->box.y + ref->box.h, kReferenceHeight,
                         b.y, b.y + b.h, shape.h}};
            for (const Axis& a : axes) {
                const float to_near = a.ref_lo, to_far = a.ref_size - a.ref_hi;
                // Not by an edge: centred (across the middle) or far from both edges.
                if (a.ref_lo < a.ref_size / 2 && a.ref_hi > a.ref_size / 2) continue;
                if (std::min(to_near, to_far) > a.ref_size / 4) continue;
                if (to_near <= to_far)
                    EXPECT_LE(a.lo / s, to_near + 1) << what << " leaves the " << a.near_edge;
                else
                    EXPECT_LE((a.size - a.hi) / s, to_far + 1)
                        << what << " leaves the " << a.far_edge;
            }
            // A layer's own child has its anchor at a point of the window itself (not of a
            // reference-sized box), so an element anchored to an edge moves with that edge.
            if (o->parent() && o->parent()->parent() == scene->find("Canvas")) {
                const RectLayout& l = o->get<UiRect>()->rect;
                EXPECT_NEAR(b.x + b.w * l.pivot.x, l.anchor.x * shape.w + l.offset.x * s, 1)
                    << what;
                EXPECT_NEAR(b.y + b.h * l.pivot.y, l.anchor.y * shape.h + l.offset.y * s, 1)
                    << what;
            }
        }
    }
}

// What a player reads or presses over the run, each a box of its own: no two may cover each other
// at any window shape (a number under a button, a label across a gauge).
const char* const kReadouts[] = {
    "Canvas/hud/hp_bg",
    "Canvas/hud/stamina",
    "Canvas/hud/stamina/text",
    "Canvas/hud/hunger_bg",
    "Canvas/hud/hunger_bg/icon",
    "Canvas/hud/battery",
    "Canvas/hud/ammo",
    "Canvas/hud/resources",
    "Canvas/run_hud/clock",
    "Canvas/run_hud/alive",
    "Canvas/run_hud/score",
    "Canvas/run_hud/day",
    "Canvas/run_hud/rest_notice",
    "Canvas/run_hud/case_line",
    "Canvas/run_hud/map",
    "Canvas/run_hud/btn_leave",
    "Canvas/controls/btn_aim",
    "Canvas/controls/btn_reload",
    "Canvas/controls/btn_jump",
    "Canvas/controls/btn_genade",
    "Canvas/controls/btn_genade/count",
    "Canvas/controls/btn_run",
    "Canvas/controls/btn_night",
    "Canvas/controls/btn_weapon0",
    "Canvas/controls/btn_weapon1",
    "Canvas/controls/btn_weapon2",
    "Canvas/controls/btn_pause",
    "Canvas/controls/joystick_move",
    "Canvas/controls/joystick_fire",
    "Canvas/perk_hud/btn_skill",
};

TEST_F(DesktopHudLayout, NoTwoReadoutsOrControlsCoverEachOther) {
    std::vector<SceneObject*> objects;
    for (const char* path : kReadouts) {
        SceneObject* o = scene->find(path);
        ASSERT_NE(o, nullptr) << path;
        objects.push_back(o);
    }
    for (SceneObject* o : objects)
        for (SceneObject* p = o; p && p != scene->find("Canvas"); p = p->parent())
            p->set_active(true);  // the rest notice and the map are hidden for now
    for (const Shape& shape : kShapes) {
        const UiLayout layout = layout_ui(*scene, shape.w, shape.h);
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const UiNode* a = layout.find(objects[i]);
                const UiNode* b = layout.find(objects[j]);
                ASSERT_TRUE(a && b) << kReadouts[i] << ", " << kReadouts[j];
                const float w = std::min(a->box.x + a->box.w, b->box.x + b->box.w) -
                                std::max(a->box.x, b->box.x);
                const float h = std::min(a->box.y + a->box.h, b->box.y + b->box.h) -
                                std::max(a->box.y, b->box.y);
                EXPECT_FALSE(w > 0.5f && h > 0.5f)
                    << kReadouts[i] << " and " << kReadouts[j] << " overlap by " << w << " x " << h
                    << " at " << shape.name;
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
