// The world cues: each plays once on the manager's own source, layered over the others.
#include <gtest/gtest.h>

#include "run/run_fixture.h"

namespace zd::test {
namespace {

// Calls the cue methods of the music manager in a small test world and reads back what the audio
// engine logged. The director and the spawner are left out and the log is cleared before the calls
// under test, so that the log holds just the cues asked for. The first test fires five cues in one
// frame; the second goes through further cues one by one and ends with an emptied clip list.
TEST(CueTest, CuesInOneFrameAllSoundOnTheManagersSource) {
    RunOptions o;
    o.with_director = false;
    o.with_spawner = false;
    RunWorld w(o);
    w.begin();
    ASSERT_EQ(Music_ingame_manager::instance, w.music);
    w.engine.audio.clear_plays();
    w.music->sound_helicopter();
    w.music->sound_voice_heli();
    w.music->sound_relax();
    w.music->sound_hit();
    w.music->sound_take_resource();
    const auto& plays = w.engine.audio.plays();
    ASSERT_EQ(plays.size(), 5u);
    EXPECT_EQ(w.played()[0], "heli_rotor");
    EXPECT_EQ(w.played()[1], "radio_heli_1");
    EXPECT_EQ(w.played()[2], "music_rest");
    // This cue has two clips to choose from, so either one is right.
    EXPECT_TRUE(w.played()[3] == "hit_flesh_1" || w.played()[3] == "hit_flesh_2");
    EXPECT_EQ(w.played()[4], "pickup_1");
    // One-shot plays can overlap on a source, which is how five cues sound together on this one.
    for (const PlayRecord& r : plays) {
        EXPECT_TRUE(r.one_shot);
        EXPECT_EQ(r.source, "world_cues");
    }
}

TEST(CueTest, EveryNamedCuePlaysItsOwnClip) {
    RunOptions o;
    o.with_director = false;
    o.with_spawner = false;
    RunWorld w(o);
    w.begin();
    Music_ingame_manager& m = *w.music;
    struct Case {
        void (Music_ingame_manager::*cue)();
        const char* clip;
    };
    const Case cases[] = {
        {&Music_ingame_manager::sound_voice_die, "radio_die_1"},
        {&Music_ingame_manager::sound_voice_new_wave, "radio_newwave_1"},
        {&Music_ingame_manager::sound_voice_spotted, "radio_spotted_1"},
        {&Music_ingame_manager::sound_boss_coming, "radio_boss_1"},
        {&Music_ingame_manager::sound_hit_ground, "hit_ground_1"},
        {&Music_ingame_manager::sound_hit_object, "hit_object_1"},
        {&Music_ingame_manager::sound_zombie_hit_player, "hurt_1"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison proves that the cue played one clip and nothing
        // more.
        w.engine.audio.clear_plays();
        (m.*c.cue)();
        EXPECT_EQ(w.played(), std::vector<std::string>{c.clip});
    }
    // An empty array stays silent.
    m.voice_die.clear();
    // Without this, the last case's clip would still be in the log.
    w.engine.audio.clear_plays();
    m.sound_voice_die();
    EXPECT_TRUE(w.played().empty());
}

}  // namespace
}  // namespace zd::test
