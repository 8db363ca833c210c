// The game's sound recipes, heard through the synthesiser.
#include "audio/sound_recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace zd {
namespace {

// Runs while the program's globals are set up, before any test starts, because the tests below
// need the game's families registered. The comma expression exists to give the call a value to
// initialise with.
const bool kGameSounds = (register_game_sounds(), true);

// Measurements that stand in for what a listener hears. An empty clip leaves them all at 0.
struct Features {
    float seconds = 0, peak = 0, rms = 0, mean = 0;
    float crossings = 0;  // zero crossings per second: rises with pitch and with noise brightness
    float centre = 0;     // energy-weighted mean time, seconds: where the sound sits in its clip
};

// Gathers everything in one pass, with the sums in double so that long clips do not lose small
// samples to rounding.
Features measure(const PcmClip& c) {
    Features f;
    f.seconds = c.seconds();
    double sum = 0, energy = 0, weighted = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const double v = c.samples[i];
        sum += v;
        energy += v * v;
        // Weighted by the square of the sample, so positive and negative halves of a wave add up
        // instead of cancelling.
        weighted += v * v * static_cast<double>(i);
        f.peak = std::max(f.peak, static_cast<float>(std::fabs(v)));
        // Zero counts as positive, so 0.1, 0, -0.1 is one crossing and not two. A steady tone
        // crosses twice per cycle: 100 Hz gives about 200 a second.
        if (i > 0 && (c.samples[i] >= 0) != (c.samples[i - 1] >= 0)) ++crossings;
    }
    // At least 1, so an empty clip does not divide by zero.
    const double n = std::max<std::size_t>(1, c.samples.size());
    f.mean = static_cast<float>(sum / n);
    f.rms = static_cast<float>(std::sqrt(energy / n));
    f.crossings = static_cast<float>(crossings / std::max(1e-6f, f.seconds));
    // weighted / energy is a sample index, and the rate turns it into seconds: energy gathered
    // round sample 11025 at 22050 Hz gives 0.5. A silent clip has no centre and reports 0.
    f.centre = energy > 0 ? static_cast<float>(weighted / energy / c.sample_rate) : 0.0f;
    return f;
}

// Clips by name, made once per test process (the determinism test calls the synthesiser itself).
const PcmClip& clip(const std::string& name) {
    // A std::map does not move its entries when others are added, so the references handed out
    // stay good. differ_clearly() holds two at once.
    static std::map<std::string, PcmClip> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, synthesize_clip(name)).first;
    return it->second;
}

// Zero-lag correlation over the common length, normalised by each clip's whole energy.
float correlation(const PcmClip& a, const PcmClip& b) {
    // The energies cover each clip in full while the products cover the overlap alone. A short
    // clip that equals the start of a long one with four times its energy therefore scores 1 /
    // sqrt(1 * 4) = 0.5, not 1.
    double ab = 0, aa = 0, bb = 0;
    for (float v : a.samples) aa += v * v;
    for (float v : b.samples) bb += v * v;
    const std::size_t n = std::min(a.samples.size(), b.samples.size());
    for (std::size_t i = 0; i < n; ++i) ab += a.samples[i] * b.samples[i];
    // A silent clip counts as fully alike, so it cannot pass as different from anything.
    return aa > 0 && bb > 0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 1.0f;
}

// The gap as a share of the larger value: 2 and 2.5 give 0.5 / 2.5 = 0.2. The tiny floor makes two
// zeros give 0 instead of dividing by zero.
float relative_gap(float x, float y) {
    return std::fabs(x - y) / std::max({std::fabs(x), std::fabs(y), 1e-6f});
}

// Two clips sound clearly different: their waveforms do not line up, and at least one thing a
// listener hears (length, pitch or brightness, where the energy sits) is apart by 4 % or more.
::testing::AssertionResult differ_clearly(const std::string& x, const std::string& y) {
    const PcmClip &a = clip(x), &b = clip(y);
    const Features fa = measure(a), fb = measure(b);
    const float corr = correlation(a, b);
    const float gap =
        std::max({relative_gap(fa.seconds, fb.seconds), relative_gap(fa.crossings, fb.crossings),
                  relative_gap(fa.centre, fb.centre)});
    // The absolute value matters: a clip turned upside down correlates at -1 yet sounds the same.
    // Both conditions must hold, since a mere shift in time also lowers the correlation while
    // length and pitch stay equal.
    if (std::fabs(corr) < 0.5f && gap >= 0.04f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << x << " vs " << y << ": correlation " << corr << ", largest feature gap " << gap;
}

// Takes the family, not the whole name: "heli" loops, but "flyover_heli" belongs to "flyover" and
// plays once. A new looping family must be added here, or the loop check on its clips fails.
bool is_loop_family(const std::string& family) {
    return family == "heli" || family == "music" || family == "ambience";
}

// Every family alone, with each kind it knows, and numbered variants.
std::vector<std::string> all_names() {
    // For the family "shot" this gives "shot", then names such as "shot_ak47_7", then "shot_1" to
    // "shot_3". The 7 checks that a kind and a variant number work together.
    std::vector<std::string> names;
    for (const std::string& f : clip_families()) {
        names.push_back(f);
        for (const std::string& k : clip_kinds(f)) names.push_back(f + "_" + k + "_7");
        for (int v = 1; v <= 3; ++v) names.push_back(f + "_" + std::to_string(v));
    }
    return names;
}

// The part before the first underscore. Without one, find() gives npos and substr() returns the
// whole name, so "heli" is its own family.
std::string family_of(const std::string& name) {
    return name.substr(0, name.find('_'));
}

TEST(GameSounds, TheGameCuesAllHaveARecipe) {
    // The clip names the game's scenes use for their cues; none may fall back to the unknown click.
    const std::vector<std::string> cues = {"shot_scot",
                                           "shot_eagle",
                                           "shot_smg",
                                           "shot_ak47",
                                           "shot_shotgun",
                                           "shot_m60",
                                           "shot_m700",
                                           "shot_police",
                                           "reload_scot",
                                           "reload_ak47",
                                           "reload_shotgun",
                                           "reload_m700",
                                           "empty",
                                           "stab_1",
                                           "swing",
                                           "roar_1",
                                           "death_1",
                                           "scream_1",
                                           "groan_1",
                                           "roar_gorilla",
                                           "death_piggy",
                                           "rage_piggy",
                                           "rage_gorilla",
                                           "rage_foxy",
                                           "step_1",
                                           "step_grass",
                                           "hit_flesh",
                                           "hit_ground",
                                           "hit_object",
                                           "hurt_1",
                                           "explosion_grenade",
                                           "explosion_barrel",
                                           "explosion_gorilla",
                                           "explosion_piggy",
                                           "throw",
                                           "heli",
                                           "flyover_heli",
                                           "music",
                                           "radio_newwave",
                                           "radio_heli",
                                           "radio_spotted",
                                           "radio_die",
                                           "radio_boss",
                                           "click",
                                           "select",
                                           "buy",
                                           "error",
                                           "nightvision_on",
                                           "nightvision_off",
                                           "swap",
                                           "aim",
                                           "perk_rage",
                                           "perk_regen",
                                           "perk_invi",
                                           "perk_revive",
                                           "sprint",
                                           "pickup"};
    const std::vector<std::string> families = clip_families();
    // What the synthesiser gives for a name it has no recipe for; a cue with these same samples
    // has fallen back to it.
    const PcmClip unknown = synthesize_clip("no_such_sound");
    for (const std::string& cue : cues) {
        // The family must be registered, and the samples must also differ from the fallback, which
        // catches a cue whose family exists but yields no sound of its own.
        EXPECT_NE(std::find(families.begin(), families.end(), family_of(cue)), families.end())
            << cue;
        EXPECT_NE(synthesize_clip(cue).samples, unknown.samples) << cue;
    }
    // A gun's name could pass the checks above without being a kind its family knows, so the guns
    // are looked up by name as well.
    for (std::string kind : {"scot", "eagle", "smg", "ak47", "shotgun", "m60", "m700", "police"}) {
        const std::vector<std::string> kinds = clip_kinds("shot");
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    }
}

TEST(GameSounds, EveryClipIsAudibleBoundedAndSensiblyLong) {
    for (const std::string& name : all_names()) {
        SCOPED_TRACE(name);
        const PcmClip& c = clip(name);
        const Features f = measure(c);
        EXPECT_EQ(c.sample_rate, 22050);
        // The flag and the list in is_loop_family() must agree in both directions: a one-shot
        // marked as loopable fails just as a loop left unmarked does.
        EXPECT_EQ(c.loopable, is_loop_family(family_of(name)));
        EXPECT_GT(f.rms, 0.02f);
        EXPECT_GT(f.peak, 0.3f);
        // ASSERT stops at the first bad sample instead of printing one message for each. The
        // isfinite test reports NaN and infinity as what they are.
        for (float v : c.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << v;
        EXPECT_GE(f.seconds, 0.05f);
        // An ambience's bed runs long, and a fly-over lasts the flight it goes with.
        const std::string family = family_of(name);
        // The order of the choices matters: an ambience is loopable too, so it has to be picked
        // out before the general limit of 6.2 s for loops applies.
        EXPECT_LE(f.seconds, family == "ambience"  ? 30.0f
                             : family == "flyover" ? 9.5f
                             : c.loopable          ? 6.2f
                                                   : 4.0f);
    }
}

TEST(GameSounds, ClipsHaveNoDcAndStartAndStopWithoutAClick) {
    // 22050 samples a second is 22.05 a millisecond, rounded down.
    const int ms = 22;  // samples in one millisecond
    for (const std::string& name : all_names()) {
        SCOPED_TRACE(name);
        const PcmClip& c = clip(name);
        const std::vector<float>& s = c.samples;
        // A constant offset wastes headroom and makes a thump when playback starts or stops.
        EXPECT_LT(std::fabs(measure(c).mean), 0.005f);
        // A loop has no fade at its ends, since a fade would be heard on each round. Its two end
        // samples just have to be near zero, and the seam itself is checked in the next test.
        if (c.loopable) {
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            EXPECT_LT(std::fabs(s.back()), 0.05f);
            continue;
        }
        // The first 11 samples, about half a millisecond, may rise to 0.1, which leaves room for a
        // sharp attack. The last 22 must stay under 0.05, so the tail has died away by then.
        for (int i = 0; i < ms / 2; ++i) ASSERT_LT(std::fabs(s[i]), 0.1f) << "sample " << i;
        for (int i = 0; i < ms; ++i)
            ASSERT_LT(std::fabs(s[s.size() - 1 - i]), 0.05f) << "from end " << i;
    }
}

TEST(GameSounds, LoopsJoinTheirEndToTheirStartWithoutASeam) {
    for (std::string name :
         {"heli", "heli_2", "music", "music_3", "ambience_town", "ambience_island"}) {
        SCOPED_TRACE(name);
        const std::vector<float> s = synthesize_clip(name).samples;
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile of the steps between neighbouring samples: of 1000 sorted steps, the
        // one at index 990. Using the largest step would let a single click inside the loop excuse
        // one at the seam.
        const float typical_big_step = steps[steps.size() * 99 / 100];
        // On repeat, the last sample is followed by the first, so this difference is the step
        // heard at the join.
        EXPECT_LE(std::fabs(s.front() - s.back()), typical_big_step);
        // The loop is not silent at its seam for long: it is one piece, not a faded clip.
        float around_seam = 0;
        // 2205 samples are a tenth of a second at 22050 Hz, taken from both ends.
        for (std::size_t i = 0; i < 2205; ++i)
            around_seam = std::max({around_seam, std::fabs(s[i]), std::fabs(s[s.size() - 1 - i])});
        EXPECT_GT(around_seam, 0.02f);
    }
}

TEST(GameSounds, TheSameNameAlwaysGivesTheSameSamples) {
    const std::vector<std::string> names = {"shot_ak47", "roar_3", "radio_spotted_2", "heli",
                                            "music"};
    // Made in order with direct calls, not through clip(), whose stored copies would match
    // themselves. The rounds below go backwards, so each clip follows different neighbours than it
    // did the first time.
    std::vector<std::vector<float>> first;
    for (const std::string& n : names) first.push_back(synthesize_clip(n).samples);
    // Interleaved and repeated calls: nothing carries over from one clip to the next.
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = names.size(); i-- > 0;)
            EXPECT_EQ(synthesize_clip(names[i]).samples, first[i]) << names[i];
    EXPECT_EQ(synthesize_clip("Shot_AK47").samples, first[0]);  // names are read case-blind
}

TEST(GameSounds, NumberedVariantsOfEachFamilyDifferClearly) {
    // Numbers 1 to 4 make six pairs in each family. Content can then give several variants of a
    // sound without the listener hearing one repeated.
    for (const std::string& f : clip_families())
        for (int i = 1; i <= 4; ++i)
            for (int j = i + 1; j <= 4; ++j)
                EXPECT_TRUE(
                    differ_clearly(f + "_" + std::to_string(i), f + "_" + std::to_string(j)));
}

TEST(GameSounds, KindsOfAFamilyDifferClearly) {
    // A family with fewer than two kinds has no pair to compare and passes.
    for (const std::string& f : clip_families()) {
        const std::vector<std::string> kinds = clip_kinds(f);
        for (std::size_t i = 0; i < kinds.size(); ++i)
            for (std::size_t j = i + 1; j < kinds.size(); ++j)
                EXPECT_TRUE(differ_clearly(f + "_" + kinds[i], f + "_" + kinds[j]));
    }
}

TEST(GameSounds, FamiliesDifferFromEachOther) {
    // Compares the bare family names, so each family's default sound must stand apart from the
    // others' defaults. A new family is compared with all the existing ones.
    const std::vector<std::string> families = clip_families();
    for (std::size_t i = 0; i < families.size(); ++i)
        for (std::size_t j = i + 1; j < families.size(); ++j)
            EXPECT_TRUE(differ_clearly(families[i], families[j]));
}

// The supply helicopter's cue follows the flight the case's fly-over draws: heard coming, loudest
// as it crosses over the drop at 3.5 s, going away and gone by 9 s; a little higher in pitch
// while it comes than once it has passed.
TEST(GameSounds, TheHelicopterComesPassesOverAndGoes) {
    const PcmClip& c = clip("flyover_heli");
    // Measures a slice of the clip given in seconds: 0.8 to 1.6 is samples 17640 to 35280. The end
    // is clamped to the clip's length but the start is not, so `from` must lie inside the clip.
    // The rate has to be copied, as measure() needs it for times and crossings.
    auto window = [&](float from, float to) {
        PcmClip w;
        w.sample_rate = c.sample_rate;
        const auto a = static_cast<std::size_t>(from * c.sample_rate);
        const auto b = std::min(c.samples.size(), static_cast<std::size_t>(to * c.sample_rate));
        w.samples.assign(c.samples.begin() + static_cast<std::ptrdiff_t>(a),
                         c.samples.begin() + static_cast<std::ptrdiff_t>(b));
        return measure(w);
    };
    // Three slices of equal length, 0.8 s each, so their figures compare directly. The middle one
    // is centred on the crossing at 3.5 s.
    const Features coming = window(0.8f, 1.6f), over = window(3.1f, 3.9f),
                   going = window(7.0f, 7.8f);
    EXPECT_NEAR(measure(c).seconds, 9.0f, 0.05f);
    EXPECT_GT(over.rms, coming.rms * 1.5f) << "louder over the drop than on its way in";
    EXPECT_GT(over.rms, going.rms * 2.0f) << "and than going away";
    // 4.5 s is the middle of the 9 s clip, so the energy must lean towards the first half.
    EXPECT_LT(measure(c).centre, 4.5f) << "the loudness sits round the crossing";
    // Crossings stand in for pitch here. The 3 % margin asks for a real drop, as the Doppler
    // effect gives, and not a chance difference between two slices.
    EXPECT_GT(coming.crossings, going.crossings * 1.03f) << "higher coming than going";
}

}  // namespace
}  // namespace zd
