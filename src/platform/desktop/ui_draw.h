// Draws the retained UI model with Dear ImGui's draw lists (no ImGui windows): panels and images
// with their fill, texts in DejaVu Sans (Vietnamese glyphs included), buttons with a pressed
// look, sliders, the text field; and the screen overlays (sniper scope, hit flash).
#pragma once

#include <imgui.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/picture_textures.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/scene_collect.h"
#include "platform/desktop/ui_layout.h"
#include "platform/lang/captions.h"

namespace zd {

// Pictures made for single UI elements this frame (a model turning in a panel), as GL textures
// whose first row is the bottom one; each is drawn in its element's place in the drawing order.
using NodePictures = std::unordered_map<const SceneObject*, unsigned>;

class UiPainter {
  public:
    // Adds the UI font to ImGui's atlas (before the atlas is built). A missing font file falls
    // back to ImGui's own font (no Vietnamese accents) and says so in `warning`.
    void load_font(std::string& warning);
    // `focused` is the text field taking typed text (a caret is drawn in it). A UiRadar shows
    // the frame's radar markers around the view.
    void draw(const UiLayout& layout, ImDrawList& dl, const UiInputField* focused, float time,
              const gfx::FrameScene* frame = nullptr, const NodePictures* pictures = nullptr) const;
    // Scope and hit flash, drawn over the 3D view and under the HUD.
    void draw_overlays(const gfx::FrameScene& frame, ImDrawList& dl, float width,
                       float height) const;
    // The sound captions: short lines in a dark band low in the middle of the window, the
    // newest at the bottom.
    void draw_captions(const std::vector<std::string>& lines, ImDrawList& dl, float width,
                       float height) const;
    ImFont* font() const { return font_; }
    // The rasterisation texts of `pixels` pixels are drawn from.
    ImFont* font_for(float pixels) const;
    // Pictures are read from `folder`/NAME.png; the colour of their image tints them.
    void set_picture_folder(const std::string& folder) { pictures_.set_folder(folder); }
    // Frees the picture textures; call while the GL context is still current.
    void release_pictures() { pictures_.clear(); }

  private:
    // `icon` (when loaded) is drawn before the first line, the two aligned as one.
    void draw_text(ImDrawList& dl, const UiBox& box, const std::string& text, float size,
                   ImU32 color, int align, const PictureTexture* icon = nullptr,
                   ImU32 icon_color = IM_COL32_WHITE) const;
    ImFont* font_ = nullptr;
    std::vector<ImFont*> sizes_;        // the UI font rasterised at each of a few sizes, ascending
    mutable PictureTextures pictures_;  // loaded as images first show them
};

// Sounds heard from the view of `frame` drawn `width` by `height`: its eye, its forward and half
// its width across the window.
CaptionListener view_listener(const gfx::FrameScene& frame, float width, float height);

// Models shown in UI panels: each drawn by `renderer` into its own picture, at its element's
// size in `layout`, for a window of `w` by `h`.
NodePictures draw_previews(gfx::Renderer& renderer, const gfx::FrameScene& frame,
                           const UiLayout& layout, int w, int h);

}  // namespace zd
