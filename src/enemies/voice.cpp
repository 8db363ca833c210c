/*
 * Draws a fresh clip on each call; a null source is skipped.
 */
#include "enemies/voice.h"

#include "platform/services.h"

namespace zd {

void play_random_clip(AudioSource* source, const std::vector<AudioClip>& clips) {
    if (!source || clips.empty()) return;
    // The upper bound is excluded: three clips draw 0 to 2.
    source->play_one_shot(clips[rng().range(0, static_cast<int>(clips.size()))]);
}

}  // namespace zd
