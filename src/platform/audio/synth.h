#pragma once

// The synthesiser: clips made from their names by recipes. The engine knows no sound names of its
// own: the game adds its families of sound (add_family) before the first clip is asked for.
//
// A clip name is `family` or `family_kind` or `family_kind_variant`, e.g. "bell", "bell_small",
// "bell_small_2", "drum_3". The family (text before the first '_') picks the recipe; a kind the
// family knows (the second word, see clip_kinds) picks a preset within it ("small"); the whole
// name, hashed, seeds the variations (pitch, length, noise colour, envelope), so "drum_1",
// "drum_2" ... sound clearly different.
// Names are read case-insensitively. A name no family knows gives a short soft click (the mixer
// reports it as an error; see clip_library.h).
//
// Deterministic: the same name always gives the same samples (no clock, no global random state).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// A mono clip, samples in -1..1.
struct PcmClip {
    int sample_rate = 22050;
    std::vector<float> samples;
    // True for clips made to repeat (a rotor, a bed of wind): the last sample runs
    // on into the first without a seam, and both ends sit on a quiet zero crossing instead of
    // a fade.
    bool loopable = false;
    bool ducks_music = false;  // see synth::Family::ducks_music
    float seconds() const;
};

PcmClip synthesize_clip(std::string_view name);

// The families of sound added so far, e.g. "bell", "drum".
std::vector<std::string> clip_families();

// The kinds (second word of a name) a family has presets for, e.g. clip_kinds("shot") gives
// clip_kinds("bell") might give "small", "large"; empty for a family without presets or an
// unknown family.
std::vector<std::string> clip_kinds(std::string_view family);

// True when a registered family makes this name (its family word is known).
bool synth_knows(std::string_view name);

// Building blocks for the recipes (the game's are in src/audio/sound_recipes.cpp).
namespace synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

std::uint64_t fnv1a(std::string_view text);

// splitmix64: the same seed gives the same sequence on every platform.
struct Rng {
    std::uint64_t state = 0;
    std::uint64_t next();
    float uniform();                  // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    float bipolar();                  // [-1, 1)
    float spread(float amount);       // a factor around 1, exp of [-amount, amount)
    int below(int n);                 // [0, n), 0 when n <= 0
};

// RBJ biquad, transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad lowpass(float hz, float q = 0.707f);
    static Biquad highpass(float hz, float q = 0.707f);
    static Biquad bandpass(float hz, float q);  // 0 dB at the centre
    void set_bandpass(float hz, float q);       // retune, keeping the state
    void set_lowpass(float hz, float q = 0.707f);
    float run(float x);
};

// The buffer a recipe draws into. A wrapping canvas writes past its end back onto its start,
// which makes loops seamless.
struct Canvas {
    std::vector<float> s;
    bool wrap = false;
    explicit Canvas(float seconds, bool wrapping = false);
    int size() const { return static_cast<int>(s.size()); }
    void add(int i, float v);
};

int to_samples(float seconds);
float env(float t, float attack, float decay);  // linear rise, then exponential fall
float hump(float t, float len);                 // sin^2 bump over [0, len], 0 outside

enum class Wave { Sine, Triangle, Saw, Square };
float wave(Wave w, float phase);  // phase in cycles, [0, 1)

// White noise through `filter`, shaped by env(attack, decay), over [at, at + len).
void add_noise(Canvas& c, float at, float len, Rng& rng, Biquad filter, float attack, float decay,
               float gain);
// A tone gliding exponentially from hz_from to hz_to with time constant `glide`.
void add_tone(Canvas& c, float at, float len, float hz_from, float hz_to, float glide, float attack,
              float decay, float gain, Wave w = Wave::Sine);
// A short mechanical tick ringing at `hz`.
void add_click(Canvas& c, float at, float hz, float decay, float gain, Rng& rng);
// Band-passed noise whose centre moves from hz_from to hz_to under a hump envelope (whoosh,
// slide, rustle).
void add_sweep(Canvas& c, float at, float len, float hz_from, float hz_to, float q, float gain,
               Rng& rng);
// A struck metal bar / bell: a few inharmonic partials.
void add_bell(Canvas& c, float at, float hz, float decay, float gain);

// Voices (cries, growls, speech-like chatter): a pulse source through three formant filters.
enum class Vowel { A, E, I, O, U, Uh };
struct Syllable {
    float len = 0.2f;
    float f0_from = 120, f0_to = 120;
    Vowel vowel = Vowel::A;
    float gain = 1;    // 0 makes a pause
    float breath = 0;  // share of noise in the source, 0..1
};
struct VoiceStyle {
    float formant_scale = 1;  // below 1: a bigger throat
    float growl_hz = 0;       // roughness: amplitude flutter rate
    float growl_depth = 0;    // 0..1
    float jitter = 0.02f;     // random pitch wander, share of f0
    float vibrato_hz = 0, vibrato_depth = 0;
    float brightness = 0.5f;  // 0 dull .. 1 buzzy
    float edge = 0.02f;       // attack and release of each syllable, seconds
    float drive = 1;          // above 1: saturated
};
void add_voice(Canvas& c, float at, const std::vector<Syllable>& line, const VoiceStyle& style,
               float gain, Rng& rng);
float voice_length(const std::vector<Syllable>& line);

// In-place effects.
void radio_filter(std::vector<float>& s, Rng& rng);
void echo(Canvas& c, float delay, float feedback, int taps, float lowpass_hz);
void saturate(std::vector<float>& s, float drive);

// A family's recipe draws a clip from the kind word and the name's random numbers.
struct Take {
    std::string_view kind;
    Rng rng;
    // The variant's main character in [0, 1), which recipes map to pitch and size. For names
    // numbered at the end ("drum_1", "drum_2", ...) it steps by the golden ratio, so that every
    // clip of a numbered array lands clearly apart from its neighbours; otherwise it is hashed.
    float character = 0.5f;
    float vary(float amount) const;  // a factor exp(amount * (2 * character - 1))
};
using Recipe = Canvas (*)(Take&);
struct Family {
    const char* name;
    Recipe make;
    float peak;  // loudness the clip is normalised to
    bool loop;   // made to repeat (see PcmClip::loopable)
    std::vector<const char*> kinds;
    bool ducks_music = false;  // the music dips under it (a blast)
};
// Adds a family, replacing one of the same name. Call before clips are made (not thread-safe
// against synthesize_clip).
void add_family(Family family);
// The families added so far, in the order they were added.
const std::vector<Family>& families();

}  // namespace synth
}  // namespace zd
