/*
 * Draws the editing overlay straight from the current layout into an ImGui draw list, keeping no
 * state of its own.
 */
#include "platform/desktop/layout_editor_view.h"

namespace zd {

void draw_layout_grid(const UiLayout& layout, ImDrawList& dl) {
    const float step = ControlLayout::kGrid * layout.scale;
    // A tiny step would fill the screen with lines, and a step of zero would keep the loops below
    // from ending. The dark backdrop is skipped as well.
    if (step < 2) return;
    dl.AddRectFilled({0, 0}, {layout.width, layout.height}, IM_COL32(0, 0, 0, 90));
    // Every fifth line stronger, as on squared paper.
    int i = 0;
    for (float x = 0; x <= layout.width; x += step, ++i)
        dl.AddLine({x, 0}, {x, layout.height},
                   i % 5 ? IM_COL32(255, 255, 255, 22) : IM_COL32(255, 255, 255, 48));
    i = 0;
    for (float y = 0; y <= layout.height; y += step, ++i)
        dl.AddLine({0, y}, {layout.width, y},
                   i % 5 ? IM_COL32(255, 255, 255, 22) : IM_COL32(255, 255, 255, 48));
}

// The selection is matched by object name, as in LayoutEditor::finger_down(), and the handle boxes
// come from the same function that tests touches, so what is drawn is what can be grabbed.
void draw_layout_outlines(const UiLayout& layout, const LayoutEditor& editor, ImDrawList& dl) {
    const float s = layout.scale;
    for (const UiNode& n : layout.nodes) {
        if (!LayoutEditor::movable(n)) continue;
        const bool selected = n.object->name == editor.selected();
        const ImU32 col = selected ? IM_COL32(255, 210, 80, 255) : IM_COL32(140, 200, 255, 200);
        dl.AddRect({n.box.x, n.box.y}, {n.box.x + n.box.w, n.box.y + n.box.h}, col, 6 * s, 0,
                   (selected ? 3.0f : 1.5f) * s);
        if (!selected) continue;
        for (const UiBox& h : LayoutEditor::handles(layout, n.box)) {
            dl.AddRectFilled({h.x, h.y}, {h.x + h.w, h.y + h.h}, IM_COL32(255, 210, 80, 230),
                             4 * s);
            dl.AddRect({h.x, h.y}, {h.x + h.w, h.y + h.h}, IM_COL32(40, 30, 0, 255), 4 * s, 0,
                       1.5f * s);
        }
    }
}

// The `object` check lets nodes without a scene object pass.
bool shows_layout_editor(const UiLayout& layout) {
    for (const UiNode& n : layout.nodes)
        if (n.object && n.object->get<UiLayoutEditor>()) return true;
    return false;
}

}  // namespace zd
