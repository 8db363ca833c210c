/*
 * Moves a level between 0 and 1 by the run director's rest flag, and sets the source's volume and
 * playback from it.
 */
#include "run/fight_music.h"

#include <algorithm>

#include "platform/scene/fields.h"
#include "platform/services.h"
#include "run/gamemanager.h"

namespace zd {

void fight_music::fields(FieldVisitor& v) {
    v.field("source", source);
    v.field("fade_seconds", fade_seconds);
}

void fight_music::start() {
    if (source) full_volume_ = source->volume;
}

void fight_music::update() {
    if (!source) return;
    const gamemanager* run = gamemanager::instance;
    const bool fighting = run && !run->is_relax;
    // The 0.05 floor keeps a zero fade_seconds from dividing by zero; at 2 seconds, a 0.02 s frame
    // moves the level by 0.01.
    const float step = unscaled_delta_time() / std::max(0.05f, fade_seconds);
    level = std::clamp(level + (fighting ? step : -step), 0.0f, 1.0f);
    source->volume = full_volume_ * level;
    if (level > 0 && !source->is_playing()) source->play();
    if (level <= 0 && source->is_playing()) source->stop();
}

}  // namespace zd
