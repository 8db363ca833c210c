/*
 * Mixes the clips that sources play into one interleaved stereo stream. play() opens a voice,
 * update() refreshes positions, volumes and group gains, and mix() adds the voices to the output
 * or the music bus, then ducks the music, adds the reverb, drops finished voices and limits the
 * sum. stop() and source_gone() do not remove a voice: they detach it from its source, and a main
 * clip fades until a later mix() drops it. The voice list, gains and statistics are shared under
 * mutex_; the tap and the play listener run with it held, so they must not call a method that
 * locks it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace zd {

// One clip playing. A synthesised clip is read from memory with linear interpolation; a
// recording is decoded a block at a time, keeping the two frames the read position lies between.
struct Mixer::Voice {
    std::shared_ptr<const ClipSound> sound;
    std::unique_ptr<VorbisStream> stream;
    std::vector<float> block;
    // Both count stereo frames, so frame p of the block is at floats 2 * p and 2 * p + 1.
    int block_pos = 0, block_len = 0;
    std::array<float, 2> a{}, b{};  // stream: the frames around the read position
    bool stream_ended = false;
    long index = 0;            // stream: the frame `a` is
    double pos = 0, step = 1;  // pcm: position in samples; stream: fraction between a and b
    float volume = 1;
    bool music = false, ducks = false;
    bool loop = false, one_shot = true, spatial = false;
    bool finished = false;
    // A fade_step of 0 means the voice is not fading; play() and stop() rely on this to find a
    // source's current main clip.
    float fade = 1, fade_step = 0;        // a stopped loop fades out instead of stopping on a step
    const AudioSource* source = nullptr;  // null once the source is gone
    Vec3 position;
    float left = 1, right = 1;  // spatial gains
    float age = 0;              // seconds played

    // The next frame of a recording, from the block (decoding the next block when it runs out).
    std::array<float, 2> next_frame() {
        // A read of no frames counts as the end. A loop rewinds and tries once more; if that read
        // is empty too the stream is marked ended, so a recording without frames cannot keep this
        // searching.
        if (block_pos >= block_len && !stream_ended) {
            block_len = stream->read(block.data(), static_cast<int>(block.size() / 2));
            if (block_len == 0 && loop) {
                stream->rewind();
                block_len = stream->read(block.data(), static_cast<int>(block.size() / 2));
            }
            block_pos = 0;
            if (block_len == 0) stream_ended = true;
        }
        if (stream_ended) return {0, 0};
        const std::size_t k = 2 * static_cast<std::size_t>(block_pos++);
        return {block[k], block[k + 1]};
    }
};

// A small Schroeder reverb: four damped combs per side, then two all-passes, on a mono send.
struct Mixer::Reverb {
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
        // Returns what went in one full line earlier. The feedback passes through `store`, a
        // one-pole low-pass, so high frequencies die away sooner than low ones; a larger damp
        // makes the tail duller.
        float run(float x, float feedback, float damp) {
            const float y = line[at];
            store = y * (1 - damp) + store * damp;
            line[at] = x + store * feedback;
            at = (at + 1) % line.size();
            return y;
        }
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
        // A single 1 fed in returns -1 at once and leaves 1 in the line; one line length later it
        // returns 1 and leaves 0.5, and so on, which thickens the combs' separate echoes.
        float run(float x) {
            const float y = line[at];
            line[at] = x + y * 0.5f;
            at = (at + 1) % line.size();
            return y - x;
        }
    };
    std::array<std::array<Comb, 4>, 2> combs;
    std::array<std::array<AllPass, 2>, 2> passes;
    std::array<std::array<float, 4>, 2> feedback{};
    float seconds = 0;
    int rate;

    explicit Reverb(int r) : rate(r) {
        // Line lengths in samples, scaled to the output rate: 1116 becomes 1214 at 48000. The
        // right side's lines are 23 longer before scaling, so a mono send comes back different in
        // each ear. The rate must leave every line at least one sample, as run() wraps by the
        // line's size.
        constexpr std::array<int, 4> kComb = {1116, 1188, 1277, 1356};  // at 44.1 kHz
        constexpr std::array<int, 2> kPass = {556, 441};
        const double scale = rate / 44100.0;
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 4; ++k)
                combs[side][k].line.assign(static_cast<std::size_t>((kComb[k] + 23 * side) * scale),
                                           0.0f);
            for (int k = 0; k < 2; ++k)
                passes[side][k].line.assign(
                    static_cast<std::size_t>((kPass[k] + 23 * side) * scale), 0.0f);
        }
    }
    void tune(float rt60) {
        if (rt60 == seconds) return;
        seconds = rt60;
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 4; ++k) {
                const float delay =
                    static_cast<float>(combs[side][k].line.size()) / static_cast<float>(rate);
                // Picks the gain per trip round the line that adds up to a 60 dB fall in rt60
                // seconds. A delay of 0.0253 s with rt60 = 1 gives about 0.84. Longer lines get
                // less feedback, so the four combs fade together; the floor of 0.1 s keeps the
                // division away from zero.
                feedback[side][k] = std::pow(10.0f, -3.0f * delay / std::max(0.1f, rt60));
            }
    }
    void run(const float* send, float* out, int frames, float wet) {
        for (int i = 0; i < frames; ++i) {
            const float x = send[i] * 0.1f;
            for (int side = 0; side < 2; ++side) {
                float y = 0;
                for (int k = 0; k < 4; ++k) y += combs[side][k].run(x, feedback[side][k], 0.35f);
                for (AllPass& p : passes[side]) y = p.run(y);
                out[2 * i + side] += wet * y;
            }
        }
    }
};

Mixer::Mixer(int output_rate)
    : rate_(output_rate), reverb_(std::make_unique<Reverb>(output_rate)) {}

Mixer::~Mixer() = default;

float Mixer::db_to_gain(float db) {
    // At -80 and below the gain is exactly 0, not the 0.0001 the formula would give. -20 dB gives
    // 0.1, and anything above 20 dB is held at a gain of 10.
    if (db <= -80) return 0;
    return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

float Mixer::attenuation(float d) {
    if (d >= 80) return 0;
    float g = d <= 2 ? 1.0f : 2.0f / d;
    // The extra factor falls from 1 at 60 to 0 at 80, so the curve has no step at either end: at
    // 70 the gain is 2 / 70 * 0.5, about 0.014.
    if (d > 60) g *= (80 - d) / 20;  // fade out instead of cutting off
    return g;
}

float Mixer::limit(float x) {
    const float a = std::fabs(x);
    if (a <= kLimitFrom) return x;
    const float room = kCeiling - kLimitFrom;
    // tanh starts with a slope of 1, so the curve leaves the straight part without a corner. An
    // input of 1.0 comes out at about 0.883, and larger ones approach kCeiling without passing it.
    return std::copysign(kLimitFrom + room * std::tanh((a - kLimitFrom) / room), x);
}

std::shared_ptr<const ClipSound> Mixer::sound(const std::string& name) {
    return std::make_shared<const ClipSound>(clip_library().get(name));
}

float Mixer::clip_seconds(const std::string& name) {
    return clip_library().get(name).seconds();
}

int Mixer::voice_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

Mixer::Stats Mixer::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void Mixer::set_tap(Tap tap) {
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

void Mixer::set_play_listener(PlayListener listener) {
    std::lock_guard lock(mutex_);
    on_play_ = std::move(listener);
}

// Needs mutex_ held, because it reads the listener's pose. A sound straight to the right has pan
// 0.6, which gives about 0.44 left and 1.34 right before distance, so the far ear still hears it.
void Mixer::place(Voice& v) const {
    if (!v.spatial) {
        v.left = v.right = 1;
        return;
    }
    Vec3 to = v.position - listener_;
    float gain = attenuation(length(to));
    float pan = dot(normalized(to), listener_rotation_ * Vec3{1, 0, 0}) * 0.6f;
    float angle = (pan + 1) * 0.785398f;  // equal power, unity in the middle
    v.left = gain * std::cos(angle) * 1.41421f;
    v.right = gain * std::sin(angle) * 1.41421f;
}

void Mixer::play(const AudioSource& source, const AudioClip& c, float volume, bool one_shot) {
    if (!c) return;
    // The voice is built, and a recording's first block decoded, before the lock is taken, so
    // mix() does not wait for that. The early returns also leave the source's current main clip
    // playing when the new one has nothing to play.
    auto v = std::make_unique<Voice>();
    v->sound = sound(c.name);
    if (v->sound->recording) {
        v->stream = std::make_unique<VorbisStream>(v->sound->recording);
        if (!v->stream->ok()) return;
        v->block.resize(2 * 1024);
        // Source frames per output frame: 44100 into 48000 gives 0.91875.
        v->step = static_cast<double>(v->sound->recording->sample_rate) / rate_;
    } else {
        if (!v->sound->pcm || v->sound->pcm->samples.empty()) return;
        v->step = static_cast<double>(v->sound->pcm->sample_rate) / rate_;
    }
    v->volume = volume;
    v->music = source.group == "Music" || v->sound->music;
    v->ducks = v->sound->ducks_music;
    v->one_shot = one_shot;
    v->loop = !one_shot && source.loop;
    v->spatial = source.spatial;
    v->source = &source;
    v->position = source.object().position();
    // Interpolation needs a frame on both sides from the first output sample, so two are fetched
    // now; `index` stays 0, the number of frame `a`.
    if (v->stream) {
        v->a = v->next_frame();
        v->b = v->next_frame();
    }
    std::lock_guard lock(mutex_);
    place(*v);
    if (!one_shot)  // a source plays one main clip; play() restarts it
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [&](const auto& o) {
                                         return o->source == &source && !o->one_shot &&
                                                o->fade_step == 0;
                                     }),
                      voices_.end());
    // New voices go to the back, so the first one-shot found is the one that started earliest.
    // Only when no one-shot is playing does the first main clip make room.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](auto& o) { return o->one_shot; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    voices_.push_back(std::move(v));
    // Under the same lock that added the voice, the count of frames mixed so far is exactly the
    // output frame where its first sample will land.
    if (on_play_) on_play_(stats_.frames, c.name);
}

void Mixer::stop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    // The main clip fades over 20 ms; a voice that is fading already no longer belongs to it.
    for (auto& v : voices_)
        if (v->source == &source && !v->one_shot && v->fade_step == 0) {
            // At 48000 the fade takes 960 frames. With the pointer cleared, update() leaves the
            // voice's volume and position alone and a new play() does not remove it, so the old
            // clip fades under the new one.
            v->fade_step = 1.0f / (0.02f * static_cast<float>(rate_));
            v->source = nullptr;
        }
}

void Mixer::source_gone(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    // One-shots ring out where they were; the main clip (a loop, a long piece) ends with its
    // source, fading over 20 ms.
    for (auto& v : voices_) {
        if (v->source != &source) continue;
        if (!v->one_shot && v->fade_step == 0)
            v->fade_step = 1.0f / (0.02f * static_cast<float>(rate_));
        // update() follows this pointer, so it must be cleared before the source's memory goes
        // away.
        v->source = nullptr;
    }
}

void Mixer::update(const AudioSystem& audio, Vec3 listener, Quat rotation) {
    float master = db_to_gain(audio.mixer("Master"));
    float music = db_to_gain(audio.mixer("Music"));
    float sfx = db_to_gain(audio.mixer("Sfx"));
    std::lock_guard lock(mutex_);
    master_ = master, music_ = music, sfx_ = sfx;
    acoustics_ = audio.acoustics;
    listener_ = listener, listener_rotation_ = rotation;
    for (auto& v : voices_) {
        if (v->source) {
            v->position = v->source->object().position();
            if (!v->one_shot) v->volume = v->source->volume;  // a main clip follows its source
        }
        // Placed again even without a source, since the listener may have moved around a sound
        // that stays put.
        place(*v);
    }
}

void Mixer::mix_voice(Voice& v, float* out, float* send, int frames, float group_gain) {
    // The send uses g without the left and right gains, so distance lowers the direct sound but
    // not what reaches the reverb. This function adds to its buffers; the caller clears them.
    const float g = v.volume * group_gain;
    const float gl = g * v.left, gr = g * v.right;
    if (v.stream) {
        for (int i = 0; i < frames && !v.finished; ++i) {
            const float frac = static_cast<float>(v.pos);
            const float l = v.a[0] + (v.b[0] - v.a[0]) * frac;
            const float r = v.a[1] + (v.b[1] - v.a[1]) * frac;
            const float f = v.fade;
            out[2 * i] += l * gl * f;
            out[2 * i + 1] += r * gr * f;
            if (send) send[i] += 0.5f * (l + r) * g * f;
            v.fade -= v.fade_step;
            if (v.fade <= 0) v.finished = true;
            v.pos += v.step;
            // A step above 1 can cross several frames for one output frame: a 96000 recording at
            // 48000 moves on two each time.
            while (v.pos >= 1) {
                v.pos -= 1;
                v.a = v.b;
                v.b = v.next_frame();
                ++v.index;
            }
            // Whichever comes first ends the voice, the recording's stated length or a decoder
            // with no more frames. A looping voice ends only through its fade.
            if (!v.loop && (v.index >= v.sound->recording->frames || v.stream_ended))
                v.finished = true;
        }
        return;
    }
    const std::vector<float>& s = v.sound->pcm->samples;
    const double n = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
        if (v.pos >= n) {
            if (!v.loop) {
                v.finished = true;
                break;
            }
            // Keeping the overshoot holds the loop's timing: with 1000 samples, position 1000.4
            // continues at 0.4.
            v.pos = std::fmod(v.pos, n);
        }
        size_t k = static_cast<size_t>(v.pos);
        float frac = static_cast<float>(v.pos - static_cast<double>(k));
        // Past the last sample a loop blends towards its first one, so the seam is interpolated
        // like any other step; a clip played once blends towards silence.
        float a = s[k], b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
        float x = (a + (b - a) * frac) * v.fade;
        out[2 * i] += x * gl;
        out[2 * i + 1] += x * gr;
        if (send) send[i] += x * g;
        v.fade -= v.fade_step;
        if (v.fade <= 0) {
            v.finished = true;
            break;
        }
        v.pos += v.step;
    }
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (frames <= 0) return;
    const float seconds = static_cast<float>(frames) / static_cast<float>(rate_);

    // The music dips at once under a ducking sound's first second, and comes back over about
    // 1.5 s (a time constant of 0.5 s).
    bool ducking = false;
    for (const auto& v : voices_) ducking |= v->ducks && v->age < 1.0f;
    const float duck_to = ducking ? kDuckDepth : 1.0f;
    const float duck_from = duck_;
    // The recovery covers a share of the remaining gap that depends on the block's duration, so
    // its speed does not change with block size. A block of 1024 frames at 48000 closes about 4%
    // of it.
    const float rate = ducking ? 1.0f : 1.0f - std::exp(-seconds / 0.5f);
    duck_ += (duck_to - duck_) * rate;

    const bool wet = acoustics_.reverb_send > 0;
    send_.assign(static_cast<std::size_t>(frames), 0.0f);
    // The music has a bus of its own so that ducking can scale it alone. Both buffers are cleared
    // for each block because mix_voice() only adds.
    music_bus_.assign(2 * static_cast<std::size_t>(frames), 0.0f);
    float* music = music_bus_.data();
    for (auto& v : voices_) {
        if (v->music) {
            mix_voice(*v, music, nullptr, frames, master_ * music_ * kMusicTrim);
        } else {
            mix_voice(*v, out, wet && v->spatial ? send_.data() : nullptr, frames,
                      master_ * sfx_ * kSfxTrim);
        }
        v->age += seconds;
    }
    for (int i = 0; i < frames; ++i) {
        // Slides from the last block's gain to the new one across the block, so that a dip from 1
        // to 0.35 is a ramp (0.675 halfway) and not a click.
        const float d = duck_from + (duck_ - duck_from) * static_cast<float>(i) / frames;
        out[2 * i] += music[2 * static_cast<std::size_t>(i)] * d;
        out[2 * i + 1] += music[2 * static_cast<std::size_t>(i) + 1] * d;
    }
    if (wet) {
        reverb_->tune(acoustics_.reverb_seconds);
        reverb_->run(send_.data(), out, frames, std::min(1.0f, acoustics_.reverb_send));
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->finished; }),
        voices_.end());
    // Limiting comes last because it is the sum of effects, music and reverb that can pile up. The
    // peak is measured after it, the count of limited samples before.
    for (int i = 0; i < 2 * frames; ++i) {
        const float a = std::fabs(out[i]);
        if (a > kLimitFrom) ++stats_.limited_samples;
        out[i] = limit(out[i]);
        stats_.peak = std::max(stats_.peak, std::fabs(out[i]));
    }
    stats_.frames += frames;
    if (tap_) tap_(out, frames);
}

void Mixer::render(double seconds) {
    // Without the carry, rounding would make the sound drift from the clock: 0.01 s at 22050 is
    // 220.5 frames, so two calls give 220 and then 221.
    render_carry_ += seconds * rate_;
    const long frames = static_cast<long>(std::floor(render_carry_));
    render_carry_ -= static_cast<double>(frames);
    constexpr long kBlock = 1024;
    // Ducking and voice ages move once per mix() call, so a long stretch is cut into blocks to
    // keep them fine: 2500 frames become 1024, 1024 and 452.
    for (long done = 0; done < frames; done += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, frames - done));
        render_buffer_.resize(2 * static_cast<std::size_t>(n));
        mix(render_buffer_.data(), n);
    }
}

}  // namespace zd
