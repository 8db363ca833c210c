// The control layout editor's panel: the opacity of every on-screen control, mirroring the
// layout for the left hand, keeping the controls shown instead of fading while untouched,
// putting every control back in its place, and closing the editor.
// Moving and resizing the controls themselves is the touch layer's, while the panel (which
// carries the layout editor component) is shown. Everything is saved in the player's options
// file at once; the saved progress and the game's rules are not touched.
//
// Opened from the pause panel (`click_open` hides the pause panel until `click_done` brings it
// back) or, from the main menu's settings, in a scene of its own that opens it at once
// (`open_on_start`) and goes back to `return_scene` when done.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiSlider;
class UiText;

class layout_editor_panel : public Behaviour {
  public:
    Ref<SceneObject> panel;        // the editor's panel (with the layout editor component)
    Ref<SceneObject> panel_pause;  // hidden while the editor is open
    Ref<UiSlider> s_opacity;       // 0 (invisible, still working) to 1
    Ref<UiText> text_mirror;       // "Bật" or "Tắt"
    Ref<UiText> text_always;       // the controls stay shown instead of fading: "Bật"/"Tắt"
    bool open_on_start = false;
    std::string return_scene;  // the scene to go back to when done; empty: the pause panel

    const char* type_name() const override { return "layout_editor_panel"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    // Opened over a paused run, the editor closes when the run is resumed behind it (the pause
    // key), so the controls work again and the pause panel never opens under it. A drag on the
    // panel's own touch area (its background) moves it out of the controls' way, kept whole inside
    // the reference canvas (so in every window).
    void update() override;

    void click_open();
    void click_done();
    void click_mirror();
    // The on-screen controls stay shown, or fade while untouched (the options' choice).
    void click_always();
    void click_reset();
    void update_opacity();
    // Shows the layout's opacity and mirror as they stand.
    void show();
};

}  // namespace zd
