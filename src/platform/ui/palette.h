// The two looks of the colours that tell things apart on the HUD: the game's own, and a palette
// safe for red-green colour blindness (the player's option) in which the reds and greens become
// vermillion, yellow and sky blue at clearly different brightnesses. Only what is drawn changes.
//
// Content gives a `safe_color` beside an element's colour where the two looks differ (the health,
// stamina and hunger bars, the enemies' radar dots); the frontends draw the combat feedback in
// the colours below.
#pragma once

#include <optional>

#include "platform/math.h"

namespace zd {

// The colour to draw: `own`, or under the safe palette `safe` where the content gives one (its
// red, green and blue; the opacity stays the element's own, which the game may change).
inline Color shown_color(Color own, const std::optional<Color>& safe, bool safe_palette) {
    if (!safe_palette || !safe) return own;
    return {safe->r, safe->g, safe->b, own.a};
}

// The combat feedback drawn over the view: red, green and blue (the painter sets the opacity).
struct FeedbackColours {
    Color hit;        // the small cross of a hit
    Color kill;       // the larger cross of a kill
    Color damage;     // the arcs toward where a blow came from
    Color objective;  // the arrow toward the supply case
    Color vignette;   // the edges when health runs low
    Color flash;      // the screen flash when the player is hit (its wash a fifth as strong)
};

const FeedbackColours& feedback_colours(bool safe_palette);

}  // namespace zd
