// The synthesiser as the engine gives it: no sound names of its own, families added by the game,
// and a click (plus an error from the clip library) for a name nobody knows.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/clip_library.h"
#include "platform/log.h"

namespace zd {
namespace {

// The Take goes unused, so repeated calls build the same tone. Its 0.2 s length, against the 0.5 s
// of test_hum, is how a test tells which maker a family is using.
synth::Canvas test_beep(synth::Take&) {
    synth::Canvas c(0.2f);
    synth::add_tone(c, 0, 0.2f, 440, 440, 0, 0.01f, 0.05f, 1.0f);
    return c;
}
synth::Canvas test_hum(synth::Take&) {
    synth::Canvas c(0.5f);
    synth::add_tone(c, 0, 0.5f, 110, 110, 0, 0.01f, 0.3f, 1.0f);
    return c;
}

// Takes the absolute value first, so a negative swing counts as much as a positive one. A clip
// with no samples gives 0, which fails the checks for a minimum level.
float peak_of(const PcmClip& c) {
    float p = 0;
    for (float v : c.samples) p = std::max(p, std::fabs(v));
    return p;
}

TEST(Synth, AnUnknownFamilyGivesAShortQuietClick) {
    // The names cover the empty string, separators with nothing in front, and unknown words with
    // and without a number after them.
    for (std::string name : {"", "_", "bogus", "zzz_1", "shots_ak47", "__roar"}) {
        SCOPED_TRACE("'" + name + "'");
        const PcmClip c = synthesize_clip(name);
        EXPECT_FALSE(c.loopable);
        EXPECT_GE(c.seconds(), 0.03f);
        EXPECT_LE(c.seconds(), 0.1f);
        EXPECT_GT(peak_of(c), 0.05f);
        EXPECT_LE(peak_of(c), 0.3f);
        // The last sample has to be close to zero, so the sound does not stop on a step.
        EXPECT_LT(std::fabs(c.samples.back()), 0.01f);
        EXPECT_FALSE(synth_knows(name));
    }
    EXPECT_TRUE(clip_kinds("bogus").empty());
}

TEST(Synth, AFamilyAddedIsUsedAndAddingItAgainReplacesIt) {
    synth::add_family({"testbeep", test_beep, 0.5f, false, {"high"}});
    // The family is found with a kind and a number after it, and in capitals too.
    EXPECT_TRUE(synth_knows("testbeep_high_2"));
    EXPECT_TRUE(synth_knows("TESTBEEP"));
    // test_beep and test_hum both add their tone with a last argument of 1.0, yet the peaks come
    // out at 0.5 and 0.4, the levels given to add_family.
    EXPECT_NEAR(peak_of(synthesize_clip("testbeep_1")), 0.5f, 1e-4f);
    EXPECT_NEAR(synthesize_clip("testbeep").seconds(), 0.2f, 0.01f);
    // Counted after the first add, so an equal count later proves that the second add took over
    // the entry. The new length, level, ducking and empty kind list then show that nothing of the
    // old entry remains.
    const auto count = synth::families().size();
    synth::add_family({"testbeep", test_hum, 0.4f, false, {}, true});
    EXPECT_EQ(synth::families().size(), count);
    const PcmClip c = synthesize_clip("testbeep");
    EXPECT_NEAR(c.seconds(), 0.5f, 0.01f);
    EXPECT_NEAR(peak_of(c), 0.4f, 1e-4f);
    EXPECT_TRUE(c.ducks_music);
    EXPECT_TRUE(clip_kinds("testbeep").empty());
}

TEST(ClipLibrary, AnUnknownNameIsReportedOnceByNameAndStillSounds) {
    std::vector<std::string> errors;
    capture_errors(&errors);
    ClipSound a = clip_library().get("nosuchfamily_groan_3");
    ClipSound b = clip_library().get("nosuchfamily_groan_3");
    // The capture points at a local vector, so it is ended before the checks; an ASSERT that
    // returned early would otherwise leave it pointing at a destroyed object.
    capture_errors(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'nosuchfamily_groan_3'"), std::string::npos) << errors[0];
    EXPECT_FALSE(a.known);
    ASSERT_TRUE(a.pcm);
    EXPECT_GT(peak_of(*a.pcm), 0.05f);  // a click, not silence
    EXPECT_EQ(a.pcm, b.pcm);            // made once
    EXPECT_FALSE(clip_library().knows("nosuchfamily_groan_3"));
    EXPECT_FALSE(clip_library().knows(""));
}

TEST(ClipLibrary, AFamilyNameIsKnownAndMadeOnce) {
    synth::add_family({"testchirp", test_beep, 0.5f, false, {}});
    std::vector<std::string> errors;
    capture_errors(&errors);
    ClipSound a = clip_library().get("testchirp_2");
    capture_errors(nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(a.known);
    EXPECT_FALSE(a.recording);
    // Comparing the pointers, not the samples, shows that the other spelling reaches the clip
    // already made.
    EXPECT_EQ(clip_library().get("TestChirp_2").pcm, a.pcm);
    EXPECT_TRUE(clip_library().knows("testchirp_9"));
}

}  // namespace
}  // namespace zd
