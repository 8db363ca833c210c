#include "platform/ui/palette.h"

namespace zd {

namespace {

constexpr float k = 1.0f / 255;

const FeedbackColours kOwn{
    {1, 1, 1, 1},                   // hit
    {230 * k, 40 * k, 30 * k, 1},   // kill
    {220 * k, 30 * k, 20 * k, 1},   // damage
    {245 * k, 195 * k, 70 * k, 1},  // objective
    {120 * k, 0, 0, 1},             // vignette
    {200 * k, 0, 0, 1},             // flash
};

// Vermillion for harm (as the health bar of this palette), a pale yellow for the way to go: they
// differ in brightness as well as hue, so they stay apart with either red or green cones missing.
const FeedbackColours kSafe{
    {1, 1, 1, 1},          // hit
    {0.84f, 0.3f, 0, 1},   // kill
    {0.84f, 0.3f, 0, 1},   // damage
    {1, 0.95f, 0.45f, 1},  // objective
    {0.5f, 0.18f, 0, 1},   // vignette
    {0.85f, 0.32f, 0, 1},  // flash
};

}  // namespace

const FeedbackColours& feedback_colours(bool safe_palette) {
    return safe_palette ? kSafe : kOwn;
}

}  // namespace zd
