/*
 * Steps fight_music in frames of 0.1 s under a hand-made run, so that its volume can be checked
 * against the fade time. The music follows gamemanager::instance: while is_relax is false the loop
 * rises to its set volume, while it is true the loop sinks and stops, and without an instance
 * nothing plays. The pointer is global, so each test sets the state it needs.
 */
#include "run/fight_music.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "run/gamemanager.h"

namespace zd {
namespace {

// The fight's loop rises while a day is fought, falls away in a rest and stops there.
TEST(FightMusic, PlaysThroughADayAndFadesOutInTheRest) {
    Engine e;
    Scene& s = e.start_empty_scene("fight");
    SceneObject& o = s.create("music");
    AudioSource& src = o.add<AudioSource>();
    src.clip = {"music_fight"};
    src.loop = true;
    // The peak of the fade. It is set before flush_creations(), so the behaviour starts with it in
    // place.
    src.volume = 0.6f;
    fight_music& fm = o.add<fight_music>();
    fm.source = &src;
    fm.fade_seconds = 1;
    s.flush_creations();
    gamemanager run;
    gamemanager::instance = &run;

    run.is_relax = false;
    // 0.5 s of a 1 s fade is half of 0.6. One frame changes the volume by 0.06, so the tolerance
    // of 0.07 allows for being one frame off.
    for (int i = 0; i < 5; ++i) e.frame(0.1f);
    EXPECT_TRUE(src.is_playing());
    EXPECT_NEAR(src.volume, 0.6f * 0.5f, 0.07f);
    for (int i = 0; i < 10; ++i) e.frame(0.1f);
    EXPECT_NEAR(src.volume, 0.6f, 1e-4f);

    run.is_relax = true;
    e.frame(0.1f);
    EXPECT_TRUE(src.is_playing());
    EXPECT_LT(src.volume, 0.6f);
    // With the frame above this makes 1.3 s, longer than the whole fade.
    for (int i = 0; i < 12; ++i) e.frame(0.1f);
    EXPECT_FALSE(src.is_playing());
    EXPECT_FLOAT_EQ(src.volume, 0);
    EXPECT_EQ(e.audio.count_plays("music_fight"), 1);

    run.is_relax = false;  // the next day
    e.frame(0.1f);
    EXPECT_TRUE(src.is_playing());
    // One play per day: the count would be far higher if the clip were started again in each
    // frame.
    EXPECT_EQ(e.audio.count_plays("music_fight"), 2);
    // run is a local variable, so the global pointer must not outlive it.
    gamemanager::instance = nullptr;
}

TEST(FightMusic, StaysSilentWithoutARun) {
    Engine e;
    Scene& s = e.start_empty_scene("menu");
    SceneObject& o = s.create("music");
    AudioSource& src = o.add<AudioSource>();
    src.clip = {"music_fight"};
    o.add<fight_music>().source = &src;
    s.flush_creations();
    gamemanager::instance = nullptr;
    for (int i = 0; i < 20; ++i) e.frame(0.1f);
    EXPECT_FALSE(src.is_playing());
}

}  // namespace
}  // namespace zd
