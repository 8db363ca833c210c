/*
 * Each handler copies the player's options, changes the copy and stores it at once, so there is
 * nothing left to save when the editor closes. The labels are then refreshed from what the options
 * hold, not from the press itself. Opening and closing swap this panel with the pause panel,
 * unless a return scene is set, in which case closing loads that scene. The frame step moves the
 * panel by its drag and closes it once the run behind it goes on.
 */
#include "menu/layout_editor_panel.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/scene/fields.h"
#include "platform/services.h"
#include "platform/ui/ui.h"
#include "player/Player.h"

namespace zd {

namespace {

// Changes the options and keeps them; a failed write is said, the change lasting this launch.
template <class Change>
void change_options(Change change, const char* lasting) {
    PlayerOptions v = player_options().values();
    change(v);
    std::string error;
    if (!player_options().set(v, error)) report_error(error + lasting);
}

template <class Change>
void change_layout(Change change) {
    change_options([&](PlayerOptions& v) { change(v.control_layout); },
                   "; the new layout lasts this launch");
}

}  // namespace

void layout_editor_panel::fields(FieldVisitor& v) {
    v.field("panel", panel);
    v.field("panel_pause", panel_pause);
    v.field("s_opacity", s_opacity);
    v.field("text_mirror", text_mirror);
    v.field("text_always", text_always);
    v.field("open_on_start", open_on_start);
    v.field("return_scene", return_scene);
}

void layout_editor_panel::methods(MethodVisitor& v) {
    v.method("click_open", [this] { click_open(); });
    v.method("click_done", [this] { click_done(); });
    v.method("click_mirror", [this] { click_mirror(); });
    v.method("click_always", [this] { click_always(); });
    v.method("click_reset", [this] { click_reset(); });
    v.method("update_opacity", [this] { update_opacity(); });
}

void layout_editor_panel::start() {
    show();
    if (open_on_start) click_open();
}

void layout_editor_panel::update() {
    if (!exists(panel) || !panel->active_self()) return;
    const TouchArea* grip = panel->get<TouchArea>();
    if (UiRect* r = panel->get<UiRect>(); r && grip && grip->touched) {
        // The reference canvas every window holds, in reference pixels.
        constexpr float kWidth = 1280, kHeight = 720;
        RectLayout& l = r->rect;
        // x0 and y0 are the offsets that put the panel's low edges at 0 of the canvas. With anchor
        // and pivot 0.5 and a width of 400, x0 is 200 - 640 = -440 and the upper limit is -440 +
        // 1280 - 400 = 440.
        const float x0 = l.pivot.x * l.size.x - l.anchor.x * kWidth,
                    y0 = l.pivot.y * l.size.y - l.anchor.y * kHeight;
        // The max keeps the bounds in order, as std::clamp requires: a panel wider than the canvas
        // is pinned at x0.
        l.offset.x =
            std::clamp(l.offset.x + grip->drag.x, x0, std::max(x0, x0 + kWidth - l.size.x));
        l.offset.y = std::clamp(l.offset.y - grip->drag.y, y0,  // a drag's +y is up the screen
                                std::max(y0, y0 + kHeight - l.size.y));
    }
    // An editor with its own return scene closes only through click_done; dragging, handled above,
    // works in both cases.
    if (!return_scene.empty()) return;
    if (!Player::instance || Player::instance->is_pause) return;
    panel->set_active(false);
    // The pause panel is hidden here, where click_done would show it, because the run is already
    // going again.
    if (exists(panel_pause)) panel_pause->set_active(false);
}

void layout_editor_panel::show() {
    const ControlLayout& l = player_options().values().control_layout;
    // Set silently so that filling in the slider does not report a change, which could come back
    // as another save.
    if (s_opacity) s_opacity->set_value_silently(l.opacity);
    if (text_mirror) text_mirror->text = l.mirrored ? "Bật" : "Tắt";
    if (text_always)
        text_always->text =
            player_options().values().touch_controls_always.value_or(false) ? "Bật" : "Tắt";
}

void layout_editor_panel::click_open() {
    show();
    if (exists(panel_pause)) panel_pause->set_active(false);
    if (exists(panel)) panel->set_active(true);
    app().set_pointer_visible(true);
}

void layout_editor_panel::click_done() {
    if (exists(panel)) panel->set_active(false);
    if (!return_scene.empty()) {
        load_scene(return_scene);
        return;
    }
    if (exists(panel_pause)) panel_pause->set_active(true);
}

void layout_editor_panel::click_mirror() {
    change_layout([](ControlLayout& l) { l.mirrored = !l.mirrored; });
    show();
}

void layout_editor_panel::click_always() {
    change_options(
        [](PlayerOptions& v) {
            // An unset choice counts as off, so the first press stores true.
            v.touch_controls_always = !v.touch_controls_always.value_or(false);
        },
        "; the on-screen controls' setting lasts this launch");
    show();
}

void layout_editor_panel::click_reset() {
    // Opacity and mirroring return to their defaults too, but touch_controls_always lies outside
    // the layout and keeps its value.
    change_layout([](ControlLayout& l) { l = ControlLayout{}; });
    show();
}

void layout_editor_panel::update_opacity() {
    if (!s_opacity) return;
    change_layout([&](ControlLayout& l) { l.opacity = s_opacity->value(); });
}

}  // namespace zd
