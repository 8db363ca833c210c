// A small HUD with the on-screen controls of a run, built in code for the touch and binding tests.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace zd::test {

struct Counter {
    int press = 0, release = 0, click = 0;
};

struct ControlScene {
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* canvas = nullptr;
    VirtualJoystick* move = nullptr;  // bottom left, "joystick_move"
    VirtualJoystick* fire = nullptr;  // bottom right, "joystick_fire", with a button
    TouchArea* look = nullptr;        // the right half of the screen, "touch_look"
    UiButton* fire_button = nullptr;
    UiButton* jump = nullptr;    // "btn_jump", above the fire control
    UiSlider* slider = nullptr;  // "slider", top left
    Counter fire_count, jump_count;

    ControlScene() {
        scene = &engine.start_empty_scene("controls");
        canvas = &scene->create("Canvas");
        auto& cr = canvas->add<UiRect>();
        cr.screen = true;
        // The look area lies under everything else.
        SceneObject& area = scene->create("touch_look", canvas);
        place(area, {1, 0.5f}, {1, 0.5f}, {0, 0}, {640, 720}, -1);
        look = &area.add<TouchArea>();
        // A label over the look area takes no touches.
        SceneObject& label = scene->create("label", canvas);
        place(label, {1, 0}, {1, 0}, {-20, 20}, {300, 60}, 5);
        label.add<UiText>().text = "Ngày 1";

        SceneObject& m = scene->create("joystick_move", canvas);
        place(m, {0, 1}, {0.5f, 0.5f}, {180, -180}, {200, 200}, 1);
        move = &m.add<VirtualJoystick>();
        move->radius = 100;

        SceneObject& f = scene->create("joystick_fire", canvas);
        place(f, {1, 1}, {0.5f, 0.5f}, {-180, -180}, {200, 200}, 1);
        fire = &f.add<VirtualJoystick>();
        fire->radius = 100;
        fire_button = &f.add<UiButton>();
        hook(*fire_button, fire_count);

        SceneObject& j = scene->create("btn_jump", canvas);
        place(j, {1, 1}, {0.5f, 0.5f}, {-180, -400}, {100, 100}, 1);
        jump = &j.add<UiButton>();
        hook(*jump, jump_count);

        SceneObject& s = scene->create("slider", canvas);
        place(s, {0, 0}, {0, 0}, {20, 20}, {200, 40}, 1);
        slider = &s.add<UiSlider>();
        slider->min_value = 0, slider->max_value = 10;
        scene->flush_creations();
    }

    static void place(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, int order) {
        auto& r = o.add<UiRect>();
        r.rect = {anchor, pivot, offset, size};
        r.order = order;
    }
    static void hook(UiButton& b, Counter& c) {
        b.on_press.push_back([&c] { ++c.press; });
        b.on_release.push_back([&c] { ++c.release; });
        b.on_click.push_back([&c] { ++c.click; });
    }
};

}  // namespace zd::test
