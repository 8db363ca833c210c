// Clip synthesis: the building blocks, the name parsing and the finishing every clip gets
// (no DC, fades, loudness), and the list of families the game has added.

#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace zd {

float PcmClip::seconds() const {
    // A clip with no rate set counts as empty instead of dividing by zero. Samples are mono, so
    // their number is the number of frames.
    if (sample_rate <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(sample_rate);
}

namespace synth {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (char ch : text) {
        // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits
        // of the hash. These hashes seed the generators, so any change here changes how clips
        // sound.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Rng::next() {
    // The state only steps by a constant and the lines below scramble a copy of it, so any seed
    // works, 0 included, and equal seeds give equal sequences.
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to just
    // under 1 and cannot round up to 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}
float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}
float Rng::bipolar() {
    return 2.0f * uniform() - 1.0f;
}
float Rng::spread(float amount) {
    // A factor to multiply by, even in ratio both ways: an amount of 0.1 gives about 0.905 to
    // 1.105.
    return std::exp(amount * bipolar());
}
int Rng::below(int n) {
    // Returns without drawing, so the sequence does not move on.
    if (n <= 0) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

float Take::vary(float amount) const {
    // Same range as Rng::spread(), but taken from the take's fixed character, so repeated calls
    // agree and no random number is used up. A character of 0.5 gives exactly 1.
    return std::exp(amount * (2.0f * character - 1.0f));
}

namespace {

float clamp_hz(float hz) {
    // The upper bound stays below half the sample rate, beyond which a tone would fold back and
    // the filter formulas would no longer hold.
    return std::clamp(hz, 10.0f, 0.45f * kRate);
}

struct Coeffs {
    float cosw, alpha;
};
Coeffs coeffs(float hz, float q) {
    const float w = kTwoPi * clamp_hz(hz) / kRate;
    // A higher q gives a smaller alpha and so a narrower filter; the floor keeps a q of 0 from
    // dividing by zero.
    return {std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}

// Adds `tmp` at `start`, scaled so that its peak is `gain` (a silent piece adds nothing).
void mix_in(Canvas& c, int start, std::vector<float>& tmp, float gain) {
    float peak = 0;
    for (float v : tmp) peak = std::max(peak, std::fabs(v));
    if (peak <= 1e-9f) return;
    // The peak of filtered noise depends on the seed and the filter, so it is measured first: a
    // piece peaking at 0.2 with gain 0.5 is multiplied by 2.5.
    const float k = gain / peak;
    for (std::size_t j = 0; j < tmp.size(); ++j) c.add(start + static_cast<int>(j), tmp[j] * k);
}

// A short fall at the end of a piece cut at `n` samples, so nothing stops on a step.
float tail_fade(int j, int n) {
    // The fade lasts 5 ms, or a quarter of a shorter piece, and at least one sample, so the
    // division below is defined. The last sample is scaled by 1 / fade.
    const int fade = std::max(1, std::min(n / 4, to_samples(0.005f)));
    const int left = n - j;
    return left >= fade ? 1.0f : static_cast<float>(left) / static_cast<float>(fade);
}

// Three resonances in hertz per vowel. Rows are picked by the value of Syllable::vowel, so their
// order must stay that of its enum.
constexpr std::array<std::array<float, 3>, 6> kFormants = {{
    {730, 1090, 2440},  // A
    {530, 1840, 2480},  // E
    {270, 2290, 3010},  // I
    {570, 840, 2410},   // O
    {300, 870, 2240},   // U
    {640, 1190, 2390},  // Uh
}};
constexpr std::array<float, 3> kFormantQ = {5.0f, 8.0f, 10.0f};
constexpr std::array<float, 3> kFormantGain = {1.0f, 0.6f, 0.3f};

}  // namespace

Biquad Biquad::lowpass(float hz, float q) {
    Biquad b;
    b.set_lowpass(hz, q);
    return b;
}

Biquad Biquad::highpass(float hz, float q) {
    const Coeffs k = coeffs(hz, q);
    // All coefficients are divided by a0 here, so run() needs no division. The three b values add
    // up to 0, which blocks a constant offset.
    const float a0 = 1 + k.alpha;
    Biquad b;
    b.b0 = (1 + k.cosw) / 2 / a0;
    b.b1 = -(1 + k.cosw) / a0;
    b.b2 = b.b0;
    b.a1 = -2 * k.cosw / a0;
    b.a2 = (1 - k.alpha) / a0;
    return b;
}

Biquad Biquad::bandpass(float hz, float q) {
    Biquad b;
    b.set_bandpass(hz, q);
    return b;
}

void Biquad::set_bandpass(float hz, float q) {
    // Setters replace the coefficients but not z1 and z2, so a filter can be retuned while it
    // runs, as add_sweep() and add_voice() do. The gain at hz is 1 whatever q is, so a narrower
    // band does not get louder at its centre.
    const Coeffs k = coeffs(hz, q);
    const float a0 = 1 + k.alpha;
    b0 = k.alpha / a0;
    b1 = 0;
    b2 = -k.alpha / a0;
    a1 = -2 * k.cosw / a0;
    a2 = (1 - k.alpha) / a0;
}

void Biquad::set_lowpass(float hz, float q) {
    const Coeffs k = coeffs(hz, q);
    const float a0 = 1 + k.alpha;
    b0 = (1 - k.cosw) / 2 / a0;
    b1 = (1 - k.cosw) / a0;
    b2 = b0;
    a1 = -2 * k.cosw / a0;
    a2 = (1 - k.alpha) / a0;
}

float Biquad::run(float x) {
    const float y = b0 * x + z1;
    // z1 takes the old z2, so these two lines must stay in this order.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

Canvas::Canvas(float seconds, bool wrapping)
    : s(static_cast<std::size_t>(std::max(1, to_samples(seconds))), 0.0f), wrap(wrapping) {}

void Canvas::add(int i, float v) {
    const int n = size();
    if (wrap) {
        // What runs off one end of a loop comes in at the other: with 100 samples, 105 lands on 5
        // and -3 on 97. Without wrapping it is dropped.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s[static_cast<std::size_t>(i)] += v;
}

int to_samples(float seconds) {
    return static_cast<int>(std::lround(std::max(0.0f, seconds) * kRate));
}

float env(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (decay <= 0) return 0;
    // Counted from the end of the attack, the level falls to about 37% after `decay` seconds. An
    // attack of 0 starts at full level.
    return std::exp(-(t - std::max(attack, 0.0f)) / decay);
}

float hump(float t, float len) {
    if (t < 0 || t > len || len <= 0) return 0;
    // The squared sine is flat at both ends, so a piece swells and dies without a corner: 0.5 at a
    // quarter of len, 1 in the middle.
    const float v = std::sin(kPi * t / len);
    return v * v;
}

float wave(Wave w, float phase) {
    // The phase is in turns from 0 to 1, not radians, and callers wrap it. Only the sine starts at
    // 0; the others start at 1 or -1 and need an attack to hide the step.
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
    }
    return 0;
}

void add_noise(Canvas& c, float at, float len, Rng& rng, Biquad filter, float attack, float decay,
               float gain) {
    // The filter is passed by value, so each call runs its own copy. One random number is drawn
    // per sample, so changing a length also changes what later pieces draw from the same
    // generator.
    const int n = to_samples(len);
    std::vector<float> tmp(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const float t = static_cast<float>(j) / kRate;
        tmp[static_cast<std::size_t>(j)] =
            filter.run(rng.bipolar()) * env(t, attack, decay) * tail_fade(j, n);
    }
    mix_in(c, to_samples(at), tmp, gain);
}

void add_tone(Canvas& c, float at, float len, float hz_from, float hz_to, float glide, float attack,
              float decay, float gain, Wave w) {
    const int n = to_samples(len);
    const int start = to_samples(at);
    float phase = 0;
    for (int j = 0; j < n; ++j) {
        const float t = static_cast<float>(j) / kRate;
        // The pitch closes in on hz_to, with 37% of the gap left after `glide` seconds: 400 to 100
        // passes 210 there. Unlike noise, a tone is scaled by gain directly, not by its measured
        // peak.
        const float hz = glide > 0 ? hz_to + (hz_from - hz_to) * std::exp(-t / glide) : hz_from;
        c.add(start + j, gain * wave(w, phase) * env(t, attack, decay) * tail_fade(j, n));
        // Adding up the phase step by step keeps the wave unbroken while the pitch moves.
        phase += clamp_hz(hz) / kRate;
        phase -= std::floor(phase);
    }
}

void add_click(Canvas& c, float at, float hz, float decay, float gain, Rng& rng) {
    // Seven decays bring the tone down to about a thousandth, so the cut at the end is not heard.
    // The noise is only the strike, at most 20 ms of it.
    const float len = std::max(0.01f, decay * 7);
    add_noise(c, at, std::min(len, 0.02f), rng, Biquad::bandpass(hz * 1.3f, 1.2f), 0.0003f,
              decay * 0.4f, gain * 0.7f);
    add_tone(c, at, len, hz, hz, 0, 0.0003f, decay, gain);
}

void add_sweep(Canvas& c, float at, float len, float hz_from, float hz_to, float q, float gain,
               Rng& rng) {
    const int n = to_samples(len);
    std::vector<float> tmp(static_cast<std::size_t>(n));
    Biquad bp = Biquad::bandpass(hz_from, q);
    for (int j = 0; j < n; ++j) {
        // Retuning costs a pow, a sine and a cosine, so it is done every 32 samples. The centre
        // moves by equal ratios, 200 to 800 passing 400 halfway, so both frequencies must be above
        // zero.
        if (j % 32 == 0) {
            const float u = static_cast<float>(j) / static_cast<float>(std::max(1, n));
            bp.set_bandpass(hz_from * std::pow(hz_to / hz_from, u), q);
        }
        const float t = static_cast<float>(j) / kRate;
        tmp[static_cast<std::size_t>(j)] = bp.run(rng.bipolar()) * hump(t, len);
    }
    mix_in(c, to_samples(at), tmp, gain);
}

void add_bell(Canvas& c, float at, float hz, float decay, float gain) {
    const float len = decay * 6;
    add_tone(c, at, len, hz, hz, 0, 0.001f, decay, gain);
    // The upper partials are not whole multiples of hz, which makes the sound metallic, and they
    // fade two and four times as fast as the lowest, so the ring grows purer.
    add_tone(c, at, len * 0.6f, hz * 2.76f, hz * 2.76f, 0, 0.001f, decay * 0.5f, gain * 0.45f);
    add_tone(c, at, len * 0.4f, hz * 5.4f, hz * 5.4f, 0, 0.0005f, decay * 0.25f, gain * 0.2f);
}

float voice_length(const std::vector<Syllable>& line) {
    float total = 0;
    for (const Syllable& s : line) total += s.len;
    return total;
}

void add_voice(Canvas& c, float at, const std::vector<Syllable>& line, const VoiceStyle& style,
               float gain, Rng& rng) {
    if (line.empty()) return;
    // Syllables are rounded to samples one by one, so their sum can differ from the rounded total.
    // The inner loop therefore also checks `out`, and samples not reached stay silent.
    const std::size_t total = static_cast<std::size_t>(to_samples(voice_length(line)) + 1);
    std::vector<float> tmp(total, 0.0f), shape(total, 0.0f);
    std::array<Biquad, 3> formant;
    std::array<float, 3> centre{};
    const auto& first = kFormants[static_cast<std::size_t>(line.front().vowel)];
    for (std::size_t k = 0; k < 3; ++k) centre[k] = first[k] * style.formant_scale;
    Biquad wander = Biquad::lowpass(6.0f);
    Biquad tone = Biquad::lowpass(600.0f + 5000.0f * style.brightness);
    const float growl_offset = rng.uniform();
    float phase = 0, level = 0;
    // The level glides between syllables (so one cry stays one sound) and into pauses.
    const float glide = 1.0f / std::max(1.0f, style.edge * kRate / 3);
    std::size_t out = 0;
    for (const Syllable& syl : line) {
        const int n = to_samples(syl.len);
        const auto& target = kFormants[static_cast<std::size_t>(syl.vowel)];
        for (int j = 0; j < n && out < tmp.size(); ++j, ++out) {
            // True for the first sample, so the filters are tuned before they first run. Each time
            // the formants go 12% of the way to the syllable's vowel, which slides one vowel into
            // the next.
            if (out % 32 == 0) {
                for (std::size_t k = 0; k < 3; ++k) {
                    centre[k] += (target[k] * style.formant_scale - centre[k]) * 0.12f;
                    formant[k].set_bandpass(centre[k], kFormantQ[k]);
                }
            }
            const float t = static_cast<float>(out) / kRate;
            const float u = static_cast<float>(j) / static_cast<float>(n);
            // Moves by equal ratios, 200 to 400 passing about 283 halfway, so f0_from must not be
            // zero.
            const float f0 = syl.f0_from * std::pow(syl.f0_to / syl.f0_from, u);
            const float jit = style.jitter * 58.0f * wander.run(rng.bipolar());
            const float vib = style.vibrato_depth * std::sin(kTwoPi * style.vibrato_hz * t);
            phase += clamp_hz(f0 * (1 + jit + vib)) / kRate;
            // The phase, the formants and the level carry on across syllables; resetting them
            // would break the line into separate sounds.
            phase -= std::floor(phase);
            const float src =
                tone.run(wave(Wave::Saw, phase)) * (1 - syl.breath) + rng.bipolar() * syl.breath;
            float y = 0;
            for (std::size_t k = 0; k < 3; ++k) y += kFormantGain[k] * formant[k].run(src);
            const float growl =
                1 - style.growl_depth *
                        (0.5f + 0.5f * std::sin(kTwoPi * (style.growl_hz * t + growl_offset)));
            // style.edge spans three time constants, so the level covers about 95% of a change
            // within that time.
            level += (syl.gain - level) * glide;
            tmp[out] = y;
            shape[out] = growl * level;
        }
    }
    // Saturation first, then the level and growl, so that a driven throat keeps its contour.
    if (style.drive > 1) {
        // Dividing by the peak makes a given drive bend the wave equally whatever the formants
        // left of its level.
        float peak = 0;
        for (float v : tmp) peak = std::max(peak, std::fabs(v));
        if (peak > 0)
            for (float& v : tmp) v = std::tanh(style.drive * v / peak);
    }
    // The closing fade takes at most a third of the line, so a short cry keeps its body.
    const std::size_t fade = std::min(total / 3, static_cast<std::size_t>(to_samples(style.edge)));
    for (std::size_t j = 0; j < fade; ++j)
        shape[total - 1 - j] *= static_cast<float>(j) / static_cast<float>(fade);
    for (std::size_t j = 0; j < total; ++j) tmp[j] *= shape[j];
    mix_in(c, to_samples(at), tmp, gain);
}

void saturate(std::vector<float>& s, float drive) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0 || drive <= 0) return;
    const float norm = std::tanh(drive);
    // The loudest sample ends at 1 or -1 and quieter ones are lifted towards it: with drive 2, a
    // sample at half the peak comes out at about 0.79.
    for (float& v : s) v = std::tanh(drive * v / peak) / norm;
}

void radio_filter(std::vector<float>& s, Rng& rng) {
    std::array<Biquad, 4> band = {Biquad::highpass(350), Biquad::highpass(350),
                                  Biquad::lowpass(2800), Biquad::lowpass(2800)};
    for (float& v : s)
        for (Biquad& b : band) v = b.run(v);
    // The hiss is added after this, so the distortion does not touch it and its level stays fixed
    // against a peak of 1.
    saturate(s, 2.5f);
    Biquad hiss_tone = Biquad::bandpass(3000, 0.5f);
    for (float& v : s) v += 0.05f * hiss_tone.run(rng.bipolar());
}

void echo(Canvas& c, float delay, float feedback, int taps, float lowpass_hz) {
    // Echoes are made from a copy, since c.add() changes the canvas while they are being laid
    // down.
    const std::vector<float> dry = c.s;
    std::vector<float> tap = dry;
    const int d = to_samples(delay);
    float g = 1;
    for (int k = 1; k <= taps; ++k) {
        Biquad lp = Biquad::lowpass(lowpass_hz);
        // `tap` is filtered again on every round, so later echoes are duller as well as quieter:
        // with feedback 0.5 they come at 0.5, 0.25, 0.125.
        for (float& v : tap) v = lp.run(v);
        g *= feedback;
        for (std::size_t j = 0; j < tap.size(); ++j) c.add(static_cast<int>(j) + k * d, g * tap[j]);
    }
}

namespace {
std::vector<Family>& registered() {
    // Built on first use, so families can be added during static initialisation without depending
    // on the order of source files.
    static std::vector<Family> list;
    return list;
}
}  // namespace

// A family with a known name replaces the old one in place. Names must be lower case and contain
// no underscore, because parse() lowers a clip's name and cuts it there before the lookup. Adding
// can move the list, so do not keep pointers into it.
void add_family(Family family) {
    std::vector<Family>& list = registered();
    for (Family& f : list)
        if (std::string_view(f.name) == family.name) {
            f = std::move(family);
            return;
        }
    list.push_back(std::move(family));
}

const std::vector<Family>& families() {
    return registered();
}

}  // namespace synth

namespace {

using synth::Canvas;
using synth::kRate;

struct Parsed {
    std::string lower;
    std::string_view family, kind;
};

Parsed parse(std::string_view name) {
    Parsed p;
    p.lower.reserve(name.size());
    for (char ch : name)
        p.lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    const std::string_view all = p.lower;
    // "Hit_Wood_3" gives the family "hit" and the kind "wood"; later parts matter only to the seed
    // and the character. Without an underscore the kind is empty.
    const std::size_t cut = all.find('_');
    p.family = all.substr(0, cut);
    if (cut != std::string_view::npos) {
        const std::string_view rest = all.substr(cut + 1);
        p.kind = rest.substr(0, rest.find('_'));
    }
    return p;
}

// See synth::Take::character.
float character_of(std::string_view name) {
    const std::size_t cut = name.rfind('_');
    const std::string_view number = cut == std::string_view::npos ? "" : name.substr(cut + 1);
    const bool numbered =
        !number.empty() && number.size() <= 9 &&
        std::all_of(number.begin(), number.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // The changed seed keeps the character from being the same number as the first draw of the
    // take's own generator, which is seeded with the plain hash.
    if (!numbered) return synth::Rng{synth::fnv1a(name) ^ 0x5DEECE66Dull}.uniform();
    const double offset = synth::Rng{synth::fnv1a(name.substr(0, cut))}.uniform();
    // Numbered names share the offset of their common stem, and steps of the golden ratio keep
    // neighbours far apart: from an offset of 0, takes 1, 2 and 3 get about 0.618, 0.236 and
    // 0.854.
    const double step = std::stod(std::string(number)) * 0.6180339887498949;
    return static_cast<float>(std::fmod(offset + step, 1.0));
}

const synth::Family* find_family(std::string_view name) {
    for (const synth::Family& f : synth::families())
        if (name == f.name) return &f;
    return nullptr;
}

// The sound of a name no family knows: a soft short tick.
Canvas unknown_click() {
    Canvas c(0.05f);
    synth::add_tone(c, 0.002f, 0.045f, 1100, 1100, 0, 0.001f, 0.006f, 1.0f);
    return c;
}

void remove_dc(std::vector<float>& s) {
    // One-pole high-pass at about 15 Hz.
    const float a = 1.0f / (1.0f + synth::kTwoPi * 15.0f / kRate);
    float prev_x = 0, prev_y = 0;
    for (float& v : s) {
        // Only changes in the input get through; for a constant input the output shrinks by the
        // factor a at every sample.
        const float y = a * (prev_y + v - prev_x);
        prev_x = v;
        prev_y = y;
        v = y;
    }
}

void fade_ends(std::vector<float>& s) {
    const int n = static_cast<int>(s.size());
    // Clips under four samples get no fade-in and those under three no fade-out; the loops are
    // then skipped, along with their division by zero.
    const int in = std::min(n / 4, synth::to_samples(0.003f));
    const int out = std::min(n / 3, synth::to_samples(0.015f));
    for (int j = 0; j < in; ++j)
        s[static_cast<std::size_t>(j)] *= 0.5f - 0.5f * std::cos(synth::kPi * j / in);
    for (int j = 0; j < out; ++j)
        s[static_cast<std::size_t>(n - 1 - j)] *= 0.5f - 0.5f * std::cos(synth::kPi * j / out);
}

// A loop keeps its seam; it is turned so that it starts at a zero crossing in its quietest
// stretch, so that playing it once starts and stops there without a click.
void settle_loop(std::vector<float>& s) {
    const int n = static_cast<int>(s.size());
    if (n < 4) return;
    // The average is subtracted instead of using remove_dc(), because a filter starting from rest
    // would treat the two ends differently and open the seam.
    double mean = 0;
    for (float v : s) mean += v;
    mean /= n;
    for (float& v : s) v -= static_cast<float>(mean);
    const int w = std::min(n, synth::to_samples(0.01f));
    double sum = 0;
    for (int j = 0; j < w; ++j) sum += std::fabs(s[static_cast<std::size_t>(j)]);
    double best = sum;
    int quiet = 0;
    // Slides a 10 ms window by adding the sample that enters and taking off the one that leaves,
    // so the search stays linear. It wraps past the end: with n = 1000 and w = 10, j = 995 covers
    // 995 to 999 and 0 to 4.
    for (int j = 1; j < n; ++j) {
        sum += std::fabs(s[static_cast<std::size_t>((j + w - 1) % n)]) -
               std::fabs(s[static_cast<std::size_t>(j - 1)]);
        if (sum < best) best = sum, quiet = j;
    }
    int start = quiet;
    float calm = 1e9f;
    for (int j = quiet; j < quiet + w; ++j) {
        // After the turn, sample j comes first and the one before it last, so both must be near
        // zero.
        const float pair = std::fabs(s[static_cast<std::size_t>(j % n)]) +
                           std::fabs(s[static_cast<std::size_t>((j + n - 1) % n)]);
        if (pair < calm) calm = pair, start = j % n;
    }
    std::rotate(s.begin(), s.begin() + start, s.end());
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float& v : s) {
        // One value that is not finite would spoil the peak and with it the whole clip, so it is
        // silenced first. A clip that is practically silent becomes all zeros instead of being
        // amplified.
        if (!std::isfinite(v)) v = 0;
        top = std::max(top, std::fabs(v));
    }
    const float k = top > 1e-9f ? peak / top : 0.0f;
    for (float& v : s) v = std::clamp(v * k, -1.0f, 1.0f);
}

}  // namespace

PcmClip synthesize_clip(std::string_view name) {
    const Parsed p = parse(name);
    const synth::Family* family = find_family(p.family);
    // The seed and character come from the lower-cased name alone, so a clip does not change with
    // the order of requests or the case of its name.
    synth::Take take{p.kind, synth::Rng{synth::fnv1a(p.lower)}, character_of(p.lower)};
    Canvas canvas = family ? family->make(take) : unknown_click();
    PcmClip clip;
    clip.sample_rate = kRate;
    clip.samples = std::move(canvas.s);
    clip.loopable = family && family->loop;
    clip.ducks_music = family && family->ducks_music;
    if (clip.loopable) {
        settle_loop(clip.samples);
    } else {
        remove_dc(clip.samples);
        fade_ends(clip.samples);
    }
    // Last, because removing the offset and fading the ends both change the peak.
    normalise(clip.samples, family ? family->peak : 0.25f);
    return clip;
}

bool synth_knows(std::string_view name) {
    // Only the family is checked; a known family with an unknown kind still counts.
    return find_family(parse(name).family) != nullptr;
}

std::vector<std::string> clip_families() {
    std::vector<std::string> names;
    for (const synth::Family& f : synth::families()) names.emplace_back(f.name);
    return names;
}

std::vector<std::string> clip_kinds(std::string_view family) {
    std::vector<std::string> kinds;
    // The family is compared as given, without the lower-casing that synth_knows() does; an
    // unknown one gives an empty list.
    if (const synth::Family* f = find_family(family))
        for (const char* k : f->kinds) kinds.emplace_back(k);
    return kinds;
}

}  // namespace zd
