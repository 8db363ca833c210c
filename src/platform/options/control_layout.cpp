#include "platform/options/control_layout.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// The anchor of a third of the window: its start, middle or end.
float nearest_anchor(float at, float extent) {
    if (extent <= 0) return 0;
    const float t = at / extent;
    return t < 1.0f / 3 ? 0.0f : t > 2.0f / 3 ? 1.0f : 0.5f;
}

float snap(float v, float step) {
    return std::round(v / step) * step;
}

}  // namespace

ControlPlacement place_control(Vec2 centre, float size, float width, float height, float scale) {
    if (!(scale > 0)) scale = 1;
    ControlPlacement p;
    p.anchor = {nearest_anchor(centre.x, width), nearest_anchor(centre.y, height)};
    p.offset = {snap((centre.x - p.anchor.x * width) / scale, ControlLayout::kGrid),
                snap((centre.y - p.anchor.y * height) / scale, ControlLayout::kGrid)};
    // A zero offset is kept positive so that it reads back and compares as written.
    p.offset.x += 0.0f, p.offset.y += 0.0f;
    if (!std::isfinite(size)) size = 1;
    p.size = std::clamp(snap(size, ControlLayout::kSizeStep), ControlLayout::kMinSize,
                        ControlLayout::kMaxSize);
    return p;
}

Vec2 placement_centre(const ControlPlacement& p, float width, float height, float scale) {
    return {p.anchor.x * width + p.offset.x * scale, p.anchor.y * height + p.offset.y * scale};
}

}  // namespace zd
