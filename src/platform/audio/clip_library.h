// Where a clip name leads. A name is first looked up among the recordings (Ogg Vorbis files
// <folder>/<name>.ogg in the folders the game added), then among the synthesiser's families
// (synth.h). Everything made or read is kept for the rest of the launch.
//
// A name that neither knows is an error: it is reported once, naming the clip, and plays as the
// synthesiser's soft click so that a missing sound is heard, not silently dropped.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/audio/vorbis.h"

namespace zd {

struct ClipSound {
    std::shared_ptr<const PcmClip> pcm;            // synthesised: mono, whole in memory
    std::shared_ptr<const EncodedClip> recording;  // recorded: decoded while it plays
    bool known = false;
    bool music = false;        // mixes in the Music group whatever its source's group
    bool ducks_music = false;  // the music dips while it plays
    float seconds() const;
};

class ClipLibrary {
  public:
    // Adds the .ogg files of `folder` as recordings (a missing folder adds nothing); with `music`
    // they mix in the Music group. A later folder's file wins over an earlier one of the same name.
    void add_recordings(const std::string& folder, bool music);
    bool knows(std::string_view name) const;
    bool is_recording(std::string_view name) const;
    std::vector<std::string> recording_names() const;

    // The clip of a name, made or read on first use. Thread-safe; the making happens outside the
    // lock so that the audio thread never waits for a long synthesis.
    ClipSound get(const std::string& name);

  private:
    struct Recording {
        std::string path;
        bool music = false;
    };
    static std::string lower(std::string_view name);
    mutable std::mutex mutex_;
    std::map<std::string, Recording> recordings_;
    std::map<std::string, ClipSound> made_;
    std::set<std::string> reported_;
};

// The launch's library (the game adds its folders and families at start-up).
ClipLibrary& clip_library();

}  // namespace zd
