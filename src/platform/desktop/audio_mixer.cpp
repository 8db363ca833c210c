/*
 * Mixes all playing sounds into one interleaved stereo stream. play() turns a source and a clip
 * name into a voice, update() refreshes group gains, listener and voice positions from the scene,
 * and mix() resamples and sums the voices, dropping those that have finished. mutex_ guards the
 * voices, the clip cache and the gains, since mix() runs on the audio thread while the other calls
 * change them. Clips are synthesised on first use and then shared from the cache.
 */
#include "platform/desktop/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace zd {

// -80 dB and below is true silence, and boosts stop at +20 dB, a gain of 10. In between, -20 dB
// gives 0.1.
float Mixer::db_to_gain(float db) {
    if (db <= -80) return 0;
    return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

// Full volume up to a distance of 2, then falling as 2/d: 0.5 at 4. Past 60 a linear fade joins
// in, so 70 gives 2/70 * 0.5, about 0.014, and 80 reaches zero without a step.
float Mixer::attenuation(float d) {
    if (d >= 80) return 0;
    float g = d <= 2 ? 1.0f : 2.0f / d;
    if (d > 60) g *= (80 - d) / 20;  // fade out instead of cutting off
    return g;
}

std::shared_ptr<const PcmClip> Mixer::clip(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
    }
    // Synthesise outside the lock so the audio thread never waits for it.
    auto pcm = std::make_shared<const PcmClip>(synthesize_clip(name));
    std::lock_guard lock(mutex_);
    // If another thread cached the same name meanwhile, emplace keeps that entry and this copy is
    // dropped, so all callers share one clip.
    return cache_.emplace(name, std::move(pcm)).first->second;
}

float Mixer::clip_seconds(const std::string& name) {
    return clip(name)->seconds();
}

int Mixer::voice_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

// Reads the listener fields, so callers hold mutex_.
void Mixer::place(Voice& v) const {
    if (!v.spatial) {
        v.left = v.right = 1;
        return;
    }
    Vec3 to = v.position - listener_;
    float gain = attenuation(length(to));
    // The 0.6 keeps a sound from leaving either ear entirely. Directly to the right, before
    // distance, left is about 0.44 and right about 1.35; straight ahead both are 1.
    float pan = dot(normalized(to), listener_rotation_ * Vec3{1, 0, 0}) * 0.6f;
    float angle = (pan + 1) * 0.785398f;  // equal power, unity in the middle
    v.left = gain * std::cos(angle) * 1.41421f;
    v.right = gain * std::sin(angle) * 1.41421f;
}

void Mixer::play(const AudioSource& source, const AudioClip& c, float volume, bool one_shot) {
    if (!c) return;
    // Fetched before the lock below, because clip() locks mutex_ itself and may take long to
    // synthesise.
    std::shared_ptr<const PcmClip> pcm = clip(c.name);
    if (pcm->samples.empty()) return;
    Voice v;
    v.pcm = pcm;
    // Clip samples to advance per output frame: a 22050 Hz clip at a 44100 Hz output moves by 0.5.
    v.step = static_cast<double>(pcm->sample_rate) / rate_;
    v.volume = volume;
    v.music = source.group == "Music";
    v.one_shot = one_shot;
    v.loop = !one_shot && source.loop;
    v.spatial = source.spatial;
    v.source = &source;
    v.position = source.object().position();
    std::lock_guard lock(mutex_);
    // Places the voice from the last known listener, so it sounds right even if mix() runs before
    // the next update().
    place(v);
    if (!one_shot)  // a source plays one main clip; play() restarts it
        voices_.erase(
            std::remove_if(voices_.begin(), voices_.end(),
                           [&](const Voice& o) { return o.source == &source && !o.one_shot; }),
            voices_.end());
    // Voices are appended at the back, so the first one-shot found is the oldest. Only when there
    // is none does the front voice give way, even if it loops.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](auto& o) { return o.one_shot; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    voices_.push_back(std::move(v));
}

// Ends the source's main clip only; one-shots it started play on.
void Mixer::stop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source && !v.one_shot; }),
        voices_.end());
}

void Mixer::source_gone(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    // One-shots ring out where they were; a loop ends with its source.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == &source && v.loop; }),
                  voices_.end());
    // update() follows this pointer, so it must be cleared before the source is destroyed. The
    // voice keeps its last position.
    for (Voice& v : voices_)
        if (v.source == &source) v.source = nullptr;
}

void Mixer::update(const AudioSystem& audio, Vec3 listener, Quat rotation) {
    float master = db_to_gain(audio.mixer("Master"));
    float music = db_to_gain(audio.mixer("Music"));
    float sfx = db_to_gain(audio.mixer("Sfx"));
    std::lock_guard lock(mutex_);
    master_ = master, music_ = music, sfx_ = sfx;
    listener_ = listener, listener_rotation_ = rotation;
    for (Voice& v : voices_) {
        // Voices whose source is gone are still placed again, as the listener may have moved.
        if (v.source) v.position = v.source->object().position();
        place(v);
    }
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.pcm->samples;
        const double n = static_cast<double>(s.size());
        const float g = v.volume * master_ * (v.music ? music_ : sfx_);
        const float gl = g * v.left, gr = g * v.right;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                if (!v.loop) break;
                // Keeps the fraction when wrapping, so the loop stays in step: with 1000 samples,
                // 1000.4 becomes 0.4.
                v.pos = std::fmod(v.pos, n);
            }
            size_t k = static_cast<size_t>(v.pos);
            float frac = static_cast<float>(v.pos - static_cast<double>(k));
            // The sample after the last is the first one for a loop, which hides the seam, and
            // silence otherwise.
            float a = s[k], b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
            float x = a + (b - a) * frac;
            out[2 * i] += x * gl;
            out[2 * i + 1] += x * gr;
            v.pos += v.step;
        }
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return !v.loop && v.pos >= v.pcm->samples.size(); }),
        voices_.end());
    // A soft knee above 0.7 instead of hard clipping when many sounds pile up.
    for (int i = 0; i < 2 * frames; ++i) {
        float x = out[i], a = std::fabs(x);
        // Continues smoothly from 0.7 and never exceeds 1: a sum of 1.0 comes out near 0.93.
        if (a > 0.7f) out[i] = std::copysign(0.7f + 0.3f * std::tanh((a - 0.7f) / 0.3f), x);
    }
}

}  // namespace zd
