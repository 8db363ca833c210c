// The game's mixer, behind zd::AudioBackend: every source's one-shots layer over each other and
// over its main clip; world (spatial) sources fade with distance from the listener and pan left /
// right; the groups follow the game's mixer parameters in decibels ("Master" on everything, then
// "Music" or "Sfx"; -80 is silent, 0 full volume).
//
// The mix leaves headroom: each group has a fixed trim below full scale, so that ordinary play
// stays under the limiter; a soft limiter above kLimitFrom keeps any pile-up under kCeiling
// (-1 dBFS) instead of clipping. The music dips under sounds that duck it (blasts), and the
// world's sounds feed a small reverb set by the place's acoustics.
//
// Synthesised clips play from memory; recordings (Ogg Vorbis) are decoded as they play.
//
// Threads: play / stop / update run on the game thread, mix() on the audio device's thread.
// mix() and render() can also be called directly (headless recording, tests).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/clip_library.h"

namespace zd {

class Mixer : public AudioBackend {
  public:
    explicit Mixer(int output_rate = 48000);
    ~Mixer() override;

    void play(const AudioSource& source, const AudioClip& clip, float volume,
              bool one_shot) override;
    void stop(const AudioSource& source) override;
    void source_gone(const AudioSource& source) override;

    // Game thread, once a frame: the listener's pose, the group volumes, the acoustics, where the
    // sources are now and their volumes (a main clip follows its source's volume; a one-shot keeps
    // the volume it started with).
    void update(const AudioSystem& audio, Vec3 listener, Quat listener_rotation);
    // Audio thread: writes `frames` interleaved stereo frames (the mix replaces what is there).
    void mix(float* out, int frames);
    // Mixes `seconds` of sound at once (keeping the fraction of a frame for the next call) and
    // hands it to the tap; for a run with no sound device that still wants its sound.
    void render(double seconds);

    // Called with every block mix() produced, on the thread that mixed it.
    using Tap = std::function<void(const float* stereo, int frames)>;
    void set_tap(Tap tap);
    // Called on the game thread with the output frame at which each clip started.
    using PlayListener = std::function<void(long frame, const std::string& clip)>;
    void set_play_listener(PlayListener listener);

    // The real length of a clip (made or read and kept on first use).
    float clip_seconds(const std::string& name);
    int voice_count() const;
    int output_rate() const { return rate_; }

    // What the output has been so far.
    struct Stats {
        long frames = 0;
        long limited_samples = 0;  // samples the limiter had to bend (above kLimitFrom)
        float peak = 0;            // largest output sample
    };
    Stats stats() const;

    static float db_to_gain(float db);
    // Gain of a spatial source at `distance` metres: full within 2 m, then falling as 2 / d,
    // silent beyond 80 m.
    static float attenuation(float distance);

    static constexpr int kMaxVoices = 64;
    static constexpr float kLimitFrom = 0.75f;  // -2.5 dBFS: the limiter's knee
    static constexpr float kCeiling = 0.891f;   // -1 dBFS: nothing goes out louder
    static constexpr float kSfxTrim = 0.3f;     // -10.5 dB: the effects' headroom
    static constexpr float kMusicTrim = 0.7f;   // -3.1 dB
    static constexpr float kDuckDepth = 0.35f;  // the music under a blast, -9 dB
    static float limit(float x);

  private:
    struct Voice;
    struct Reverb;
    std::shared_ptr<const ClipSound> sound(const std::string& name);
    void place(Voice& v) const;
    void mix_voice(Voice& v, float* out, float* send, int frames, float group_gain);

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::unique_ptr<Reverb> reverb_;
    std::vector<float> send_, music_bus_, render_buffer_;
    float master_ = 1, music_ = 1, sfx_ = 1;
    float duck_ = 1;
    Acoustics acoustics_;
    Vec3 listener_;
    Quat listener_rotation_;
    Tap tap_;
    PlayListener on_play_;
    double render_carry_ = 0;
    Stats stats_;
};

}  // namespace zd
