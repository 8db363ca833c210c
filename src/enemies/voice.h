// The enemies' voices share one way to speak: a random clip of a set, played once on the source
// over whatever already plays there.
#pragma once

#include <vector>

#include "platform/audio/audio.h"

namespace zd {

// An empty set stays silent rather than drawing an index from nothing.
void play_random_clip(AudioSource* source, const std::vector<AudioClip>& clips);

}  // namespace zd
