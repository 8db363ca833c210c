// Captions for the sounds a player must not miss (the helicopter, a boss coming, the end of the
// rest): short texts shown for a few seconds after their sound starts, when the player's option
// asks for them. Which sounds have a caption is content (content/lang/captions.json):
//   {"seconds": 3, "captions": [{"clips": ["radio_boss_1"], "text": "Zombie đặc biệt đang đến"}]}
// The texts are the game's own (Vietnamese) and are translated where they are drawn.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace zd {

class SoundCaptions {
  public:
    bool load_file(const std::string& path, std::string& error);
    bool load_text(const std::string& text, const std::string& where, std::string& error);

    // Reads the plays since the last update (`plays` is the mixer's record, oldest first).
    void update(const std::vector<PlayRecord>& plays);
    // The captions to show at scaled time `now`, the newest last.
    std::vector<std::string> shown(float now) const;
    // Every caption text, for the language checks.
    std::vector<std::string> texts() const;
    void clear() { live_.clear(), last_time_ = -1; }

  private:
    std::unordered_map<std::string, std::string> by_clip_;
    float seconds_ = 3;
    struct Live {
        std::string text;
        float since = 0;
    };
    std::vector<Live> live_;
    float last_time_ = -1;
};

}  // namespace zd
