// What the layout editor draws over the scene while it is open: the grid the controls snap to,
// an outline round every movable control (so that one faded to nothing can still be found) and
// the corner handles of the one last touched.
#pragma once

#include <imgui.h>

#include "platform/desktop/layout_editor.h"
#include "platform/desktop/ui_layout.h"

namespace zd {

// Whether the layout holds the editor's panel (the controls are being arranged).
bool shows_layout_editor(const UiLayout& layout);
void draw_layout_grid(const UiLayout& layout, ImDrawList& dl);
void draw_layout_outlines(const UiLayout& layout, const LayoutEditor& editor, ImDrawList& dl);

}  // namespace zd
