// The game's sounds: one recipe per family of sound, drawing a clip from the kind word of its name
// and the name's random numbers (see platform/audio/synth.h for how a name is read).

#include "audio/sound_recipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/audio/synth.h"

namespace zd {
namespace {

using namespace synth;

// Exact, case-sensitive match against a short list. A kind that matches nothing is not an error:
// each recipe leaves such kinds to its defaults or its last branch.
bool is(std::string_view kind, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), kind) != names.end();
}

// Equal temperament with note 69 at 440 Hz and twelve notes to the octave: note 57 gives 440 *
// 2^-1 = 220 Hz. Fractional notes are fine.
float midi_hz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// ---- guns -------------------------------------------------------------------------------

struct Gun {
    // The rows of gun_for fill this struct by position, so moving or inserting a float here still
    // compiles and shifts every number after it. Lengths and decays are in seconds; the hz fields
    // are the centres before shot varies them.
    float len, crack_hz, crack_decay, body_hz, body_decay, tail_hz, tail_decay, tail_gain;
    // Delay in seconds. A gain of zero or less makes shot skip the echo.
    float echo_delay, echo_gain;
    // How many cracks shot lays down: the first on time, the others a few milliseconds late and at
    // half the gain.
    int pellets;
    float punch_hz, punch_decay, punch_gain;  // the low thump felt in the chest
};

// Picks the row for a gun. It returns a copy, which shot then scales in place, so the variation of
// one take can't leak into the next.
Gun gun_for(std::string_view kind) {
    if (is(kind, {"eagle"}))
        return {0.7f, 2200,  0.016f, 120, 0.08f, 1000,  0.16f,
                0.6f, 0.14f, 0.22f,  1,   62,    0.09f, 1.2f};
    if (is(kind, {"smg"}))
        return {0.4f,  3500,  0.008f, 230, 0.035f, 1800,  0.07f,
                0.45f, 0.09f, 0.15f,  1,   85,     0.05f, 0.8f};
    if (is(kind, {"ak47"}))
        return {0.8f, 2600, 0.014f, 140, 0.06f, 1600, 0.2f, 0.7f, 0.13f, 0.28f, 1, 70, 0.07f, 1.1f};
    if (is(kind, {"shotgun"}))
        return {1.2f, 1800, 0.03f, 85, 0.12f, 900, 0.32f, 0.8f, 0.17f, 0.32f, 5, 52, 0.13f, 1.5f};
    if (is(kind, {"m60"}))
        return {0.8f, 2000, 0.016f, 105, 0.07f, 1200, 0.2f, 0.7f, 0.12f, 0.25f, 1, 55, 0.09f, 1.4f};
    if (is(kind, {"m700", "sniper"}))
        return {2.2f, 4000, 0.01f, 70, 0.15f, 800, 0.4f, 0.6f, 0.32f, 0.4f, 1, 48, 0.14f, 1.4f};
    if (is(kind, {"police"}))
        return {0.6f, 2400,  0.012f, 160, 0.05f, 1100,  0.14f,
                0.6f, 0.11f, 0.2f,   1,   115,   0.05f, 0.8f};
    return {0.5f, 3000,  0.012f, 190, 0.05f, 1400,  0.11f,
            0.5f, 0.12f, 0.15f,  1,   80,    0.06f, 0.9f};  // scot, pistol
}

// A shot: the crack of the muzzle, the body of the gun, a low punch, then the tail of the blast
// rolling off the surroundings (a pistol's short crack, the m60's thump, the m700's long echo).
Canvas shot(Take& t) {
    // A private copy: the multiplications below change this take only.
    Gun g = gun_for(t.kind);
    Rng& r = t.rng;
    // A higher shot is also a shorter one, by the square root: a pitch of 1.21 divides the size by
    // 1.1. Size then stretches the canvas and most of the decays, so the layers keep their
    // proportions.
    const float pitch = t.vary(0.22f), size = r.spread(0.08f) / std::sqrt(pitch);
    g.crack_hz *= pitch * r.spread(0.15f);
    g.body_hz *= pitch;
    // The tail gets its own spread and not the pitch, because it stands for the surroundings and
    // not for the gun.
    g.tail_hz *= r.spread(0.25f);
    Canvas c(g.len * size);
    for (int p = 0; p < g.pellets; ++p) {
        // The first crack must sit at 0 so the shot starts at once. With one pellet no time is
        // drawn at all; the shotgun's other four land 1 to 9 ms later and blur the attack.
        const float at = p == 0 ? 0.0f : r.range(0.001f, 0.009f);
        // The length is six times the decay, so a slower crack gets room to die away: 0.016 s of
        // decay gives 0.096 s of noise.
        add_noise(c, at, g.crack_decay * 6, r, Biquad::bandpass(g.crack_hz, 0.8f), 0.0005f,
                  g.crack_decay * size, p == 0 ? 0.8f : 0.4f);
    }
    add_noise(c, 0, 0.02f, r, Biquad::highpass(2000), 0.0003f, g.crack_decay * 0.5f, 0.45f);
    add_tone(c, 0, g.body_decay * 6, g.body_hz * 2.5f, g.body_hz, 0.012f, 0.001f,
             g.body_decay * size, 0.5f);
    add_tone(c, 0, g.punch_decay * 7, g.punch_hz * 2.2f, g.punch_hz * pitch, 0.015f, 0.002f,
             g.punch_decay * size, g.punch_gain);
    add_noise(c, 0.002f, 0.25f, r, Biquad::lowpass(160), 0.003f, g.punch_decay * size, 0.6f);
    add_noise(c, 0.004f, g.len * size, r, Biquad::lowpass(g.tail_hz), 0.01f,
              g.tail_decay * size * r.spread(0.2f), g.tail_gain);
    // The echo repeats what the canvas already holds, so it has to follow every layer; one added
    // after it would stay dry.
    if (g.echo_gain > 0) echo(c, g.echo_delay * r.spread(0.2f), g.echo_gain, 3, 900);
    return c;
}

// Mechanical pieces of a weapon being handled.
void latch(Canvas& c, float at, float hz, Rng& r) {
    add_click(c, at, hz, 0.01f, 0.7f, r);
    // The slide starts 10 ms after the click and falls from 0.6 to 0.38 of its pitch, so it is
    // heard as a result of the release.
    add_sweep(c, at + 0.01f, 0.12f, hz * 0.6f, hz * 0.38f, 2, 0.3f, r);
}
// Here `at` is the moment the part clicks home. The slide leads into it from 0.1 s before, so
// callers must pass at least 0.1; reload's earliest call is near 0.43 s at normal pace.
void seat(Canvas& c, float at, float hz, Rng& r) {
    add_sweep(c, at - 0.1f, 0.1f, hz * 0.55f, hz, 2, 0.3f, r);
    add_click(c, at, hz, 0.02f, 1.0f, r);
    add_click(c, at + 0.03f, hz * 1.9f, 0.008f, 0.5f, r);
    add_tone(c, at, 0.06f, 300, 180, 0.02f, 0.001f, 0.02f, 0.4f);
}
// Two knocks joined by a slide: the second comes 90 to 140 ms after `at`, at 0.7 of the pitch.
// Callers need to leave that much canvas after `at`.
void bolt(Canvas& c, float at, float hz, Rng& r) {
    add_click(c, at, hz, 0.012f, 0.8f, r);
    add_sweep(c, at, 0.08f, hz * 1.25f, hz * 0.6f, 3, 0.3f, r);
    add_click(c, at + r.range(0.09f, 0.14f), hz * 0.7f, 0.02f, 1.0f, r);
}

// Lays out the handling pieces on a timetable of nominal seconds, which at() turns into real
// positions. The shotgun and the bolt-action rifles have timetables of their own and return early;
// the rest share the last one, stretched by scale.
Canvas reload(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.18f), pace = r.spread(0.06f) / std::sqrt(p);
    // Turns nominal seconds into canvas time: scaled by the pace, then moved by up to 15 ms either
    // way. The added 0.02 outweighs the jitter, so even s = 0 lands at 0.005 or later. Each call
    // draws again, so two calls with the same s differ.
    auto at = [&](float s) { return s * pace + r.range(-0.015f, 0.015f) + 0.02f; };
    if (is(t.kind, {"shotgun"})) {
        Canvas c(1.95f * pace + 0.1f);
        // Four shells, 0.32 s apart: the slides start at 0.05, 0.37, 0.69 and 1.01, each with its
        // click 0.1 s later. The last click, at 1.11, leaves a gap before the bolt at 1.5.
        for (int k = 0; k < 4; ++k) {
            add_sweep(c, at(0.05f + k * 0.32f), 0.1f, 700 * p, 1300 * p, 2, 0.35f, r);
            add_click(c, at(0.15f + k * 0.32f), 1200 * p, 0.018f, 0.9f, r);
        }
        bolt(c, at(1.5f), 1500 * p, r);
        return c;
    }
    if (is(t.kind, {"m700", "sniper"})) {
        Canvas c(1.35f * pace + 0.1f);
        add_click(c, at(0.02f), 1800 * p, 0.012f, 0.8f, r);
        // The bolt works twice, here and lower at 0.85, with a light click between them.
        bolt(c, at(0.2f), 2000 * p, r);
        add_click(c, at(0.6f), 2500 * p, 0.01f, 0.6f, r);
        bolt(c, at(0.85f), 1700 * p, r);
        add_click(c, at(1.15f), 1500 * p, 0.015f, 0.9f, r);
        return c;
    }
    const bool long_gun = is(t.kind, {"smg", "ak47", "m60"});
    // The m60 is also a long gun, so it has to be tested first. The scale stretches both canvas
    // and timetable: the closing bolt falls at 1.19 for the m60 (0.85 * 1.4) and at about 0.72 for
    // a handgun.
    const float scale = is(t.kind, {"m60"}) ? 1.4f : long_gun ? 1.15f : 0.85f;
    Canvas c(1.2f * scale * pace + 0.15f);
    latch(c, at(0.05f * scale), 2400 * p, r);
    seat(c, at(0.5f * scale), 1600 * p, r);
    // Five light clicks from 0.75 to 0.95, not scaled. They fit between the m60's seat at 0.7 and
    // its bolt at 1.19; a change of its scale moves those two but not these.
    if (is(t.kind, {"m60"}))
        for (int k = 0; k < 5; ++k) add_click(c, at(0.75f + 0.05f * k), 3200 * p, 0.005f, 0.3f, r);
    bolt(c, at(0.85f * scale), 2000 * p, r);
    return c;
}

// Two clicks and no noise of a blast: the second comes 30 to 45 ms into the clip, an octave lower
// and quieter.
Canvas dry_fire(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f);
    Canvas c(0.12f * r.spread(0.15f));
    add_click(c, 0.004f, 2800 * p, 0.006f, 1.0f, r);
    add_click(c, 0.03f + r.range(0, 0.015f), 1400 * p, 0.01f, 0.4f, r);
    return c;
}

// ---- knife ------------------------------------------------------------------------------

Canvas stab(Take& t) {
    Rng& r = t.rng;
    // The length falls with the pitch to the power 0.6, a little faster than the square root used
    // for the swing: a pitch of 1.2 makes the clip about a tenth shorter.
    const float p = t.vary(0.3f), l = r.spread(0.03f) / std::pow(p, 0.6f);
    Canvas c(0.35f * l);
    add_tone(c, 0, 0.1f * l, 280 * p, 150 * p, 0.015f, 0.001f, 0.025f * l, 0.6f);
    add_noise(c, 0, 0.2f * l, r, Biquad::lowpass(900 * p), 0.003f, 0.05f * l, 0.8f);
    add_sweep(c, 0.02f, 0.18f * l, 1800 * p, 400 * p, 4, 0.5f, r);
    add_noise(c, 0, 0.03f, r, Biquad::highpass(3000 * p), 0.001f, 0.01f, 0.3f);
    return c;
}

Canvas swing(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f), l = r.spread(0.08f) / std::sqrt(p);
    // Both sweeps climb and end inside the canvas, the later one at 0.03 + 0.25 l. No click or
    // thud is added, which is what sets a swing apart from a stab.
    Canvas c(0.38f * l);
    add_sweep(c, 0, 0.34f * l, 400 * p, 2600 * p, 1.5f, 1.0f, r);
    add_sweep(c, 0.03f, 0.25f * l, 1200 * p, 4000 * p, 4, 0.4f, r);
    return c;
}

// ---- voices of the zombies and bosses ----------------------------------------------------

struct Throat {
    // The base pitch in Hz. Recipes multiply it: 3 for a scream, 0.8 for a groan.
    float f0;
    VoiceStyle style;
    // Passed on as the breath of the syllables that cry and grunts build; it is not part of the
    // style.
    float breath;
};

// Sets up the voice that roar, scream, death, groan and rage start from. The values of a plain
// zombie go in first and a named creature replaces those that differ, so jitter and edge are
// shared by them all. Callers then bend the returned copy to the mood.
Throat throat_for(Take& t) {
    const std::string_view kind = t.kind;
    Rng& r = t.rng;
    Throat th{110, {}, 0.35f};
    th.style.formant_scale = 0.85f;
    th.style.growl_hz = 40;
    th.style.growl_depth = 0.55f;
    th.style.brightness = 0.6f;
    th.style.drive = 2.0f;
    th.style.jitter = 0.04f;
    th.style.edge = 0.06f;
    if (is(kind, {"gorilla"})) {
        th.f0 = 60, th.breath = 0.3f;
        th.style.formant_scale = 0.65f, th.style.growl_hz = 28, th.style.growl_depth = 0.6f;
        th.style.brightness = 0.5f, th.style.drive = 2.5f;
    } else if (is(kind, {"piggy"})) {
        th.f0 = 260, th.breath = 0.25f;
        th.style.formant_scale = 1.25f, th.style.growl_hz = 55, th.style.growl_depth = 0.5f;
        th.style.brightness = 0.8f, th.style.drive = 3.0f;
    } else if (is(kind, {"foxy"})) {
        th.f0 = 220, th.breath = 0.5f;
        th.style.formant_scale = 1.15f, th.style.growl_hz = 75, th.style.growl_depth = 0.65f;
        th.style.brightness = 0.7f, th.style.drive = 2.2f;
    }
    // The variation comes after the creature is chosen, so it scales that creature's values: a
    // piggy varies around 260 Hz, a gorilla around 60.
    th.f0 *= t.vary(0.25f);
    th.style.formant_scale *= r.spread(0.12f);
    th.style.growl_hz *= r.spread(0.25f);
    // Held in range here, before the recipes that want a breathier voice add to it.
    th.breath = std::clamp(th.breath * r.spread(0.3f), 0.0f, 0.9f);
    return th;
}

Vowel open_vowel(Rng& r) {
    constexpr Vowel kOpen[] = {Vowel::A, Vowel::O, Vowel::Uh, Vowel::E};
    // The bound has to match the number of vowels in the table.
    return kOpen[r.below(4)];
}

// Rise, hold and fall of one long cry, its pitch moving through `shape` (factors of f0).
std::vector<Syllable> cry(float len, float f0, float breath, Rng& r, float rise, float fall) {
    // The rise takes 18 to 32 percent of the length and the hold 35 to 50, so 18 to 47 percent is
    // left for the fall. Wider ranges could make that remainder zero or negative.
    const float a = len * r.range(0.18f, 0.32f), b = len * r.range(0.35f, 0.5f);
    const float peak = f0 * rise;
    // Each part takes up near the pitch where the one before ended. With f0 100, rise 1.3 and fall
    // 0.7: 85 up to 130, a hold from 130 to somewhere between 110 and 137, then 123.5 down to 70.
    return {{a, f0 * 0.85f, peak, open_vowel(r), 1.0f, breath},
            {b, peak, peak * r.range(0.85f, 1.05f), open_vowel(r), 1.0f, breath},
            {len - a - b, peak * 0.95f, f0 * fall, open_vowel(r), 0.8f, breath * 1.3f}};
}

// Short grunts (the piggy's roar), `count` of them with pauses.
std::vector<Syllable> grunts(int count, float f0, float breath, Rng& r) {
    std::vector<Syllable> line;
    for (int k = 0; k < count; ++k) {
        // Every grunt gets a pitch of its own around f0 and drops by a fifth of it; the vowels
        // alternate between O and U.
        const float h = f0 * r.spread(0.15f);
        line.push_back(
            {r.range(0.12f, 0.22f), h, h * 0.8f, k % 2 ? Vowel::U : Vowel::O, 1, breath});
        // A pause is a syllable with zero loudness, so voice_length counts it. One follows the
        // last grunt too.
        line.push_back({r.range(0.05f, 0.12f), h, h, Vowel::U, 0, 0});
    }
    return line;
}

// Makes a canvas that fits the line and speaks the line on it. The voice starts at 0.01 s, which
// leaves 0.01 s plus the tail behind it. rage does not use this, because its voice may have to
// wait for a lead-in.
Canvas voiced(const std::vector<Syllable>& line, const VoiceStyle& style, Rng& r,
              float tail = 0.05f) {
    Canvas c(voice_length(line) + 0.02f + tail);
    add_voice(c, 0.01f, line, style, 1.0f, r);
    return c;
}

Canvas roar(Take& t) {
    Rng& r = t.rng;
    Throat th = throat_for(t);
    // The piggy roars in two to four grunts instead of one long cry.
    if (is(t.kind, {"piggy"}))
        return voiced(grunts(2 + r.below(3), th.f0, th.breath, r), th.style, r);
    // 0.9 to 1.6 s, or 1.17 to 2.08 s for the gorilla.
    const float len = r.range(0.9f, 1.6f) * (is(t.kind, {"gorilla"}) ? 1.3f : 1.0f);
    return voiced(cry(len, th.f0, th.breath, r, r.range(1.15f, 1.5f), r.range(0.6f, 0.85f)),
                  th.style, r);
}

Canvas scream(Take& t) {
    Rng& r = t.rng;
    Throat th = throat_for(t);
    th.style.formant_scale *= 1.2f;
    th.style.vibrato_hz = r.range(5, 9), th.style.vibrato_depth = 0.03f;
    // The cry is built on three times the throat's pitch: a zombie's 110 Hz becomes 330, peaks at
    // 429 and, with a fall of 1.0, ends back at 330 instead of sinking as a roar does.
    std::vector<Syllable> line =
        cry(r.range(0.8f, 1.3f), th.f0 * 3.0f, th.breath + 0.1f, r, 1.3f, 1.0f);
    // cry picks its vowels at random. Setting the outer two makes the scream move from A to E
    // whatever was drawn. cry returns three syllables, so front and back are different ones.
    line.front().vowel = Vowel::A;
    line.back().vowel = Vowel::E;
    return voiced(line, th.style, r);
}

Canvas death(Take& t) {
    Rng& r = t.rng;
    Throat th = throat_for(t);
    // The growl depth is set outright, the same for each creature, while its rate is scaled and so
    // keeps the creature's own character.
    th.style.growl_depth = 0.8f, th.style.growl_hz *= 0.6f;
    const float len = r.range(1.1f, 1.8f) * (is(t.kind, {"gorilla"}) ? 1.25f : 1.0f);
    std::vector<Syllable> line = cry(len, th.f0 * 1.3f, th.breath, r, 1.1f, 0.4f);
    // A last breath under the end of the cry: the cry stops at 1.3 * 0.4 = 0.52 of f0 and this
    // goes on from 0.45 to 0.35, quiet and breathy. For 110 Hz that is 57 Hz, then 49.5 down to
    // 38.5.
    line.push_back({r.range(0.25f, 0.45f), th.f0 * 0.45f, th.f0 * 0.35f, Vowel::Uh, 0.35f, 0.8f});
    return voiced(line, th.style, r, 0.1f);
}

Canvas groan(Take& t) {
    Rng& r = t.rng;
    Throat th = throat_for(t);
    // Edge and drive are set outright, which overrides what throat_for gave the creature; the
    // growl is halved from its own value.
    th.style.growl_depth *= 0.5f, th.style.edge = 0.3f, th.style.drive = 1.2f;
    if (is(t.kind, {"piggy"})) {  // a pig groans in slow snorts
        std::vector<Syllable> line = grunts(4 + r.below(3), th.f0 * 0.6f, th.breath + 0.2f, r);
        // Stretches the pauses as well as the grunts, so the rhythm slows evenly: a grunt of 0.12
        // to 0.22 s becomes about 0.19 to 0.35 s.
        for (Syllable& s : line) s.len *= 1.6f;
        return voiced(line, th.style, r, 0.1f);
    }
    const float f = th.f0 * 0.8f, len = r.range(1.6f, 2.4f);
    // The first part ends between 1.0 and 1.2 times f and the second begins at 1.1, so the pitch
    // jumps little where they meet.
    return voiced({{len * 0.55f, f, f * r.range(1.0f, 1.2f), Vowel::O, 1, th.breath},
                   {len * 0.45f, f * 1.1f, f * 0.8f, Vowel::U, 0.9f, th.breath}},
                  th.style, r, 0.1f);
}

// Builds a different line for each creature, then makes the canvas once its length is known. The
// gorilla uses the plain cry but delays it by `lead` to beat its chest first.
Canvas rage(Take& t) {
    Rng& r = t.rng;
    Throat th = throat_for(t);
    th.style.drive *= 1.5f;
    // Seconds before the voice starts. Zero also switches off the chest beats below.
    float lead = 0;
    std::vector<Syllable> line;
    if (is(t.kind, {"piggy"})) {
        for (int k = 0; k < 3; ++k) {
            // Squeals far above the piggy's own voice: 260 Hz becomes 572 to 728, and each one
            // rises by another fifth of its pitch.
            const float h = th.f0 * r.range(2.2f, 2.8f);
            line.push_back({r.range(0.25f, 0.4f), h, h * 1.2f, Vowel::I, 1, th.breath});
            line.push_back({0.06f, h, h, Vowel::E, 0, 0});
        }
    } else if (is(t.kind, {"foxy"})) {
        line = cry(r.range(0.7f, 1.0f), th.f0, th.breath, r, 1.3f, 0.9f);
        // Three short barks after the cry, each behind a silent syllable of 70 ms that keeps them
        // apart.
        for (int k = 0; k < 3; ++k) {
            line.push_back({0.07f, th.f0, th.f0, Vowel::E, 0, 0});
            line.push_back({r.range(0.1f, 0.15f), th.f0 * 2.2f, th.f0 * 1.6f, Vowel::A, 1, 0.2f});
        }
    } else {
        if (is(t.kind, {"gorilla"})) lead = 0.8f;
        line = cry(r.range(1.5f, 2.2f), th.f0, th.breath, r, r.range(1.3f, 1.6f), 0.7f);
    }
    Canvas c(lead + voice_length(line) + 0.1f);
    // The six beats start at 0.01 to 0.61 s and the last ends at 0.76, just before the voice comes
    // in at 0.81. More beats need a longer lead.
    for (int k = 0; lead > 0 && k < 6; ++k)  // the gorilla beats its chest first
        add_tone(c, 0.01f + k * 0.12f, 0.15f, 140, 75, 0.02f, 0.002f, 0.04f, 0.9f);
    add_voice(c, lead + 0.01f, line, th.style, 1.0f, r);
    return c;
}

// ---- footsteps, impacts, explosions -------------------------------------------------------

Canvas step(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.25f), l = r.spread(0.08f) / std::sqrt(p);
    // The time from heel to toe: the second contact below comes this much later, brighter and
    // softer.
    const float gap = r.range(0.035f, 0.07f);
    // These starting values are the sound of dirt. Each ground below changes the ones that differ,
    // and a kind not listed is heard as dirt.
    float hz = 1100, decay = 0.025f;
    int grains = 8;
    if (is(t.kind, {"grass"})) hz = 1500, grains = 4;
    if (is(t.kind, {"stone"})) hz = 3000, decay = 0.012f, grains = 2;
    if (is(t.kind, {"asphalt"})) hz = 2200, decay = 0.016f, grains = 10;
    // No grains: a board has no loose grit. Its character comes from the 220 Hz knock added at the
    // end.
    if (is(t.kind, {"wood"})) hz = 1200, grains = 0;
    if (is(t.kind, {"sand"})) hz = 900, decay = 0.035f, grains = 25;
    // Applied after the ground is chosen, so the variation scales that ground's own value.
    hz *= p;
    Canvas c(0.3f * l);
    add_noise(c, 0.005f, 0.1f, r, Biquad::lowpass(hz), 0.002f, decay, 1.0f);
    add_tone(c, 0.005f, 0.1f, 90 * p, 60 * p, 0.02f, 0.002f, 0.03f, 0.5f);
    add_noise(c, 0.005f + gap, 0.1f, r, Biquad::lowpass(hz * 1.3f), 0.002f, decay * 0.8f, 0.6f);
    for (int k = 0; k < grains; ++k)
        add_noise(c, r.range(0.005f, 0.14f), 0.01f, r, Biquad::bandpass(2500 * p, 1.5f), 0.0005f,
                  0.003f, r.range(0.1f, 0.25f));
    if (is(t.kind, {"grass"})) add_sweep(c, 0, 0.15f * l, 3000 * p, 5000 * p, 1, 0.35f, r);
    if (is(t.kind, {"stone"})) add_click(c, 0.006f, 2500 * p, 0.005f, 0.4f, r);
    if (is(t.kind, {"asphalt"}))
        add_noise(c, 0.02f, 0.08f, r, Biquad::bandpass(3500 * p, 1), 0.01f, 0.02f, 0.25f);
    if (is(t.kind, {"wood"})) add_tone(c, 0.005f, 0.2f, 220 * p, 220 * p, 0, 0.001f, 0.05f, 0.6f);
    return c;
}

// Each surface has its own canvas, length and layers and returns from its own branch. Flesh is
// last and takes any kind that is not matched.
Canvas hit(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.25f), l = r.spread(0.08f) / std::sqrt(p);
    if (is(t.kind, {"ground"})) {
        Canvas c(0.4f * l);
        add_noise(c, 0, 0.15f, r, Biquad::bandpass(1200 * p, 0.7f), 0.0005f, 0.03f, 1.0f);
        add_tone(c, 0, 0.12f, 120 * p, 60 * p, 0.03f, 0.001f, 0.03f, 0.5f);
        // 10 to 16 grains of thrown dirt.
        const int grains = 10 + r.below(7);
        for (int k = 0; k < grains; ++k) {
            const float at = r.range(0.01f, 0.3f * l);
            // Grains that fall later are quieter, as the spray thins out: at 0.12 s the gain is
            // down from 0.3 to about 0.11.
            add_noise(c, at, 0.012f, r, Biquad::bandpass(r.range(2500, 4000), 1.5f), 0.0005f,
                      0.004f, 0.3f * std::exp(-at / 0.12f));
        }
        return c;
    }
    if (is(t.kind, {"object", "metal"})) {
        Canvas c(0.5f * l);
        add_click(c, 0, 3500 * p, 0.004f, 1.0f, r);
        add_bell(c, 0.002f, 1900 * p * r.spread(0.2f), 0.2f * l, 0.5f);
        // Metal shares this branch but not the whine. An object whines in about six takes of ten,
        // so repeated hits don't all end alike.
        if (t.kind == "object" && r.uniform() < 0.6f)  // a ricochet whine
            add_tone(c, 0.02f, 0.4f * l, 2800 * p, 1700 * p, 0.3f, 0.01f, 0.15f, 0.25f);
        return c;
    }
    if (is(t.kind, {"case"})) {  // the supply case set down hard: a thud, its lid and latches
        Canvas c(0.9f * l);
        // The deep thud carries the weight; the bounce at 0.11 l is higher and about a third as
        // loud, so it reads as the same case settling.
        add_tone(c, 0.006f, 0.4f, 80 * p, 40 * p, 0.04f, 0.002f, 0.09f, 1.0f);
        add_noise(c, 0, 0.3f, r, Biquad::lowpass(260 * p), 0.002f, 0.06f, 0.8f);
        add_noise(c, 0.005f, 0.2f, r, Biquad::bandpass(700 * p, 1.2f), 0.001f, 0.035f, 0.5f);
        add_tone(c, 0.11f * l, 0.2f, 180 * p, 120 * p, 0.03f, 0.002f, 0.04f, 0.35f);  // a bounce
        for (int k = 0; k < 4; ++k)
            add_click(c, r.range(0.02f, 0.3f) * l, r.range(2200, 3400), 0.006f, 0.25f, r);
        return c;
    }
    if (is(t.kind, {"wood"})) {
        Canvas c(0.25f * l);
        add_click(c, 0, 1200 * p, 0.008f, 0.8f, r);
        // Start and end pitch are equal: wood rings on one note where flesh and ground sag.
        add_tone(c, 0, 0.2f, 380 * p, 380 * p, 0, 0.001f, 0.04f, 0.6f);
        add_noise(c, 0, 0.12f, r, Biquad::bandpass(800 * p, 1), 0.001f, 0.03f, 0.6f);
        return c;
    }
    Canvas c(0.25f * l);  // flesh
    add_tone(c, 0, 0.12f, 220 * p, 90 * p, 0.02f, 0.001f, 0.04f, 0.9f);
    add_noise(c, 0, 0.15f, r, Biquad::lowpass(1600 * p), 0.001f, 0.035f, 0.9f);
    add_sweep(c, 0.01f, 0.12f * l, 1500 * p, 500 * p, 3, 0.4f, r);
    return c;
}

// Two events in one clip: the blow with its bite, and the player's grunt, which starts at 0.02 s
// and sits lower in the mix.
Canvas hurt(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f), l = r.spread(0.03f) / std::pow(p, 0.6f);
    Canvas c(0.45f * l);
    add_tone(c, 0, 0.2f, 140 * p, 60 * p, 0.03f, 0.001f, 0.06f, 1.0f);
    add_noise(c, 0, 0.12f, r, Biquad::lowpass(1200 * p), 0.001f, 0.03f, 0.7f);
    for (int k = 0; k < 5; ++k)  // the bite: teeth and a wet crunch
        add_noise(c, r.range(0.0f, 0.06f), 0.02f, r, Biquad::bandpass(r.range(900, 2400), 2),
                  0.0005f, 0.006f, r.range(0.2f, 0.4f));
    VoiceStyle grunt;
    grunt.brightness = 0.5f, grunt.drive = 1.5f, grunt.edge = 0.03f;
    // The grunt shares the blow's variation and adds a small one of its own, so a deep thud goes
    // with a deep voice. It falls by a quarter, for example from 150 Hz to 112.5.
    const float f0 = 150 * p * r.spread(0.05f);
    add_voice(c, 0.02f, {{0.22f * l, f0, f0 * 0.75f, r.below(2) ? Vowel::Uh : Vowel::A, 1, 0.3f}},
              grunt, 0.7f, r);
    return c;
}

// A blast: the crack of the shock front, a sub-bass thump under 80 Hz, the rumble rolling away,
// then debris falling back (grit, chunks thudding down).
Canvas explosion(Take& t) {
    Rng& r = t.rng;
    // Length goes by the full inverse of the pitch, not its root as in most recipes: at 0.8 a
    // blast of 3 s lasts 3.75 s, so a deep one is clearly the bigger.
    const float p = t.vary(0.3f), l = 1 / p;
    // These values serve the grenade, the barrel and unknown kinds; the other three override them.
    float len = 3.0f, rumble_hz = 500;
    if (is(t.kind, {"bomb"})) len = 3.5f;
    if (is(t.kind, {"gorilla"})) len = 2.6f, rumble_hz = 300;
    if (is(t.kind, {"piggy"})) len = 2.4f, rumble_hz = 700;
    len *= l;
    Canvas c(len);
    add_noise(c, 0, 0.1f, r, Biquad::highpass(800), 0.0005f, 0.02f, 0.7f);
    // Raises the pitch of both thumps and, as a divisor, shortens their decay. At 1.6 the main one
    // starts at 120 Hz instead of 75.
    const float boom = is(t.kind, {"piggy"}) ? 1.6f : 1.0f;  // the piggy's blast is a gassy pop
    add_tone(c, 0, 2.0f, 75 * p * boom, 28 * p * boom, 0.12f, 0.004f, 0.55f * l / boom, 1.4f);
    add_tone(c, 0, 1.2f, 110 * p * boom, 45 * p * boom, 0.08f, 0.002f, 0.3f * l / boom, 0.6f);
    add_noise(c, 0, len, r, Biquad::lowpass(120 * p), 0.01f, 0.5f * len, 1.0f);
    add_noise(c, 0, len, r, Biquad::lowpass(rumble_hz * p * 0.5f), 0.01f, 0.4f * len, 0.6f);
    add_noise(c, 0, len * 0.5f, r, Biquad::bandpass(900 * p, 0.8f), 0.005f, 0.25f, 0.4f);
    for (int k = 0; k < 24; ++k) {  // grit
        // The product of two draws crowds the grit towards the start: its mean is a quarter of the
        // span, about 0.05 + 0.35 l seconds, with a thin scatter up to 1.45 when l is 1.
        const float at = 0.05f + 1.4f * l * r.uniform() * r.uniform();
        add_noise(c, at, 0.015f, r, Biquad::bandpass(r.range(1500, 4000), 1.5f), 0.0005f, 0.004f,
                  r.range(0.05f, 0.2f) * std::exp(-at / 0.8f));
    }
    for (int k = 0; k < 7; ++k) {  // chunks landing
        // The chunks come down later than most of the grit, and at 1.6 l at the latest, inside the
        // shortest blast of 2.4 l.
        const float at = r.range(0.35f, 1.6f) * l;
        const float hz = r.range(90, 180);
        add_tone(c, at, 0.12f, hz, hz * 0.6f, 0.03f, 0.002f, 0.03f, r.range(0.08f, 0.18f));
        add_noise(c, at, 0.05f, r, Biquad::bandpass(r.range(600, 1400), 1.2f), 0.001f, 0.012f,
                  r.range(0.05f, 0.12f));
    }
    // From here each kind adds its own layer over the common blast: the barrel rings and hisses,
    // the gorilla gets more bass, the piggy a falling sweep, the bomb a second thump 0.18 s after
    // the first.
    if (is(t.kind, {"barrel"})) {
        add_bell(c, 0.01f, 350 * p, 0.6f, 0.3f);
        add_sweep(c, 0.05f, 1.2f * l, 600, 1400, 0.8f, 0.3f, r);
    }
    if (is(t.kind, {"gorilla"})) add_tone(c, 0, 0.5f, 70 * p, 30 * p, 0.1f, 0.001f, 0.2f, 1.0f);
    if (is(t.kind, {"piggy"})) add_sweep(c, 0, 0.4f, 1200 * p, 300 * p, 2, 0.5f, r);
    if (is(t.kind, {"bomb"})) add_tone(c, 0.18f, 0.9f, 90 * p, 35 * p, 0.1f, 0.002f, 0.3f, 0.7f);
    return c;
}

Canvas throw_grenade(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.22f), l = r.spread(0.06f) / std::sqrt(p);
    // The steps follow the hand: pin at 0.01, lever at 0.09 l, then the arm's swish from 0.2 l to
    // 0.58 l, which the canvas just holds.
    Canvas c(0.65f * l);
    add_bell(c, 0.01f, 3200 * p, 0.05f, 0.5f);          // the pin
    add_click(c, 0.09f * l, 2600 * p, 0.01f, 0.4f, r);  // the lever
    add_sweep(c, 0.2f * l, 0.38f * l, 500 * p, 1800 * p, 1.5f, 1.0f, r);
    return c;
}

// ---- loops -------------------------------------------------------------------------------

// Layers that run through a whole loop: a tone of a whole number of cycles, and noise whose
// filter has already been round the loop once, so neither has a seam or a fade.
void add_steady_tone(Canvas& c, float cycles, float gain) {
    // `cycles` counts cycles in the whole loop, not per second: callers multiply Hz by the loop's
    // length, so 41 Hz over 20 s is 820. Rounding makes the sample after the last one equal the
    // first.
    const int n = c.size();
    for (int j = 0; j < n; ++j)
        c.s[static_cast<std::size_t>(j)] += gain * std::sin(kTwoPi * std::round(cycles) * j / n);
}

void add_steady_noise(Canvas& c, Rng& r, Biquad filter, float gain) {
    // The noise is kept because it is filtered twice. The first pass throws its output away and
    // leaves the filter as it stands at the end of the loop; the second starts from there, so the
    // first sample follows on from the last. Fresh noise for the second pass would bring the seam
    // back.
    std::vector<float> white(c.s.size());
    for (float& v : white) v = r.bipolar();
    for (float v : white) filter.run(v);
    for (std::size_t j = 0; j < white.size(); ++j) c.s[j] += gain * filter.run(white[j]);
}

Canvas heli(Take& t) {
    Rng& r = t.rng;
    const float len = r.range(3.6f, 4.6f), p = t.vary(0.2f);
    // Whole numbers of blade slaps and of engine cycles fit in the loop, so it has no seam.
    const int slaps = static_cast<int>(std::lround(len * 11.0f * r.spread(0.12f)));
    // Dividing the length by the count, instead of using the nominal rate, puts the slap after the
    // last one exactly on the start of the loop: 4 s with 44 slaps is one every 91 ms.
    const float every = len / static_cast<float>(slaps);
    Canvas c(len, true);
    for (int k = 0; k < slaps; ++k) {
        // Every other slap is weaker, which gives the beat its two-stroke throb.
        const float g = k % 2 ? 0.75f : 1.0f;
        add_noise(c, k * every, 0.08f, r, Biquad::lowpass(700 * p), 0.004f, 0.022f, g);
        add_tone(c, k * every, 0.08f, 90 * p, 70 * p, 0.03f, 0.002f, 0.025f, 0.6f * g);
    }
    const float whine = 820 * p * r.spread(0.1f) * len;  // cycles in the loop
    add_steady_tone(c, whine, 0.06f);
    // The multiple need not be whole, since add_steady_tone rounds it to fit the loop.
    add_steady_tone(c, whine * 2.5f, 0.03f);
    add_steady_noise(c, r, Biquad::lowpass(1500 * p), 0.25f);
    return c;
}

// The supply helicopter passing over the drop, as the case's fly-over draws it (90 m off at the
// start, 14 m up, over the drop at 3.5 s, gone at 9 s): heard coming from far off, loudest as it
// crosses, then going away; the blades' beat and the engine's whine a little higher while it
// comes and lower once it has passed.
Canvas flyover(Take& t) {
    Rng& r = t.rng;
    constexpr float kSeconds = 9, kArrive = 3.5f, kHeight = 14, kDistance = 90;
    // Blade beats per second before the pitch shift, close to the rate in heli.
    const float p = t.vary(0.25f), blades = 11 * r.spread(0.12f);
    Canvas c(kSeconds);
    // Metres off: the flight is cubed about its arrival, so it slows down over the drop.
    auto range = [&](float s) {
        // Runs from -1 at the start through 0 at the arrival to 1 at the end. The two halves last
        // 3.5 s and 5.5 s, so each is divided by its own length.
        const float u =
            std::clamp((s - kArrive) / (s < kArrive ? kArrive : kSeconds - kArrive), -1.0f, 1.0f);
        // The cube keeps the sign and flattens around zero: halfway in, at 1.75 s, u is -0.5 and
        // the machine is just 11 m short of the drop, about 18 m away with the height counted.
        const float along = kDistance * u * u * u;
        // The height keeps this at 14 or more, so gain can divide by it.
        return std::sqrt(kHeight * kHeight + along * along);
    };
    auto gain = [&](float s) {
        // The clip does not loop, so both ends are faded to zero to avoid a click. Between them
        // the level is 1 over the drop, while the distance at the start, about 91 m, would allow
        // only 0.06.
        const float in = std::clamp(s / 0.6f, 0.0f, 1.0f),
                    out = std::clamp((kSeconds - s) / 1.2f, 0.0f, 1.0f);
        // Fainter with distance than the spreading alone makes it: the air and the ground take
        // the rest.
        return std::pow(kHeight / range(s), 1.5f) * in * out;
    };
    // The pitch heard: up while the distance shrinks, down while it grows (half the true shift,
    // which would sound like a siren at the speed it comes in).
    auto pitch = [&](float s) {
        // The speed of approach in metres per second, taken over the next 10 ms: positive while
        // coming, negative while leaving.
        const float closing = (range(s) - range(s + 0.01f)) / 0.01f;
        // The clamp holds the factor between about 0.82 and 1.28 and keeps the divisor well above
        // zero if the flight is ever made faster.
        return 343.0f / (343.0f - 0.5f * std::clamp(closing, -150.0f, 150.0f));
    };
    int k = 0;
    // The step depends on the pitch at each slap, so time is advanced in the body and k serves
    // only to alternate strong and weak beats.
    for (float at = 0.02f; at < kSeconds - 0.1f; ++k) {
        const float d = pitch(at), g = gain(at), beat = k % 2 ? 0.75f : 1.0f;
        add_noise(c, at, 0.08f, r, Biquad::lowpass(700 * p * d), 0.004f, 0.022f, g * beat);
        add_tone(c, at, 0.08f, 90 * p * d, 70 * p * d, 0.03f, 0.002f, 0.025f, 0.6f * g * beat);
        // The beat speeds up and slows down with the same factor as the tones: at 11 a second and
        // a factor of 1.1 the next slap comes after 83 ms instead of 91.
        at += 1 / (blades * d);
    }
    Biquad wash = Biquad::lowpass(1500 * p);
    // The phase is summed sample by sample because the pitch keeps changing; a sine of pitch times
    // time would jump whenever the pitch moved.
    double low = 0, high = 0;  // the whine's two partials, in cycles
    const float whine = 820 * p * r.spread(0.1f);
    for (int j = 0; j < c.size(); ++j) {
        const float s = static_cast<float>(j) / kRate, g = gain(s), hz = whine * pitch(s);
        low += hz / kRate, high += 2.5 * hz / kRate;
        // Dropping whole cycles leaves the sine unchanged and keeps the numbers small enough for
        // the cast to float. The upper partial needs its own count: 2.5 times a wrapped phase
        // would jump at each wrap.
        low -= std::floor(low), high -= std::floor(high);
        c.s[static_cast<std::size_t>(j)] +=
            g *
            (0.06f * std::sin(kTwoPi * static_cast<float>(low)) +
             0.03f * std::sin(kTwoPi * static_cast<float>(high)) + 0.25f * wash.run(r.bipolar()));
    }
    return c;
}

// Composes a loop of two bars of four beats: a held chord and two bass notes a bar, under a melody
// that wanders over a five-note scale. At 80 to 94 beats a minute it lasts between 6.0 and 5.1 s.
Canvas music(Take& t) {
    Rng& r = t.rng;
    const float beat = 60.0f / r.range(80, 94);
    Canvas c(8 * beat, true);
    constexpr float kRoots[] = {55, 57, 60, 62, 64};
    const float root = kRoots[r.below(5)];
    const bool minor = r.uniform() < 0.6f;
    const int minor_scale[] = {0, 3, 5, 7, 10}, major_scale[] = {0, 2, 4, 7, 9};
    const int* scale = minor ? minor_scale : major_scale;
    // How far the second bar's chord lies above the first, in semitones: 8 or 5 in minor, 5 in
    // major.
    const float second_chord = minor ? (r.uniform() < 0.5f ? 8.0f : 5.0f) : 5.0f;
    for (int bar = 0; bar < 2; ++bar) {
        const float at = bar * 4 * beat, chord = root - 12 + (bar ? second_chord : 0);
        // Only the first bar of a minor piece gets the minor third; the second chord is major in
        // either mode.
        const bool minor_chord = minor && bar == 0;
        for (float step : {0.0f, minor_chord ? 3.0f : 4.0f, 7.0f}) {
            const float hz = midi_hz(chord + step);
            // Held for five beats in a bar of four, so the first chord is still fading when the
            // second comes in.
            add_tone(c, at, 5 * beat, hz, hz, 0, 0.5f, 2.5f, 0.18f, Wave::Triangle);
        }
        // Bass on the first and third beats, an octave below the chord.
        for (int b : {0, 2}) {
            const float hz = midi_hz(chord - 12);
            add_tone(c, at + b * beat, 1.8f * beat, hz, hz, 0, 0.01f, 0.6f, 0.3f);
        }
    }
    int degree = r.below(5);
    for (int slot = 0; slot < 16; ++slot) {
        // The first slot always sounds, so the loop has a note on its downbeat; the others do so
        // in 55 percent of cases, about nine notes in all. A rest skips the walk too, and the
        // melody resumes from where it stopped.
        if (slot > 0 && r.uniform() > 0.55f) continue;
        // Moves by at most two scale steps and stays within 0 to 9, two octaves of the five-note
        // scale.
        degree = std::clamp(degree + r.below(5) - 2, 0, 9);
        // The quotient picks the octave and the remainder the note: degree 7 in minor is 12 + 5,
        // so root 57 gives note 74.
        const float hz = midi_hz(root + 12 * (degree / 5) + scale[degree % 5]);
        const float at = slot * beat / 2;
        add_tone(c, at, 1.2f, hz, hz, 0, 0.005f, 0.35f, 0.35f);
        add_tone(c, at, 0.6f, hz * 2, hz * 2, 0, 0.003f, 0.15f, 0.08f);
    }
    echo(c, beat * 0.75f, 0.35f, 3, 2500);
    return c;
}

// ---- ambience under a map --------------------------------------------------------------

// A factor that swells and falls over the loop: whole cycles only, so it meets its start.
float periodic(float t, float len, float phase,
               std::initializer_list<std::pair<int, float>> waves) {
    float v = 1;
    // The phase is multiplied by the cycle count, which shifts all the waves by the same stretch
    // of time and keeps their pattern. Because the counts are integers, t = len gives the value of
    // t = 0.
    for (const auto& [cycles, depth] : waves)
        v += depth * std::sin(kTwoPi * (cycles * t / len + phase * cycles));
    // Depths that add up to more than 1 would go below zero and flip the sound; they are cut to
    // silence. The wind's 0.45 and 0.2 stay between 0.35 and 1.65.
    return std::max(0.0f, v);
}

// Wind: noise in a low band, swelling in gusts.
void add_wind(Canvas& c, Rng& r, float hz, float gain) {
    // The wind gets a canvas of its own so that the gusts shape it alone, not what c already
    // holds.
    Canvas w(static_cast<float>(c.size()) / kRate, true);
    add_steady_noise(w, r, Biquad::lowpass(hz), 1.0f);
    add_steady_noise(w, r, Biquad::bandpass(hz * 2.2f, 3), 0.35f);  // the whistle in it
    const float len = static_cast<float>(c.size()) / kRate, phase = r.uniform();
    for (int j = 0; j < c.size(); ++j) {
        const float t = static_cast<float>(j) / kRate;
        c.s[static_cast<std::size_t>(j)] += gain * w.s[static_cast<std::size_t>(j)] *
                                            periodic(t, len, phase, {{2, 0.45f}, {5, 0.2f}});
    }
}

// A moan far off: a slow low voice, blurred by its echo off the houses.
void add_moan(Canvas& c, float at, Rng& r, float gain) {
    // Lays down just the voice. The echo comes from ambience, which adds it in the town after its
    // moans; the island's single moan stays dry.
    VoiceStyle far;
    far.formant_scale = r.range(0.75f, 0.95f), far.growl_hz = r.range(25, 45);
    far.growl_depth = 0.4f, far.brightness = 0.25f, far.edge = 0.35f, far.drive = 1.3f;
    far.jitter = 0.05f;
    const float f0 = r.range(85, 140), len = r.range(1.6f, 2.8f);
    add_voice(c, at,
              {{len * 0.5f, f0, f0 * r.range(1.05f, 1.25f), Vowel::O, 1, 0.4f},
               {len * 0.5f, f0 * 1.1f, f0 * 0.7f, Vowel::U, 0.8f, 0.5f}},
              far, gain, r);
}

// Surf: waves that rise, break and draw back, a whole number of them in the loop.
void add_surf(Canvas& c, Rng& r, int waves, float gain) {
    // The foam is copied while the body is still blank, which gives it the same size and no sound
    // yet. Each is then filled with its own noise.
    Canvas body(static_cast<float>(c.size()) / kRate, true), foam(body);
    add_steady_noise(body, r, Biquad::lowpass(900), 1.0f);
    add_steady_noise(foam, r, Biquad::bandpass(3200, 0.7f), 1.0f);
    const float len = static_cast<float>(c.size()) / kRate, every = len / waves;
    std::vector<float> offset(static_cast<std::size_t>(waves));
    // Each wave breaks up to 15 percent of the spacing early or late, 0.75 s for waves 5 s apart.
    // Drawn once, before the samples, so that a wave keeps its moment.
    for (float& o : offset) o = r.range(-0.15f, 0.15f) * every;
    for (int j = 0; j < c.size(); ++j) {
        const float t = static_cast<float>(j) / kRate;
        // The swell starts above zero, so the sea is still heard between waves.
        float swell = 0.15f, crash = 0;
        for (int k = 0; k < waves; ++k) {
            // Time since this wave broke, wrapped round the loop.
            float u =
                std::fmod(t - (k * every + offset[static_cast<std::size_t>(k)]) + 2 * len, len);
            // Brings the time into half a loop either side of the break, so a wave near the end
            // also swells across the start. In a loop of 20 s with a break at 15, t = 14 gives 19
            // and so -1, one second before it; t = 1 gives 6 s after it.
            if (u > len / 2) u -= len;
            // Builds faster than it draws back, with a peak of 1 at the break from either side.
            swell += u < 0 ? std::exp(u / 1.4f) : std::exp(-u / 2.2f);
            // The foam is silent until the wave breaks, then comes up in about 50 ms and fades
            // over 0.6 s.
            crash += u < 0 ? 0.0f : std::exp(-u / 0.6f) * (1 - std::exp(-u / 0.05f));
        }
        c.s[static_cast<std::size_t>(j)] +=
            gain * (body.s[static_cast<std::size_t>(j)] * swell +
                    0.5f * foam.s[static_cast<std::size_t>(j)] * crash);
    }
}

// Crickets in the grass: trills of short high pulses.
void add_crickets(Canvas& c, Rng& r, float gain) {
    const float len = static_cast<float>(c.size()) / kRate;
    // The count is cut to a whole number and the trills are then spread evenly over the loop: 21 s
    // gives 26 trills, 0.81 s apart, with the same gap across the seam.
    const int trills = static_cast<int>(len / 0.8f);
    const float hz = r.range(4200, 4800);
    for (int k = 0; k < trills; ++k)
        for (int pulse = 0; pulse < 3; ++pulse)
            add_tone(c, k * len / trills + 0.035f * pulse, 0.03f, hz, hz, 0, 0.004f, 0.008f,
                     gain * (k % 3 == 1 ? 0.6f : 1.0f));
}

// The bed of sound under a map, looping: wind and distant moans in the town, surf and wind on
// the island, wind and crickets on the training ground.
Canvas ambience(Take& t) {
    Rng& r = t.rng;
    // The loop's length varies too, so everything below is tied to len or to a whole count in it.
    const float len = 20.0f * t.vary(0.3f);
    Canvas c(len, true);
    if (is(t.kind, {"island"})) {
        add_surf(c, r, 4, 0.9f);
        add_wind(c, r, 600, 0.35f);
        add_moan(c, r.range(5, 9), r, 0.12f);
    } else if (is(t.kind, {"training"})) {
        add_wind(c, r, 400, 0.45f);
        add_crickets(c, r, 0.05f);
    } else {  // town, yard
        add_wind(c, r, 420, 0.8f);
        // Three moans with up to 3 s of scatter each. The gaps between the nominal times are 7.5
        // s, so one cannot start before the one ahead of it.
        for (float at : {1.5f, 9.0f, 16.5f}) add_moan(c, at + r.range(0, 3), r, 0.35f);
        echo(c, 0.23f, 0.4f, 3, 900);
    }
    // Added last, so the town's echo does not smear it. Multiplying by len turns 41 Hz into the
    // cycle count that add_steady_tone expects.
    add_steady_tone(c, 41.0f * len, 0.02f);  // the faint hum of the night
    return c;
}

// ---- radio -------------------------------------------------------------------------------

// How each announcer cue is spoken: words, syllable lengths, pitch and its drift over the line.
struct Chatter {
    // The second number is the bound of a draw and is itself excluded: 5 and 3 give 5 to 7 words,
    // and 1 adds nothing.
    int words, extra_words;
    // Syllable lengths in seconds, pitch in Hz, and the drift as a share of that pitch: positive
    // climbs over the line, negative sinks.
    float syl_lo, syl_hi, f0, rise;
    bool beeps = false, rotor = false;
};

// Rows are given by position and may leave out the two flags at the end. A kind without a row gets
// the neutral one at the bottom, with no drift, beeps or rotor.
Chatter chatter_for(std::string_view kind) {
    if (kind == "newwave") return {5, 3, 0.09f, 0.16f, 125, 0.25f};
    if (kind == "heli") return {4, 2, 0.11f, 0.19f, 112, 0.05f, false, true};
    if (kind == "spotted") return {3, 1, 0.08f, 0.13f, 138, 0.1f};
    if (kind == "die") return {5, 2, 0.14f, 0.22f, 105, -0.3f};
    if (kind == "boss") return {5, 2, 0.12f, 0.2f, 100, 0, true};
    return {4, 3, 0.1f, 0.18f, 118, 0};
}

// Speaks a made-up line inside the frame of a transmission: squelch, beeps for some cues, voice,
// closing squelch, then the radio's filter over it all. The line is built first, since its length
// fixes the canvas and the closing sounds.
Canvas radio(Take& t) {
    Rng& r = t.rng;
    const Chatter how = chatter_for(t.kind);
    const float f0 = how.f0 * t.vary(0.15f), pace = 1 / t.vary(0.1f);
    const int words = how.words + r.below(how.extra_words);
    std::vector<Syllable> line;
    for (int w = 0; w < words; ++w) {
        // The last word stops short of the full drift: five words at 0.25 end on 1.2, and at -0.3
        // on 0.76.
        const float tilt = 1 + how.rise * static_cast<float>(w) / static_cast<float>(words);
        const int syllables = 1 + r.below(3);
        for (int k = 0; k < syllables; ++k) {
            // About half of the syllables open with a short, soft, breathy sound, which breaks up
            // the run of vowels.
            if (r.uniform() < 0.5f)  // a consonant
                line.push_back({r.range(0.03f, 0.05f), f0, f0, Vowel::I, 0.5f, 0.9f});
            const float h = f0 * tilt * r.spread(0.15f);
            // The vowel is a number from 0 to 5 cast to the enum, so this depends on Vowel having
            // six values from 0.
            line.push_back({r.range(how.syl_lo, how.syl_hi) * pace, h, h * r.spread(0.1f),
                            static_cast<Vowel>(r.below(6)), 1, 0.1f});
        }
        line.push_back({r.range(0.03f, 0.09f), f0, f0, Vowel::Uh, 0, 0});
        // A longer breath after the middle word: with five words, after the third.
        if (w == words / 2) line.push_back({0.15f, f0, f0, Vowel::Uh, 0, 0});
    }
    VoiceStyle style;
    style.formant_scale = r.spread(0.08f), style.brightness = 0.7f, style.edge = 0.012f;
    style.drive = 1.3f;
    // The longer lead holds the two beeps, which start at 0.1 and 0.26 s and are over by 0.36.
    const float lead = how.beeps ? 0.45f : 0.1f;
    const float end = lead + voice_length(line) + 0.05f;
    Canvas c(end + 0.3f);
    add_noise(c, 0, 0.09f, r, Biquad::bandpass(2500, 0.8f), 0.001f, 0.04f, 0.5f);  // squelch
    add_click(c, 0, 1800, 0.004f, 0.4f, r);
    // The huge decay keeps each beep level, so its length alone ends it.
    for (int k = 0; how.beeps && k < 2; ++k)
        add_tone(c, 0.1f + k * 0.16f, 0.1f, 1000, 1000, 0, 0.005f, 1e9f, 0.35f);
    for (float at = lead; how.rotor && at < end; at += 1 / 11.0f)  // a rotor behind the speaker
        add_noise(c, at, 0.06f, r, Biquad::lowpass(600), 0.004f, 0.02f, 0.3f);
    add_voice(c, lead, line, style, 1.0f, r);
    add_noise(c, end, 0.25f, r, Biquad::bandpass(2000, 0.6f), 0.002f, 0.08f, 0.6f);
    add_click(c, end + 0.18f, 1800, 0.004f, 0.4f, r);
    // Runs last so that squelch, beeps, rotor and voice all sound as if they came through the same
    // set.
    radio_filter(c.s, r);
    return c;
}

// ---- interface and the player's equipment --------------------------------------------------

Canvas click(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f);
    Canvas c(0.07f);
    add_tone(c, 0.002f, 0.05f, 2200 * p, 2200 * p, 0, 0.0005f, 0.006f / p, 1.0f);
    add_click(c, 0.002f, 4000 * p, 0.003f, 0.4f, r);
    return c;
}

Canvas select_chime(Take& t) {
    const float p = t.vary(0.25f), l = 1 / std::sqrt(p);
    Canvas c(0.35f * l);
    for (int k = 0; k < 2; ++k) {  // a note and its fifth
        // The second note is half as high again, 880 Hz then 1320, and rings longer, so the chime
        // ends upwards.
        const float hz = 880 * p * (k ? 1.5f : 1.0f);
        add_tone(c, 0.07f * l * k, 0.28f * l, hz, hz, 0, 0.003f, (k ? 0.1f : 0.06f) * l, 0.7f);
        add_tone(c, 0.07f * l * k, 0.15f * l, hz * 2, hz * 2, 0, 0.002f, 0.04f * l, 0.15f);
    }
    return c;
}

Canvas buy(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.22f), l = 1 / std::sqrt(p);
    Canvas c(0.7f * l);
    add_bell(c, 0.0f, 1700 * p, 0.12f * l, 0.6f);
    add_bell(c, 0.08f * l, 2550 * p, 0.15f * l, 0.6f);
    // The coins are scattered over the first 0.12 s, across the start of both bells.
    for (int k = 0; k < 6; ++k)  // coins
        add_click(c, r.range(0.01f, 0.12f), r.range(3000, 5000), 0.004f, 0.2f, r);
    return c;
}

Canvas ui_error(Take& t) {
    const float p = t.vary(0.25f), l = 1 / std::sqrt(p), hz = 190 * p;
    Canvas c(0.36f * l);
    for (int k = 0; k < 2; ++k) {
        const float at = 0.01f + 0.16f * l * k;
        // As with the radio's beeps, the huge decay makes a flat buzz that stops with its length.
        // The two buzzes start at 0.01 and at 0.01 + 0.16 l.
        add_tone(c, at, 0.12f * l, hz, hz, 0, 0.005f, 1e9f, 0.5f, Wave::Square);
        add_tone(c, at, 0.12f * l, hz * 1.5f, hz * 1.5f, 0, 0.005f, 1e9f, 0.25f);
    }
    return c;
}

Canvas nightvision(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.22f), l = 1 / std::sqrt(p);
    // Anything other than "off" is the switching-on sound. The two mirror each other: on climbs
    // from 300 to 2600 Hz, off drops from 2400 to 200 and is shorter.
    const bool off = t.kind == "off";
    Canvas c((off ? 0.6f : 0.85f) * l);
    add_click(c, 0.005f, 2000 * p, 0.005f, 0.5f, r);
    if (off) {
        add_tone(c, 0.02f, 0.55f * l, 2400 * p, 200 * p, 0.15f * l, 0.005f, 0.25f * l, 0.5f);
        add_tone(c, 0.02f, 0.4f * l, 120, 120, 0, 0.01f, 0.1f * l, 0.2f, Wave::Saw);
    } else {
        add_tone(c, 0.02f, 0.8f * l, 300 * p, 2600 * p, 0.25f * l, 0.02f, 0.6f * l, 0.5f);
        add_tone(c, 0.02f, 0.8f * l, 120, 120, 0, 0.1f, 0.6f * l, 0.25f, Wave::Saw);
    }
    return c;
}

Canvas weapon_swap(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.25f), l = 1 / std::sqrt(p);
    Canvas c(0.4f * l);
    add_sweep(c, 0, 0.18f * l, 700 * p, 1500 * p, 1.2f, 0.5f, r);
    // The click lands just before the sweep ends, so the movement seems to stop against it.
    add_click(c, 0.16f * l, 1800 * p, 0.015f, 1.0f, r);
    add_click(c, 0.2f * l, 3200 * p, 0.006f, 0.5f, r);
    add_tone(c, 0.16f * l, 0.1f, 250 * p, 250 * p, 0, 0.001f, 0.02f, 0.3f);
    return c;
}

Canvas aim(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.25f), l = 1 / std::sqrt(p);
    Canvas c(0.4f * l);
    add_sweep(c, 0, 0.2f * l, 500 * p, 1200 * p, 1, 0.35f, r);
    add_click(c, 0.14f * l, 4200 * p, 0.004f, 0.5f, r);
    add_sweep(c, 0.12f * l, 0.2f * l, 2000 * p, 3500 * p, 6, 0.35f, r);
    add_bell(c, 0.17f * l, 5200 * p, 0.03f, 0.2f);
    return c;
}

// Two thumps 0.16 s apart, the second lower and softer. The spacing is not scaled by the callers'
// length factor, and the pair takes up 0.31 s from `at`.
void heartbeat(Canvas& c, float at, float gain) {
    add_tone(c, at, 0.15f, 70, 50, 0.03f, 0.003f, 0.06f, gain);
    add_tone(c, at + 0.16f, 0.15f, 65, 45, 0.03f, 0.003f, 0.06f, gain * 0.7f);
}

// Four unrelated sounds behind one name: rage, invi and revive return from their own branches, and
// any other kind is heard as regen.
Canvas perk(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.22f), l = 1 / std::sqrt(p);
    if (t.kind == "rage") {
        Canvas c(1.3f * l);
        heartbeat(c, 0.0f, 0.8f);
        heartbeat(c, 0.5f * l, 0.9f);
        add_tone(c, 0.1f, 1.1f * l, 55 * p, 220 * p, 0.4f * l, 0.2f, 0.5f * l, 0.35f, Wave::Saw);
        VoiceStyle s;
        s.formant_scale = 0.7f, s.growl_hz = 35, s.growl_depth = 0.6f, s.drive = 4, s.edge = 0.1f;
        add_voice(c, 0.3f * l, {{0.9f * l, 80 * p, 140 * p, Vowel::A, 1, 0.3f}}, s, 0.8f, r);
        // Drives the finished mix, so heartbeats, drone and voice distort together; layers added
        // after this would stay undistorted.
        saturate(c.s, 1.5f);
        return c;
    }
    if (t.kind == "invi") {
        Canvas c(1.0f * l);
        add_sweep(c, 0, 0.8f * l, 4000 * p, 500 * p, 3, 0.6f, r);
        add_tone(c, 0.02f, 0.9f * l, 1800 * p, 600 * p, 0.3f * l, 0.05f, 0.3f * l, 0.3f);
        // Almost the same tone as the one above: the pair beats about 7 times a second at the
        // start and 3 at the end, which gives the shimmer.
        add_tone(c, 0.02f, 0.9f * l, 1807 * p, 603 * p, 0.3f * l, 0.05f, 0.3f * l, 0.3f);
        return c;
    }
    if (t.kind == "revive") {
        Canvas c(1.9f * l);
        heartbeat(c, 0.0f, 0.9f);
        heartbeat(c, 0.6f * l, 0.9f);
        // The notes of an A major chord, coming in together once both heartbeats have been heard.
        for (float hz : {440.0f, 554.0f, 659.0f})
            add_tone(c, 0.9f * l, 1.0f * l, hz * p, hz * p, 0, 0.3f, 0.35f * l, 0.3f);
        add_bell(c, 1.2f * l, 1760 * p, 0.15f, 0.3f);
        return c;
    }
    Canvas c(1.2f * l);  // regen: a rising shimmer
    // Semitones above 660 Hz, ending an octave up at 1320. The loop below runs over exactly these
    // six.
    const int steps[] = {0, 2, 4, 7, 9, 12};
    for (int k = 0; k < 6; ++k)
        add_bell(c, 0.08f * l * k, 660 * p * std::pow(2.0f, steps[k] / 12.0f), 0.08f, 0.4f);
    add_sweep(c, 0, 1.0f * l, 2000 * p, 6000 * p, 2, 0.25f, r);
    add_tone(c, 0, 1.15f * l, 330 * p, 330 * p, 0, 0.3f, 0.4f * l, 0.25f);
    return c;
}

Canvas sprint(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f), l = 1 / std::pow(p, 0.7f);
    Canvas c(0.75f * l);
    add_sweep(c, 0, 0.45f * l, 300 * p, 2200 * p, 1.2f, 0.8f, r);
    add_tone(c, 0.02f, 0.5f * l, 220 * p, 880 * p, 0.2f * l, 0.05f, 0.3f * l, 0.35f,
             Wave::Triangle);
    add_noise(c, 0.35f * l, 0.3f * l, r, Biquad::bandpass(1500 * p, 1.2f), 0.05f, 0.12f * l, 0.35f);
    return c;
}

Canvas pickup(Take& t) {
    Rng& r = t.rng;
    const float p = t.vary(0.3f), l = 1 / std::pow(p, 0.7f);
    Canvas c(0.3f * l);
    add_tone(c, 0, 0.09f * l, 660 * p, 660 * p, 0, 0.002f, 0.05f * l, 0.6f, Wave::Triangle);
    // The second note is a fifth above the first and starts before that one has ended, so the two
    // read as a single upward blip.
    add_tone(c, 0.07f * l, 0.16f * l, 990 * p, 990 * p, 0, 0.002f, 0.09f * l, 0.7f, Wave::Triangle);
    add_sweep(c, 0, 0.12f * l, 1500 * p, 3000 * p, 1, 0.25f, r);
    return c;
}

}  // namespace

namespace {

// The table that joins a family's name to its recipe and the kinds it offers. It is built on the
// first call and lives until the program ends, so the reference stays valid. To add a sound, write
// its recipe above and give it a row here.
const std::vector<Family>& game_families() {
    // "pistol" and "sniper" are also read, as "scot" and "m700".
    static const std::vector<const char*> kGuns = {"scot",    "eagle", "smg",  "ak47",
                                                   "shotgun", "m60",   "m700", "police"};
    // The kinds for the five voice families; a new creature needs its branch in throat_for as
    // well, or it sounds like the zombie.
    static const std::vector<const char*> kThroats = {"zombie", "piggy", "gorilla", "foxy"};
    // The flag after the number is true for heli, music and ambience, the recipes that return a
    // canvas made as a loop; keep the two in step.
    static const std::vector<Family> kFamilies = {
        {"shot", shot, 0.95f, false, kGuns},
        {"reload", reload, 0.7f, false, kGuns},
        {"empty", dry_fire, 0.5f, false, {}},
        {"stab", stab, 0.8f, false, {}},
        {"swing", swing, 0.6f, false, {}},
        {"roar", roar, 0.85f, false, kThroats},
        {"scream", scream, 0.8f, false, kThroats},
        {"death", death, 0.85f, false, kThroats},
        {"groan", groan, 0.7f, false, kThroats},
        {"rage", rage, 0.9f, false, kThroats},
        {"step", step, 0.5f, false, {"dirt", "grass", "stone", "wood", "sand", "asphalt"}},
        {"hit", hit, 0.7f, false, {"flesh", "ground", "object", "metal", "wood", "case"}},
        {"hurt", hurt, 0.8f, false, {}},
        {"explosion",
         explosion,
         0.95f,
         false,
         {"grenade", "barrel", "bomb", "gorilla", "piggy"},
         true},
        {"throw", throw_grenade, 0.6f, false, {}},
        {"heli", heli, 0.75f, true, {}},
        {"flyover", flyover, 0.75f, false, {"heli"}},
        {"music", music, 0.55f, true, {}},
        {"ambience", ambience, 0.6f, true, {"town", "island", "training"}},
        {"radio", radio, 0.7f, false, {"newwave", "heli", "spotted", "die", "boss"}},
        {"click", click, 0.4f, false, {}},
        {"select", select_chime, 0.5f, false, {}},
        {"buy", buy, 0.6f, false, {}},
        {"error", ui_error, 0.5f, false, {}},
        {"nightvision", nightvision, 0.5f, false, {"on", "off"}},
        {"swap", weapon_swap, 0.6f, false, {}},
        {"aim", aim, 0.5f, false, {}},
        {"perk", perk, 0.75f, false, {"rage", "regen", "invi", "revive"}},
        {"sprint", sprint, 0.6f, false, {}},
        {"pickup", pickup, 0.55f, false, {}},
    };
    return kFamilies;
}

}  // namespace

void register_game_sounds() {
    // The initialiser of a local static runs once, so calling this again adds no family a second
    // time.
    static const bool done = [] {
        for (const Family& f : game_families()) add_family(f);
        return true;
    }();
    (void)done;
}

}  // namespace zd
