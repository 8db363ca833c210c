// Where the player put the on-screen controls: the controls moved or resized in the layout
// editor, the opacity of them all, and whether the whole layout is mirrored for the left hand.
//
// A moved control is kept relative to the window: its centre is an anchor point of the window
// (a corner, an edge's middle or the centre, whichever it was dragged nearest) plus an offset in
// reference pixels (the 1280 x 720 canvas, scaled uniformly with the window), and its size is a
// factor on the size the scene gives it. Since the window always holds at least a 1280 x 720
// reference canvas, a control placed so stays on screen at every size and shape; the layout
// clamps it inside the window all the same.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace zd {

struct ControlPlacement {
    Vec2 anchor{0.5f, 0.5f};  // 0, 0.5 or 1 on each axis, from the window's top-left
    Vec2 offset;              // the centre from the anchor, reference pixels, +y down
    float size = 1;           // a factor on the scene's size of the control
    bool operator==(const ControlPlacement& o) const {
        return anchor.x == o.anchor.x && anchor.y == o.anchor.y && offset.x == o.offset.x &&
               offset.y == o.offset.y && size == o.size;
    }
};

struct ControlLayout {
    static constexpr float kGrid = 20;  // positions snap to this many reference pixels
    static constexpr float kMinSize = 0.5f, kMaxSize = 2.5f, kSizeStep = 0.1f;
    std::map<std::string, ControlPlacement> moved;  // by control name; absent: where the scene says
    float opacity = 1;      // of every control, 0 (invisible, still working) to 1
    bool mirrored = false;  // left and right swapped, for left-handed play
    bool operator==(const ControlLayout&) const = default;
};

// The placement of a control whose centre is at `centre` (window pixels, unmirrored) and whose
// size is `size` times the scene's, in a window of `width` x `height` at `scale` window pixels
// per reference pixel: anchored to the nearest third of the window on each axis, the offset
// snapped to the grid, the size to its step and range.
ControlPlacement place_control(Vec2 centre, float size, float width, float height, float scale);
// The centre of a placement in a window, window pixels (unmirrored).
Vec2 placement_centre(const ControlPlacement& p, float width, float height, float scale);

}  // namespace zd
