// The layout editor's touches: while the scene shows a UiLayoutEditor, a finger on an on-screen
// control moves it, a finger on a corner handle of the control last touched resizes it, and a
// second finger on a control being moved pinches it larger or smaller. The control follows the
// fingers snapped to the grid; when the fingers lift, the new layout is handed back to be saved.
//
// Works in window pixels on the last layout drawn, as the touch layer does; the placements it
// makes are relative to the window (ControlPlacement), so they scale with its size and shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/ui_layout.h"
#include "platform/options/control_layout.h"

namespace zd {

class LayoutEditor {
  public:
    // Corner handles are squares this many reference pixels across.
    static constexpr float kHandle = 30;

    // A control the editor moves: a child of a controls layer that is not a bare touch area.
    static bool movable(const UiNode& n);
    // The movable control at `px` (a control of a controls layer that is not a bare touch area),
    // or null.
    static const UiNode* control_at(const UiLayout& layout, Vec2 px);
    // The corner handles of a control's box, window pixels.
    static std::vector<UiBox> handles(const UiLayout& layout, const UiBox& box);

    // A finger goes down: true when the editor takes it (a control, a handle of the selected
    // control, or a second finger on the control being moved).
    bool finger_down(int64_t id, Vec2 px, const UiLayout& layout, const ControlLayout& saved);
    void finger_move(int64_t id, Vec2 px);
    // True when the finger was the editor's; `changed` gets the layout to save once the last
    // finger of a gesture lifts (and only if the control moved or changed size).
    bool finger_up(int64_t id, Vec2 px, std::optional<ControlLayout>& changed);
    bool owns(int64_t id) const;
    void cancel();

    // The layout to draw: `saved` with the control being edited where the fingers hold it.
    ControlLayout shown(const ControlLayout& saved) const;
    // The control last touched (its handles are drawn and taken), or "".
    const std::string& selected() const { return selected_; }

  private:
    enum class Mode { None, Move, Resize, Pinch };
    struct Finger {
        int64_t id;
        Vec2 start, now;
    };
    void update();
    ControlPlacement current() const;

    Mode mode_ = Mode::None;
    std::vector<Finger> fingers_;
    std::string selected_;
    ControlLayout base_;    // the saved layout when the gesture began
    Vec2 start_centre_;     // the control's centre when the gesture began (as drawn)
    float start_size_ = 1;  // its size factor then
    float width_ = 0, height_ = 0, scale_ = 1;
    bool mirrored_ = false;  // the control is drawn swapped left for right
    Vec2 centre_;            // where the fingers hold it now (as drawn)
    float size_ = 1;
    bool dirty_ = false;
};

}  // namespace zd
