// Audio: clips known by name (recordings under content/audio/ or the synthesiser's families, see
// clip_library.h), sources carried by scene objects, one-shot playback layered over whatever a
// source already plays, a mixer of named float parameters in decibels ("Master", "Music", "Sfx";
// -80 is silent, 0 is full volume), and the place's acoustics (its reverb).
//
// With no backend the plays are only recorded; the mixer (mixer.h) plays them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

// A sound clip, known by its name (see clip_library.h); an empty name is no clip.
struct AudioClip {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

class AudioSource;

// One play started on a source, as the headless backend records it.
struct PlayRecord {
    std::string clip;
    std::string source;  // the path of the source's object
    float time = 0;      // scaled time since start
    bool one_shot = false;
    float volume = 1;
    Vec3 position;         // where the source stood in the world when it started
    bool spatial = false;  // heard from its place (false: everywhere alike, as music is)
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioSource& source, const AudioClip& clip, float volume,
                      bool one_shot) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void source_gone(const AudioSource& /*source*/) {}
};

// How the place sounds: the share of the world's sounds sent to its reverb (0 dry .. 1) and how
// long that reverb rings (seconds to fall by 60 dB).
struct Acoustics {
    float reverb_send = 0;
    float reverb_seconds = 1.0f;
    bool operator==(const Acoustics&) const = default;
};

class AudioSystem {
  public:
    Acoustics acoustics;

    // Mixer parameters, in decibels.
    void set_mixer(const std::string& name, float db) { mixer_[name] = db; }
    float mixer(const std::string& name) const;
    bool has_mixer(const std::string& name) const { return mixer_.count(name) > 0; }

    void set_backend(AudioBackend* b) { backend_ = b; }
    AudioBackend* backend() const { return backend_; }

    // Every play since the last clear, in order (kept up to a bound, oldest dropped first). A
    // dropped record keeps its room for a later play: a warm game records without allocating.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clear_plays();
    int count_plays(const std::string& clip) const;

    // How long a clip lasts, used for is_playing(); the desktop backend knows the real lengths.
    std::function<float(const std::string&)> clip_seconds;

    void record(PlayRecord r);
    // A play of `clip` on `source`'s object, written into a record of the spare ones.
    void record(const AudioClip& clip, const AudioSource& source, float time, bool one_shot,
                float volume);

    // Sources marked play_on_awake start in the first frame their object is active, after the
    // frame's late creations (the engine calls this; a source waits while it is inactive).
    void start_awaiting_sources();
    void await(AudioSource* s) { awaiting_.push_back(s); }
    void forget(AudioSource* s);

  private:
    std::vector<AudioSource*> awaiting_;
    std::vector<AudioSource*> due_;  // the frame's starters, its room kept
    std::map<std::string, float> mixer_;
    PlayRecord& next_record();
    void drop_oldest(size_t n);
    std::vector<PlayRecord> plays_;
    std::vector<PlayRecord> spare_;  // dropped records, their strings' room kept
    AudioBackend* backend_ = nullptr;
};

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool spatial = true;        // attenuated with distance from the listener
    std::string group = "Sfx";  // the mixer group: "Music" or "Sfx"
    bool play_on_awake = false;

    void play();
    void play_one_shot(const AudioClip& c, float volume_scale = 1);
    void stop();
    bool is_playing() const;

    void on_attach() override;
    void on_detach() override;

  private:
    void hand_to_backend(AudioSystem& audio, const AudioClip& c, float volume, bool one_shot);
    bool playing_ = false;
    float started_ = 0;
};

}  // namespace zd
