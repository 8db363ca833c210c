// Lays the retained UI out in window pixels: UiRects on the 1280 x 720 reference canvas, scaled
// uniformly to the window (so anchors follow the window's shape), parents' rectangles nesting
// their children's, world-space rectangles placed at their object's projected position (at their
// reference size 6 m away, smaller further off).
// Shared by the UI drawing and the touch layer, so what is drawn is what is hit.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/desktop/object_parts.h"
#include "platform/options/control_layout.h"
#include "platform/render/mat4.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

struct UiBox {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, +y down
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct UiNode {
    SceneObject* object = nullptr;
    UiBox box;
    float alpha = 1;  // drawing only: a faded control still takes touches
    float scale = 1;  // window pixels per reference pixel here (a resized control's are larger)
    // On-screen controls: `control` is the node of a child of a `touch_controls` layer (what the
    // layout editor moves); `in_controls` is set on it and on everything inside it.
    bool control = false;
    bool in_controls = false;
    bool mirrored = false;  // a control drawn swapped left for right (the layout is mirrored)
};

struct UiLayout {
    float scale = 1;              // window pixels per reference pixel
    float width = 0, height = 0;  // window pixels
    std::vector<UiNode> nodes;    // active elements in drawing order (back to front)
    const UiNode* find(const SceneObject* o) const;
    std::unordered_map<const SceneObject*, size_t> index;
};

// `view_proj` places world-space rectangles; without it they are left out. `controls` places the
// on-screen controls where the player put them (moved, resized, mirrored, faded); without it
// they are where the scene says. A control is always kept inside its layer (the window).
// `parts`, when given, finds the objects' UI rectangles (the frame's collector has them at hand),
// along `walk` when given (kept from one layout to the next).
UiLayout layout_ui(Scene& scene, float width, float height, const gfx::Mat4* view_proj = nullptr,
                   const ControlLayout* controls = nullptr, gfx::PartsIndex* parts = nullptr,
                   gfx::PartsIndex::Walk* walk = nullptr);

// The first live object named `name`, anywhere in the scene (active or not), depth first.
SceneObject* find_object_named(Scene& scene, const std::string& name);

}  // namespace zd
