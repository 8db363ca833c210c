// The menu's sound: volume sliders drive the engine's mixer and are kept in the store; the two
// interface sounds play once each on the manager's source.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu_fixture.h"
#include "progress/prefs_keys.h"

namespace zd::test {
namespace {

namespace keys = prefs_keys;

// Checks that each volume slider, its mixer parameter and its store key stay in step, and that the
// interface sounds and the static instance behave. Each row of the table ties the three together,
// so the tests loop over rows instead of repeating themselves. Values flow from store to slider
// and mixer at creation, and from slider to mixer and store on a change.
struct Volume {
    UiSlider* MenuWorld::*slider;
    const char* parameter;
    const char* key;
};
// The order matters: the stored-volume test matches its expected values to these rows by index.
const Volume kVolumes[] = {{&MenuWorld::master, "Master", keys::s_master},
                           {&MenuWorld::music_slider, "Music", keys::s_music},
                           {&MenuWorld::sfx, "Sfx", keys::s_sfx}};

TEST(MusicManagerTest, FirstLaunchLeavesEverySliderAtFullVolume) {
    MenuWorld w;
    w.begin();
    EXPECT_EQ(Music_manager::instance, w.music);
    // The manager finds the engine's mixer by itself; the fixture never sets this field.
    EXPECT_EQ(w.music->mix, &w.engine.audio);
    for (const Volume& v : kVolumes) {
        SCOPED_TRACE(v.key);
        EXPECT_FLOAT_EQ((w.*v.slider)->value(), 0);
        EXPECT_FLOAT_EQ(w.engine.audio.mixer(v.parameter), 0);
    }
}

TEST(MusicManagerTest, StoredVolumesReachTheSlidersAndTheMixer) {
    MenuWorld w;
    // Stored before begin(), because the creation hooks are what read them.
    w.store().set_float(keys::s_master, -20);
    w.store().set_float(keys::s_music, -40.5f);
    w.store().set_float(keys::s_sfx, -80);
    w.begin();
    const float expected[] = {-20, -40.5f, -80};
    for (int i = 0; i < 3; ++i) {
        const Volume& v = kVolumes[i];
        SCOPED_TRACE(v.key);
        EXPECT_FLOAT_EQ((w.*v.slider)->value(), expected[i]);
        EXPECT_FLOAT_EQ(w.engine.audio.mixer(v.parameter), expected[i]);
        // Loading must leave the stored values as they were.
        EXPECT_FLOAT_EQ(w.store().get_float(v.key), expected[i]);
    }
}

TEST(MusicManagerTest, EachSliderDrivesItsOwnMixerParameterAndKey) {
    for (const Volume& v : kVolumes) {
        SCOPED_TRACE(v.key);
        // A new world for each slider, so a key found in the store can only come from the slider
        // under test.
        MenuWorld w;
        w.begin();
        (w.*v.slider)->set_value(-33.5f);
        EXPECT_FLOAT_EQ(w.engine.audio.mixer(v.parameter), -33.5f);
        EXPECT_FLOAT_EQ(w.store().get_float(v.key), -33.5f);
        for (const Volume& other : kVolumes) {
            if (&other == &v) continue;
            // Moving one slider must not save the other two, and starting the menu does not write
            // default volumes.
            EXPECT_FALSE(w.store().has_key(other.key)) << other.key;
            EXPECT_FLOAT_EQ(w.engine.audio.mixer(other.parameter), 0) << other.parameter;
        }
        // Out of range values are held at the slider's end.
        (w.*v.slider)->set_value(12);
        // 12 lies above the upper end of 0, so the slider passes on 0, and the mixer and the store
        // both receive the limited value.
        EXPECT_FLOAT_EQ(w.engine.audio.mixer(v.parameter), 0);
        EXPECT_FLOAT_EQ(w.store().get_float(v.key), 0);
    }
}

TEST(MusicManagerTest, InterfaceSoundsPlayOnceEachAndOverlap) {
    MenuWorld w;
    w.begin();
    // Drops anything played during start-up so that the count below is exact.
    w.engine.audio.clear_plays();
    w.music->sound_click();
    w.music->sound_select();
    w.music->sound_click();
    const auto& plays = w.engine.audio.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "click");
    EXPECT_EQ(plays[1].clip, "select");
    EXPECT_EQ(plays[2].clip, "click");
    for (const PlayRecord& r : plays) {
        // One-shot plays do not cut each other off, which is why one source is enough for
        // overlapping sounds.
        EXPECT_TRUE(r.one_shot);
        EXPECT_EQ(r.source, "SettingsManager");
    }
}

TEST(MusicManagerTest, InstanceEndsWithItsScene) {
    MenuWorld w;
    w.begin();
    ASSERT_EQ(Music_manager::instance, w.music);
    // Replacing the scene destroys the manager, so w.music must not be used after this line.
    w.engine.start_empty_scene("next");
    EXPECT_EQ(Music_manager::instance, nullptr);
}

}  // namespace
}  // namespace zd::test
