// The desktop sound: a mixer of our own behind zd::AudioBackend. Clips are synthesised once by
// name and cached; every source's one-shots layer over each other and over its main clip; world
// (spatial) sources fade with distance from the listener and pan left / right; the groups follow
// the game's mixer parameters in decibels ("Master" on everything, then "Music" or "Sfx"; -80 is
// silent, 0 full volume).
//
// Threads: play / stop / update run on the game thread, mix() on the audio device's thread.
// mix() can also be called directly (tests, offline rendering).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace zd {

class Mixer : public AudioBackend {
  public:
    explicit Mixer(int output_rate = 48000) : rate_(output_rate) {}

    void play(const AudioSource& source, const AudioClip& clip, float volume,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    void source_gone(const AudioSource& source) override;

    // Game thread, once a frame: the listener's pose, the group volumes and where the sources
    // are now.
    void update(const AudioSystem& audio, Vec3 listener, Quat listener_rotation);
    // Audio thread: writes `frames` interleaved stereo frames (the mix replaces what is there).
    void mix(float* out, int frames);

    // The real length of a clip (synthesised and cached on first use).
    float clip_seconds(const std::string& name);
    int voice_count() const;
    int output_rate() const { return rate_; }

    static float db_to_gain(float db);
    // Gain of a spatial source at `distance` metres: full within 2 m, then falling as 2 / d,
    // silent beyond 80 m.
    static float attenuation(float distance);

    static constexpr int kMaxVoices = 64;

  private:
    struct Voice {
        std::shared_ptr<const PcmClip> pcm;
        double pos = 0, step = 1;
        float volume = 1;
        bool music = false;
        bool loop = false, one_shot = true, spatial = false;
        const AudioSource* source = nullptr;  // null once the source is gone
        Vec3 position;
        float left = 1, right = 1;  // spatial gains
    };
    std::shared_ptr<const PcmClip> clip(const std::string& name);
    void place(Voice& v) const;

    const int rate_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const PcmClip>> cache_;
    std::vector<Voice> voices_;
    float master_ = 1, music_ = 1, sfx_ = 1;
    Vec3 listener_;
    Quat listener_rotation_;
};

}  // namespace zd
