// Captions for the sounds a player must not miss (the helicopter, a boss coming, a zombie close
// behind, the end of the rest): short texts shown for a few seconds after their sound starts,
// when the player's option asks for them. Which sounds have a caption is content
// (content/lang/captions.json):
//   {"seconds": 3, "captions": [{"clips": ["radio_boss_1"], "text": "Zombie đặc biệt đang đến"},
//                               {"clips": ["roar_zombie_1"], "text": "Zombie phía sau", "behind":
//                               6}]}
// A caption with "behind" is only for a sound heard from its place within that many metres of
// the listener and outside the view (what a player hears coming and cannot see).
// The texts are the game's own (Vietnamese) and are translated where they are drawn.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace zd {

// Where the sounds are heard from: the eye, the view's forward and half its width, in degrees.
struct CaptionListener {
    Vec3 eye;
    Vec3 forward{0, 0, 1};
    float half_view_degrees = 45;
};

class SoundCaptions {
  public:
    bool load_file(const std::string& path, std::string& error);
    bool load_text(const std::string& text, const std::string& where, std::string& error);

    // Reads the plays since the last update (`plays` is the mixer's record, oldest first).
    // Without a listener, the captions for sounds behind are never shown.
    void update(const std::vector<PlayRecord>& plays, const CaptionListener* listener = nullptr);
    // The captions to show at scaled time `now`, the newest last.
    std::vector<std::string> shown(float now) const;
    // Every caption text, for the language checks.
    std::vector<std::string> texts() const;
    void clear() { live_.clear(), last_time_ = -1, seen_at_last_ = 0; }

  private:
    struct Caption {
        std::string text;
        float behind = 0;  // metres; 0 for a caption shown wherever its sound comes from
    };
    std::unordered_map<std::string, Caption> by_clip_;
    float seconds_ = 3;
    struct Live {
        std::string text;
        float since = 0;
    };
    std::vector<Live> live_;
    float last_time_ = -1;  // the time of the newest play read
    int seen_at_last_ = 0;  // how many plays at that time were read
};

}  // namespace zd
