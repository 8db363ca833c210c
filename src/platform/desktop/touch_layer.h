// Multi-touch on the on-screen controls. Each finger that goes down owns what it landed on until
// it lifts: a VirtualJoystick (axes from the finger's offset to the knob radius), a TouchArea
// (its motion becomes the area's drag of the frame), a UiButton (press on down, release on up,
// click when released over it), a UiSlider (the value follows the finger) or a UiInputField
// (focus). Fingers are independent, so move, look and fire work at once; a finger owning the fire
// joystick never feeds the look area under it.
//
// A plain class fed with events in window pixels, so it is testable without a window. The
// desktop loop feeds SDL finger events, and the mouse as one more finger while the pointer is
// free.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/desktop/layout_editor.h"
#include "platform/desktop/ui_layout.h"
#include "platform/input/input.h"
#include "platform/scene/object_ref.h"

namespace zd {

class TouchLayer {
  public:
    // The layout fingers are hit-tested against (the last frame drawn). Kept by pointer.
    void set_layout(const UiLayout* layout) { layout_ = layout; }

    // The layout editor: while `editing`, fingers on the on-screen controls move and resize them
    // (LayoutEditor) and reach none of their handlers; other elements work as usual. `saved` is
    // the player's layout now; `on_layout_changed` is told of each edit to save.
    void set_editing(bool editing);
    bool editing() const { return editing_; }
    void set_controls(const ControlLayout& saved) { saved_ = saved; }
    std::function<void(const ControlLayout&)> on_layout_changed;
    // The layout to lay the controls out with: the saved one, with a control being edited where
    // the fingers hold it.
    ControlLayout shown_controls() const { return editor_.shown(saved_); }
    const LayoutEditor& editor() const { return editor_; }

    void finger_down(int64_t id, Vec2 px);
    void finger_move(int64_t id, Vec2 px);
    void finger_up(int64_t id, Vec2 px);
    // Lifts every finger (window focus lost, scene change). With `notify`, held buttons and
    // joysticks are released; without it the old components are simply forgotten.
    void cancel_all(bool notify = true);

    // Once per frame before the engine's frame: every area on screen is zeroed, then the touched
    // ones get the motion gathered since the last call (reference pixels, +x right, +y up the
    // screen). Other inputs (mouse look) add to the drag after this.
    void apply();

    // Where taps shorter than a frame are held (the engine's input): a button lifted before a
    // frame has seen its press is let go after the next frame. None: lifted at once.
    void set_latch(InputState* latch) { latch_ = latch; }

    // The object a finger at px would take (null when nothing interactive is there).
    SceneObject* target_at(Vec2 px) const;
    bool owns(const Component* c) const;
    // The input field a tap focused, or null; the loop feeds it SDL text input.
    UiInputField* focused_field() const { return focused_; }
    void clear_focus() { focused_ = nullptr; }
    int finger_count() const { return static_cast<int>(fingers_.size()); }
    // How many finger downs and moves there have been (the controls' fade watches it).
    long touch_events() const { return touch_events_; }

  private:
    struct Finger {
        int64_t id = 0;
        // Handles: a control can be freed while a finger is on it.
        Ref<SceneObject> target;
        Ref<VirtualJoystick> joystick;
        Ref<TouchArea> area;
        Ref<UiButton> button;
        Ref<UiSlider> slider;
        Vec2 last, centre;
        float scale = 1;  // window pixels per reference pixel at the joystick
        Vec2 pending;     // area motion not yet applied, window pixels
    };
    Finger* find(int64_t id);
    void update_joystick(Finger& f, Vec2 px);
    void update_slider(Finger& f, Vec2 px);

    const UiLayout* layout_ = nullptr;
    std::vector<Finger> fingers_;
    std::vector<Finger> lifted_;           // fingers lifted from an area since the last apply
    std::vector<Ref<TouchArea>> touched_;  // areas that were given a drag, to zero them later
    Ref<UiInputField> focused_;
    long touch_events_ = 0;
    InputState* latch_ = nullptr;
    bool editing_ = false;
    ControlLayout saved_;
    LayoutEditor editor_;
};

// The on-screen controls of a run fade out after kDelay seconds without a touch, so a player on
// keyboard, mouse or gamepad sees the whole view, and come back at the next touch. With
// `always`, they stay.
class TouchFade {
  public:
    static constexpr float kDelay = 5, kFadeSeconds = 0.5f;
    bool always = false;
    void touched(float now) { last_ = now; }
    // Notes a touch when the layer's count of touch events has moved since the last call.
    void follow(long touch_events, float now) {
        if (touch_events != seen_) seen_ = touch_events, last_ = now;
    }
    // Fades the nodes of `controls` in `layout` by alpha(now), with their labels and knobs (their
    // children).
    void apply(UiLayout& layout, const std::unordered_set<const SceneObject*>& controls,
               float now) const;
    // 1 while shown, falling to 0 over kFadeSeconds once kDelay has passed since the last touch.
    float alpha(float now) const {
        if (always) return 1;
        const float t = now - last_ - kDelay;
        return t <= 0 ? 1 : t >= kFadeSeconds ? 0 : 1 - t / kFadeSeconds;
    }

  private:
    float last_ = 0;
    long seen_ = 0;
};

}  // namespace zd
