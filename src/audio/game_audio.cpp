#include "audio/sound_recipes.h"
#include "platform/audio/clip_library.h"
#include "platform/game_files.h"

namespace zd {

void register_game_audio() {
    // The game's sounds: its synthesiser recipes, then its recordings (music mixes as music).
    register_game_sounds();
    const std::string content = find_content_dir().dir;
    if (content.empty()) return;
    clip_library().add_recordings(content + "/audio/sfx", false);
    clip_library().add_recordings(content + "/audio/music", true);
}

}  // namespace zd
