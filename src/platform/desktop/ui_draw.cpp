/*
 * Turns a laid-out UI and the frame's scene data into ImGui draw-list commands. UiPainter::draw
 * walks the layout's nodes twice, first for the low-health vignettes and then for the elements, so
 * node order is stacking order. Font choice, line breaking and icons live in draw_text, which
 * works from the fonts load_font put in the atlas. Captions and full-window overlays are separate
 * calls on a draw list, and whichever is issued later lies on top. draw_previews renders models
 * ahead of time and returns the textures that draw then places in their nodes. Labels pass through
 * the player's language and marker colours through the colour-blind option, both read from the
 * engine when there is one.
 */
#include "platform/desktop/ui_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/engine.h"
#include "platform/game_files.h"
#include "platform/input/input.h"
#include "platform/ui/palette.h"

namespace zd {

namespace {

// The game writes its texts in Vietnamese; the player's language is chosen where they are drawn.
std::string shown(const std::string& text) {
    // With no engine there is no language to ask for, and the text is drawn as it was written.
    return has_engine() ? engine().language.shown(text) : text;
}

// Whether the player chose the palette safe for red-green colour blindness.
bool safe_palette() {
    // The has_engine() test comes first so that engine() is not reached without one; the ordinary
    // palette is used then.
    return has_engine() && engine().options.values().safe_colours;
}

// A palette colour at an 8-bit opacity, as IM_COL32 gives it.
ImU32 with_alpha(Color c, int alpha) {
    // Clamped before scaling because IM_COL32 only shifts and ors its parts: a channel above 255
    // would spill into the next one. The added half rounds, so 0.5 becomes 128.
    auto ch = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    // The colour's own c.a is ignored; the opacity is `alpha` alone, 0 to 255.
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), static_cast<ImU32>(std::clamp(alpha, 0, 255)));
}

// Has to be one of kFontSizes exactly: load_font finds the main font by comparing with ==, and
// without a match it drops the loaded sizes and takes the fallback font.
constexpr float kFontPixels = 40;  // the size other drawing code measures with
// Kept in ascending order: font_for takes the first size that is large enough and treats the last
// as the largest.
constexpr float kFontSizes[] = {11, 14, 18, 24, 32, 40, 56, 80};
constexpr float kPi = 3.14159265f;

// `shade` darkens the colour but not the opacity, `alpha_scale` the reverse. The clamp comes after
// the shading, so a channel of 1.5 at shade 0.6 ends at 0.9, not 0.6.
ImU32 to_u32(Color c, float alpha_scale = 1, float shade = 1) {
    auto ch = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(ch(c.r * shade), ch(c.g * shade), ch(c.b * shade), ch(c.a) * alpha_scale));
}

// The part of the box an image's fill keeps (horizontal: from the left; vertical: from the
// bottom).
UiBox fill_box(const UiBox& b, const UiImage& img) {
    // Radial and None leave the box whole here; draw_image cuts a radial fill itself.
    float f = std::clamp(img.fill_amount, 0.0f, 1.0f);
    UiBox r = b;
    if (img.fill_method == FillMethod::Horizontal) r.w = b.w * f;
    // Screen y grows downwards, so keeping the bottom part moves the top edge: a box at y 200, 100
    // high and filled to 0.25 becomes y 275, height 25.
    if (img.fill_method == FillMethod::Vertical) r.y = b.y + b.h * (1 - f), r.h = b.h * f;
    return r;
}

// A picture covering the box (cropped, never stretched), cut by the image's fill the way a
// plain panel is.
void draw_picture(ImDrawList& dl, const UiBox& b, const UiImage& img, const PictureTexture& tex,
                  ImU32 col) {
    // An amount of zero draws nothing whatever the fill method, None included.
    const float f = std::clamp(img.fill_amount, 0.0f, 1.0f);
    if (f <= 0) return;
    // The crop is worked out for the whole box before the fill cuts it, so the picture stays still
    // and keeps its size while the amount changes.
    UvRect uv = cover_uv(static_cast<float>(tex.width), static_cast<float>(tex.height), b.w, b.h);
    UiBox k = b;
    if (img.fill_method == FillMethod::Horizontal) {
        k = fill_box(b, img);
        // Texture range and box shrink by the same share, which uncovers the picture instead of
        // squeezing it.
        uv.u1 = uv.u0 + (uv.u1 - uv.u0) * f;
    } else if (img.fill_method == FillMethod::Vertical) {
        k = fill_box(b, img);
        // v1 is the bottom edge, so the top one moves: a range of 0 to 1 at 0.25 becomes 0.75 to
        // 1, matching the bottom quarter fill_box keeps.
        uv.v0 = uv.v1 - (uv.v1 - uv.v0) * f;
    }
    // Widened to pointer size first, because ImTextureID is cast to as a pointer and the GL
    // texture name is a smaller integer.
    ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex.id));
    ImVec2 a(k.x, k.y), z(k.x + k.w, k.y + k.h);
    if (img.round)
        dl.AddImageRounded(id, a, z, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1), col,
                           std::min(b.w, b.h) * 0.5f);
    else
        dl.AddImage(id, a, z, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1), col);
}

// The plain-colour counterpart of draw_picture, used when an image names no picture or its texture
// has no id. Pies are drawn as a path, while straight fills cut the box or clip the circle.
void draw_image(ImDrawList& dl, const UiBox& b, const UiImage& img, ImU32 col) {
    ImVec2 c(b.x + b.w * 0.5f, b.y + b.h * 0.5f);
    float f = std::clamp(img.fill_amount, 0.0f, 1.0f);
    if (f <= 0) return;
    // A full pie has no edge to show, so at 1 it falls through to the ordinary disc or panel
    // below.
    if (img.fill_method == FillMethod::Radial && f < 1) {
        // A pie sweeping clockwise from the top.
        float r = img.round ? std::min(b.w, b.h) * 0.5f : std::hypot(b.w, b.h) * 0.5f;
        // For a square panel the pie's radius is half the diagonal, so that it reaches the
        // corners; the clip then trims it to the box. Each push needs its pop before the return.
        if (!img.round) dl.PushClipRect(ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h), true);
        // The segments follow the sweep, 48 for a full turn and 24 for half, with at least 3 so
        // that a sliver still has an arc.
        int segs = std::max(3, static_cast<int>(48 * f));
        dl.PathLineTo(c);
        // Angles grow clockwise because y points down, and -pi/2 is the top: an amount of 0.25
        // ends at angle 0, on the right.
        dl.PathArcTo(c, r, -kPi / 2, -kPi / 2 + 2 * kPi * f, segs);
        dl.PathFillConvex(col);
        if (!img.round) dl.PopClipRect();
        return;
    }
    UiBox k = fill_box(b, img);
    if (img.round) {
        // The circle keeps its full size and only the clip moves, so half an amount shows half a
        // disc and not a smaller one.
        const bool part = f < 1 && img.fill_method != FillMethod::None;
        if (part) dl.PushClipRect(ImVec2(k.x, k.y), ImVec2(k.x + k.w, k.y + k.h), true);
        dl.AddCircleFilled(c, std::min(b.w, b.h) * 0.5f, col, 48);
        if (part) dl.PopClipRect();
    } else {
        // Taken from the cut box, so a nearly empty bar gets small corners: 12% of the shorter
        // side, 2.4 pixels for 20, and never more than 6.
        float rounding = std::min(k.h, k.w) * 0.12f;
        dl.AddRectFilled(ImVec2(k.x, k.y), ImVec2(k.x + k.w, k.y + k.h), col,
                         std::min(rounding, 6.0f));
    }
}

// The radar markers within `range` metres as dots around the centre, the view's heading up.
void draw_radar(ImDrawList& dl, const UiBox& b, const gfx::FrameScene& f, float range) {
    ImVec2 c(b.x + b.w * 0.5f, b.y + b.h * 0.5f);
    float r = std::min(b.w, b.h) * 0.5f;
    // The heading is the view direction flattened onto the ground. Looking straight up or down
    // leaves nothing of it, and +z stands in below so that the map still has an up.
    Vec3 fwd = f.rotation * Vec3{0, 0, 1};
    fwd.y = 0;
    fwd = normalized(fwd);
    if (length(fwd) == 0) fwd = {0, 0, 1};
    // A quarter turn of the heading on the ground: forward (0, 0, 1) gives right (1, 0, 0).
    Vec3 right{fwd.z, 0, -fwd.x};
    dl.AddCircle(c, r * 0.5f, IM_COL32(120, 220, 140, 60), 32, 1);
    for (const auto& e : f.enemies) {
        Vec3 d = e.position - f.eye;
        // Both axes have no y part, so height differences drop out of the dots. `range` is a
        // divisor and must not be zero.
        float x = dot(d, right) / range, y = dot(d, fwd) / range;
        float len = std::sqrt(x * x + y * y);
        // Markers out of range are left out, not pinned to the rim.
        if (len > 1) continue;
        // The 0.92 keeps dots off the rim, and y is subtracted because up the screen is negative.
        // With range 50 and r 100, a marker 25 metres ahead lies 46 pixels above the centre.
        ImVec2 p(c.x + x * r * 0.92f, c.y - y * r * 0.92f);
        dl.AddCircleFilled(p, std::max(2.5f, r * 0.05f),
                           to_u32(shown_color(e.color, e.safe_color, safe_palette()), 1, 1), 8);
    }
    // The viewer's arrow points up at all times, since it is the markers that turn with the view.
    float s = std::max(3.0f, r * 0.07f);
    dl.AddTriangleFilled(ImVec2(c.x, c.y - s * 1.4f), ImVec2(c.x - s, c.y + s),
                         ImVec2(c.x + s, c.y + s), IM_COL32(240, 240, 240, 255));
}

// Dark red at the window's edges, deepening with `amount`.
void draw_vignette(ImDrawList& dl, const UiBox& b, float amount, Color colour) {
    if (amount <= 0) return;
    // Even at full strength the edge stays at 170 of 255, so the scene shows through.
    const int a = static_cast<int>(std::clamp(amount, 0.0f, 1.0f) * 170);
    // The clear end is the same colour at zero opacity, so the blend across a strip changes only
    // how strong it is, not its hue.
    const ImU32 red = with_alpha(colour, a), clear = with_alpha(colour, 0);
    const float bw = b.w * 0.22f, bh = b.h * 0.28f;
    const float x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
    // The corner colours run clockwise from the upper left, so this strip is strong on the left
    // and fades to the right. The four strips overlap in the window's corners, which come out
    // darker.
    dl.AddRectFilledMultiColor(ImVec2(x0, y0), ImVec2(x0 + bw, y1), red, clear, clear, red);
    dl.AddRectFilledMultiColor(ImVec2(x1 - bw, y0), ImVec2(x1, y1), clear, red, red, clear);
    dl.AddRectFilledMultiColor(ImVec2(x0, y0), ImVec2(x1, y0 + bh), red, red, clear, clear);
    dl.AddRectFilledMultiColor(ImVec2(x0, y1 - bh), ImVec2(x1, y1), clear, clear, red, red);
}

// The crosshair, the hit and kill marks and the damage directions, around the box's centre (the
// low-health vignette is drawn apart, under every element).
void draw_combat_feedback(ImDrawList& dl, const UiBox& b, const UiCombatFeedback& f, float s) {
    const FeedbackColours& colours = feedback_colours(safe_palette());
    // Half a pixel past a whole one is a pixel's centre, which keeps the thin crosshair lines even
    // on both sides.
    const ImVec2 c(std::floor(b.x + b.w * 0.5f) + 0.5f, std::floor(b.y + b.h * 0.5f) + 0.5f);
    const ImU32 shadow = IM_COL32(0, 0, 0, 150), white = IM_COL32(240, 240, 240, 230);
    if (f.crosshair) {
        if (f.dot) {
            dl.AddCircleFilled(c, 3.2f * s, shadow, 12);
            dl.AddCircleFilled(c, 2.0f * s, white, 12);
        } else {
            // The gap follows the spread but stays at 2 or more, so the four bars do not close
            // over the aim point.
            const float gap = std::max(2.0f, f.spread) * s, len = 9 * s, th = 2 * s;
            const ImVec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const ImVec2& d : dirs) {
                ImVec2 a(c.x + d.x * gap, c.y + d.y * gap);
                ImVec2 z(c.x + d.x * (gap + len), c.y + d.y * (gap + len));
                // The dark line goes first and is wider by s on either side, leaving a border that
                // keeps the white readable on bright ground.
                dl.AddLine(a, z, shadow, th + 2 * s);
                dl.AddLine(a, z, white, th);
            }
        }
    }
    // Hit: a small white cross on the diagonals; kill: a larger red one over it.
    auto cross = [&](float inner, float outer, ImU32 col, float th) {
        // The two low bits of i pick the signs: 0 is the upper left arm, 1 the upper right, 2 the
        // lower left and 3 the lower right.
        for (int i = 0; i < 4; ++i) {
            const float ax = (i & 1) ? 1.0f : -1.0f, ay = (i & 2) ? 1.0f : -1.0f;
            dl.AddLine(ImVec2(c.x + ax * inner, c.y + ay * inner),
                       ImVec2(c.x + ax * outer, c.y + ay * outer), col, th);
        }
    };
    if (f.hit > 0)
        cross(7 * s, 14 * s, with_alpha(colours.hit, static_cast<int>(230 * f.hit)), 2.5f * s);
    // Drawn after the hit mark so that it covers it when both are showing.
    if (f.kill > 0)
        cross(9 * s, 20 * s, with_alpha(colours.kill, static_cast<int>(255 * f.kill)), 3.5f * s);
    // The way to the objective: a gold arrow on a wide ring, pointing out along its bearing.
    if (f.objective) {
        const float ring = std::min(b.w, b.h) * 0.36f, a = f.objective_bearing / 180.0f * kPi;
        // A bearing of 0 points up and 90 to the right: sin and -cos give (0, -1) and (1, 0).
        // `side` is that direction turned a quarter, for the arrow's base.
        const ImVec2 dir(std::sin(a), -std::cos(a)), side(-dir.y, dir.x);
        const ImVec2 tip(c.x + dir.x * (ring + 14 * s), c.y + dir.y * (ring + 14 * s));
        const ImVec2 base(c.x + dir.x * ring, c.y + dir.y * ring);
        const ImVec2 l(base.x + side.x * 11 * s, base.y + side.y * 11 * s);
        const ImVec2 r2(base.x - side.x * 11 * s, base.y - side.y * 11 * s);
        dl.AddTriangleFilled(l, tip, r2, IM_COL32(0, 0, 0, 140));
        // The outline is centred on the edge; the coloured fill that follows covers its inner half
        // and leaves a dark rim outside.
        dl.AddTriangle(l, tip, r2, IM_COL32(0, 0, 0, 160), 3 * s);
        dl.AddTriangleFilled(l, tip, r2, with_alpha(colours.objective, 235));
    }
    // Where the blows came from: arcs around the centre, straight ahead at the top.
    const float r = std::min(b.w, b.h) * 0.28f;
    for (const UiCombatFeedback::Damage& d : f.damage) {
        if (d.strength <= 0) continue;
        // Bearings start at the top while path angles start on the right, hence the quarter turn:
        // bearing 90 becomes angle 0. The arc reaches 0.33 radians, about 19 degrees, to either
        // side.
        const float mid = d.bearing / 180.0f * kPi - kPi / 2, half = 0.33f;
        dl.PathArcTo(c, r, mid - half, mid + half, 20);
        // The arc and its pointer share this colour, so they fade together with the blow's
        // strength.
        const ImU32 arc = with_alpha(colours.damage, static_cast<int>(220 * d.strength));
        dl.PathStroke(arc, 0, 7 * s);
        // A pointer on the arc's outer side.
        const ImVec2 tip(c.x + std::cos(mid) * (r + 16 * s), c.y + std::sin(mid) * (r + 16 * s));
        const ImVec2 l(c.x + std::cos(mid - 0.12f) * (r + 4 * s),
                       c.y + std::sin(mid - 0.12f) * (r + 4 * s));
        const ImVec2 rr(c.x + std::cos(mid + 0.12f) * (r + 4 * s),
                        c.y + std::sin(mid + 0.12f) * (r + 4 * s));
        dl.AddTriangleFilled(l, tip, rr, arc);
    }
}

}  // namespace

// Fills sizes_ with one font for each size and font_ with the main one. The ImGui context must
// exist already, and the atlas owns the fonts; the painter only keeps pointers. A failure is not
// fatal: `warning` gets the reason and a built-in font is used.
void UiPainter::load_font(std::string& warning) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    const std::string font_path = ui_font_path();
    // One rasterisation per size band: a small text drawn from a large atlas loses the thin
    // strokes of Vietnamese diacritics, and a large one from a small atlas blurs.
    if (!font_path.empty()) {
        for (float px : kFontSizes) {
            ImFont* f = io.Fonts->AddFontFromFileTTF(font_path.c_str(), px, &cfg,
                                                     io.Fonts->GetGlyphRangesVietnamese());
            // Sizes loaded before a failure are kept as long as the main size was among them;
            // otherwise the fallback below clears them.
            if (!f) break;
            sizes_.push_back(f);
            if (px == kFontPixels) font_ = f;
        }
    }
    // The list is emptied so that font_for returns the fallback for every size instead of an
    // incomplete set.
    if (!font_) {
        sizes_.clear();
        warning =
            "the UI font DejaVuSans.ttf is in neither the content folder's fonts/ nor "
            "/usr/share/fonts/truetype/dejavu/ (install fonts-dejavu-core); texts fall back "
            "to a font without Vietnamese accents";
        font_ = io.Fonts->AddFontDefault();
    }
}

// The 0.97 lets a font serve text slightly larger than itself: 18.5 pixels still uses the 18 font
// (the limit is 17.9), while 19 moves up to 24.
ImFont* UiPainter::font_for(float pixels) const {
    // The smallest rasterisation at least as large as the text (shrinking a little keeps strokes
    // crisp); past the largest, the largest.
    for (ImFont* f : sizes_)
        if (f->FontSize >= pixels * 0.97f) return f;
    // sizes_ is empty after the fallback or before load_font, and then font_ or ImGui's current
    // font is used.
    if (!sizes_.empty()) return sizes_.back();
    return font_ ? font_ : ImGui::GetFont();
}

// Centres the block of lines vertically in the box, so text too tall for it runs over the top and
// bottom alike. `align` is 0 for left, 1 for centre and anything else for right. Breaking is done
// first, because the line count decides where the first line starts.
void UiPainter::draw_text(ImDrawList& dl, const UiBox& box, const std::string& text, float size,
                          ImU32 col, int align, const PictureTexture* icon, ImU32 icon_col) const {
    if (text.empty() || size <= 0) return;
    ImFont* f = font_for(size);
    const float scale = size / f->FontSize;
    // The icon: a square as tall as the letters, a quarter of that before the first line.
    const bool with_icon = icon && icon->id && icon->width > 0 && icon->height > 0;
    // The height is that of the text and the width follows the picture's proportions: 64 by 32 at
    // size 20 gives 40 by 20.
    const float icon_h = size, icon_w = with_icon ? icon_h * icon->width / icon->height : 0;
    const float icon_gap = with_icon ? size * 0.25f : 0;
    // Lines leave the icon's room (every line, for one wrap width).
    const float wrap = std::max(box.w - icon_w - icon_gap, size);
    // Break into lines: newlines, then word wrap at the box width.
    struct Line {
        // Points into `text` without copying, which holds because `text` outlives this call.
        const char *b, *e;
    };
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        while (s < nl) {
            // The wrap function works at the font's own size, so `scale` converts to the size
            // drawn.
            const char* brk = f->CalcWordWrapPositionA(scale, s, nl, wrap);
            // When not even one character fits, the break comes back at the start; moving on by at
            // least a byte keeps the loop from running forever.
            if (brk <= s) brk = s + 1;
            // Trailing spaces are cut so that centred and right-aligned lines are placed by what
            // can be seen.
            const char* e = brk;
            while (e > s && e[-1] == ' ') --e;
            lines.push_back({s, e});
            s = brk;
            while (s < nl && *s == ' ') ++s;
        }
        // An empty line still takes its height: "a", two newlines and "b" make three lines. A
        // single newline at the very end adds none.
        if (s == nl && p == nl) lines.push_back({p, p});
        p = nl < end ? nl + 1 : end;
    }
    const float line_h = size * 1.15f;
    // With size 20 a line is 23 high, so two lines in a box of 100 start 27 below its top.
    float y = box.y + (box.h - line_h * static_cast<float>(lines.size())) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Only the first line carries the icon, and its width counts in the alignment so that icon
        // and words are centred as one.
        const float lead = i == 0 ? icon_w + icon_gap : 0;
        // Measured with a practically endless width, as the line is already broken.
        float w = f->CalcTextSizeA(size, 1e9f, 0, l.b, l.e).x + lead;
        float x = align == 0 ? box.x : align == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
        if (lead > 0) {
            // Whole pixels keep the icon, like the letters below, from blurring between two.
            const float ix = std::floor(x), iy = std::floor(y + (line_h - icon_h) * 0.5f);
            dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(icon->id)),
                        ImVec2(ix, iy), ImVec2(ix + icon_w, iy + icon_h), ImVec2(0, 0),
                        ImVec2(1, 1), icon_col);
            x += lead;
        }
        dl.AddText(f, size, ImVec2(std::floor(x), std::floor(y + (line_h - size) * 0.5f)), col, l.b,
                   l.e);
        y += line_h;
    }
}

void UiPainter::draw(const UiLayout& layout, ImDrawList& dl, const UiInputField* focused,
                     float time, const gfx::FrameScene* frame, const NodePictures* pictures) const {
    // Window pixels per reference pixel, for fixed sizes such as strokes and padding.
    const float s = layout.scale;
    const bool safe = safe_palette();
    // The low-health vignette darkens the view, not the HUD over it, which must stay readable
    // just when health runs out: it goes under every element.
    for (const UiNode& n : layout.nodes)
        if (auto* fb = n.object->get<UiCombatFeedback>(); fb && n.alpha > 0)
            draw_vignette(dl, n.box, fb->low_health, feedback_colours(safe).vignette);
    // Later nodes cover earlier ones, which is why TouchLayer::target_at searches the same list
    // from the back. Within a node the order is image, radar, combat marks, preview, slider, input
    // field, then text.
    for (const UiNode& n : layout.nodes) {
        const SceneObject& o = *n.object;
        const UiBox& b = n.box;
        const UiButton* button = o.get<UiButton>();
        // A held button darkens its image, text and icon; a disabled one is drawn at half opacity
        // instead.
        float shade = button && button->held() ? 0.6f : 1.0f;
        float alpha = (button && !button->interactable ? 0.5f : 1.0f) * n.alpha;
        if (alpha <= 0) continue;
        if (auto* img = o.get<UiImage>()) {
            const Color colour = shown_color(img->color, img->safe_color, safe);
            const PictureTexture* tex =
                img->picture.empty() ? nullptr : &pictures_.get(img->picture);
            // A picture without a texture falls back to the plain coloured shape, so the element
            // stays visible.
            if (tex && tex->id)
                draw_picture(dl, b, *img, *tex, to_u32(colour, alpha, shade));
            else
                draw_image(dl, b, *img, to_u32(colour, alpha, shade));
        }
        // Without a frame there are no markers or heading to draw, and the radar is skipped.
        if (auto* radar = o.get<UiRadar>(); radar && frame) draw_radar(dl, b, *frame, radar->range);
        if (auto* fb = o.get<UiCombatFeedback>()) draw_combat_feedback(dl, b, *fb, s);
        if (pictures) {
            // Looked up by object, and an id of zero counts as no picture. The texture coordinates
            // run from 1 down to 0 in v because a rendered GL texture has its first row at the
            // bottom.
            auto it = pictures->find(&o);
            if (it != pictures->end() && it->second)
                dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(it->second)),
                            ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h), ImVec2(0, 1),
                            ImVec2(1, 0));
        }
        if (auto* sl = o.get<UiSlider>()) {
            float range = sl->max_value - sl->min_value;
            // Equal limits would divide by zero, so such a slider shows as empty.
            float t =
                range != 0 ? std::clamp((sl->value() - sl->min_value) / range, 0.0f, 1.0f) : 0;
            float cy = b.y + b.h * 0.5f, th = std::max(b.h * 0.25f, 3.0f);
            dl.AddRectFilled(ImVec2(b.x, cy - th / 2), ImVec2(b.x + b.w, cy + th / 2),
                             IM_COL32(40, 44, 52, 220), th / 2);
            // Drawn over the full track, ending under the knob's centre.
            dl.AddRectFilled(ImVec2(b.x, cy - th / 2), ImVec2(b.x + b.w * t, cy + th / 2),
                             IM_COL32(200, 70, 50, 255), th / 2);
            dl.AddCircleFilled(ImVec2(b.x + b.w * t, cy), std::max(b.h * 0.45f, 6.0f),
                               IM_COL32(235, 235, 240, 255), 24);
        }
        if (auto* field = o.get<UiInputField>()) {
            // A field with an image already has its background, which this panel would cover.
            if (!o.get<UiImage>())
                dl.AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h),
                                 IM_COL32(20, 22, 28, 230), 4);
            dl.AddRect(
                ImVec2(b.x, b.y), ImVec2(b.x + b.w, b.y + b.h),
                focused == field ? IM_COL32(230, 200, 90, 255) : IM_COL32(120, 120, 130, 255), 4, 0,
                2);
            UiBox inner{b.x + 8 * s, b.y, b.w - 16 * s, b.h};
            bool empty = field->text.empty();
            // The placeholder is the game's text and is translated; what the player typed is shown
            // as it is.
            std::string text = empty ? shown(field->placeholder) : field->text;
            // The cursor shows in the first half of each second: at 3.2 it is there, at 3.7 not.
            // `empty` was settled before it is added, so a placeholder keeps its grey.
            if (focused == field && std::fmod(time, 1.0f) < 0.5f) text += "|";
            draw_text(dl, inner, text, b.h * 0.55f,
                      empty ? IM_COL32(150, 150, 160, 200) : IM_COL32(240, 240, 240, 255), 0);
        }
        if (auto* t = o.get<UiText>()) {
            // The icon below is tinted white with this colour's opacity, so it keeps its own
            // colours but fades with the words.
            Color c = shown_color(t->color, t->safe_color, safe);
            c.a = std::min(c.a, 1.0f);
            const PictureTexture* icon = t->icon.empty() ? nullptr : &pictures_.get(t->icon);
            // A resized control's label grows with it.
            draw_text(dl, b, shown(t->text), t->font_size * n.scale, to_u32(c, alpha, shade),
                      t->align == TextAlign::Left     ? 0
                      : t->align == TextAlign::Center ? 1
                                                      : 2,
                      icon, to_u32(Color{1, 1, 1, c.a}, alpha, shade));
        }
    }
}

void UiPainter::draw_captions(const std::vector<std::string>& lines, ImDrawList& dl, float w,
                              float h) const {
    if (lines.empty()) return;
    // Scaled from a 1280 by 720 window by the tighter side: 1920 by 1080 gives 1.5, so text of 36
    // and lines of 54 pixels.
    const float s = std::min(w / 1280.0f, h / 720.0f), size = 24 * s, line_h = size * 1.5f;
    // The last line's slot ends at 74% of the height and more lines push the block upwards; two
    // lines at 720 start near 461.
    float y = h * 0.74f - line_h * static_cast<float>(lines.size());
    for (const std::string& vi : lines) {
        const std::string text = shown(vi);
        ImFont* f = font_for(size);
        const float tw = f->CalcTextSizeA(size, 1e9f, 0, text.c_str()).x;
        // The box is wider than the measured text, so draw_text, which picks the same font for
        // this size, does not wrap it. The 0.9 leaves a gap between the backgrounds of two lines.
        const UiBox box{(w - tw) * 0.5f - 12 * s, y, tw + 24 * s, line_h * 0.9f};
        dl.AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.x + box.w, box.y + box.h),
                         IM_COL32(0, 0, 0, 170), 6 * s);
        draw_text(dl, box, text, size, IM_COL32(250, 240, 200, 255), 1);
        y += line_h;
    }
}

// Window-wide effects in pixels of a w by h view: the scope first, then the hit flash, which
// therefore tints the scope too.
void UiPainter::draw_overlays(const gfx::FrameScene& f, ImDrawList& dl, float w, float h) const {
    if (f.sniper_scope) {
        const ImU32 black = IM_COL32(0, 0, 0, 255);
        ImVec2 c(w * 0.5f, h * 0.5f);
        float r = h * 0.44f;
        // Four rectangles blacken what lies outside the square around the lens; the thick ring
        // below fills the corners between square and circle.
        dl.AddRectFilled(ImVec2(0, 0), ImVec2(c.x - r, h), black);
        dl.AddRectFilled(ImVec2(c.x + r, 0), ImVec2(w, h), black);
        dl.AddRectFilled(ImVec2(c.x - r, 0), ImVec2(c.x + r, c.y - r), black);
        dl.AddRectFilled(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, h), black);
        float t = r * 0.45f;
        // The stroke runs from r - 1 out to about 1.45 r, past the square's corners at 1.414 r. A
        // smaller share than 0.45 could leave gaps there, and the one pixel inwards hides the
        // seam.
        dl.AddCircle(c, r + t * 0.5f - 1, black, 96, t);
        dl.AddCircle(c, r, IM_COL32(20, 20, 20, 255), 96, 3);
        const ImU32 line = IM_COL32(10, 10, 10, 230);
        // The hairs stop at 8% of the radius from the centre, leaving the red dot free.
        dl.AddLine(ImVec2(c.x - r, c.y), ImVec2(c.x - r * 0.08f, c.y), line, 2);
        dl.AddLine(ImVec2(c.x + r * 0.08f, c.y), ImVec2(c.x + r, c.y), line, 2);
        dl.AddLine(ImVec2(c.x, c.y - r), ImVec2(c.x, c.y - r * 0.08f), line, 2);
        dl.AddLine(ImVec2(c.x, c.y + r * 0.08f), ImVec2(c.x, c.y + r), line, 2);
        // Four marks on the lower hair, 12% of the radius apart, the last at 48%.
        for (int i = 1; i <= 4; ++i)
            dl.AddLine(ImVec2(c.x - 6, c.y + r * 0.12f * i), ImVec2(c.x + 6, c.y + r * 0.12f * i),
                       line, 1.5f);
        dl.AddCircleFilled(c, 2.0f, IM_COL32(220, 30, 30, 255));
    }
    if (f.hit_flash > 0) {
        int a = static_cast<int>(150 * f.hit_flash);
        const Color flash = feedback_colours(safe_palette()).flash;
        const ImU32 red = with_alpha(flash, a), clear = with_alpha(flash, 0);
        const Color wash{flash.r * 0.8f, flash.g * 0.8f, flash.b * 0.8f, 1};
        float bw = w * 0.2f, bh = h * 0.25f;
        // A faint wash over the whole window at a fifth of the edge strength: a full flash gives
        // 150 at the edges and 30 here.
        dl.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), with_alpha(wash, a / 5));
        dl.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(bw, h), red, clear, clear, red);
        dl.AddRectFilledMultiColor(ImVec2(w - bw, 0), ImVec2(w, h), clear, red, red, clear);
        dl.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, bh), red, red, clear, clear);
        dl.AddRectFilledMultiColor(ImVec2(0, h - bh), ImVec2(w, h), clear, clear, red, red);
    }
}

CaptionListener view_listener(const gfx::FrameScene& frame, float width, float height) {
    CaptionListener listener;
    listener.eye = frame.eye;
    listener.forward = frame.rotation * Vec3{0, 0, 1};
    // `fov` is the vertical angle in degrees, and its half is turned into the half height of a
    // view plane at distance 1.
    const float half_height = std::tan(frame.fov * 0.5f * 3.14159265f / 180);
    // Widened by the aspect before going back to an angle, since angles do not scale with width:
    // 60 degrees at 16:9 gives about 45.7 to each side. `height` must not be zero.
    listener.half_view_degrees = std::atan(half_height * width / height) * 180 / 3.14159265f;
    return listener;
}

// Goes before UiPainter::draw, which looks up the returned textures by object. A preview whose
// object has no entry in the result simply shows no picture.
NodePictures draw_previews(gfx::Renderer& renderer, const gfx::FrameScene& frame,
                           const UiLayout& layout, int w, int h) {
    NodePictures out;
    for (const gfx::ModelInstance& p : frame.previews) {
        const UiNode* node = layout.find(p.object);
        // Objects that are not laid out have nowhere to be shown, and a box under 2 pixels would
        // shrink to a size of 1 or 0 when cut to whole pixels.
        if (!node || node->box.w < 2 || node->box.h < 2) continue;
        out[p.object] = renderer.draw_preview(p, frame.joints, static_cast<int>(node->box.w),
                                              static_cast<int>(node->box.h), w, h);
    }
    return out;
}

}  // namespace zd
