// Sources marked play_on_awake start by themselves once their object is in play.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine.h"

namespace zd {
namespace {

// Steps an engine by hand and reads the list of plays to see when play_on_awake sources start. A
// source starts once, in the first frame that finds its object active, and one destroyed before
// that frame leaves no play behind. flush_creations() puts the objects in the scene without a
// sound; frame() starts them.
TEST(AudioSource, PlayOnAwakeStartsInTheFirstFrameItsObjectIsActive) {
    Engine e;
    Scene& s = e.start_empty_scene("awake");
    auto make = [&](const char* name, const char* clip, bool awake, bool active) {
        SceneObject& o = s.create(name);
        AudioSource& a = o.add<AudioSource>();
        a.clip = {clip};
        a.loop = true;
        a.play_on_awake = awake;
        // Set before the flush, so the waiting source is not active for even one frame.
        o.set_active(active);
        return &a;
    };
    AudioSource* theme = make("theme", "music_menu", true, true);
    AudioSource* waiting = make("waiting", "ambience_town", true, false);
    AudioSource* quiet = make("quiet", "heli_rotor", false, true);
    s.flush_creations();
    EXPECT_EQ(e.audio.plays().size(), 0u);  // nothing before the first frame

    e.frame(0.02f);
    EXPECT_TRUE(theme->is_playing());
    EXPECT_FALSE(waiting->is_playing());
    EXPECT_FALSE(quiet->is_playing());
    ASSERT_EQ(e.audio.plays().size(), 1u);
    EXPECT_EQ(e.audio.plays()[0].clip, "music_menu");
    EXPECT_EQ(e.audio.plays()[0].source, "theme");

    e.frame(0.02f);
    EXPECT_EQ(e.audio.count_plays("music_menu"), 1);  // once, not every frame

    // Two frames have passed by now; a late activation still starts the source.
    waiting->object().set_active(true);
    e.frame(0.02f);
    EXPECT_TRUE(waiting->is_playing());
    EXPECT_EQ(e.audio.count_plays("ambience_town"), 1);
}

TEST(AudioSource, ASourceGoneBeforeItsFirstFrameIsForgotten) {
    Engine e;
    Scene& s = e.start_empty_scene("gone");
    SceneObject& o = s.create("brief");
    AudioSource& a = o.add<AudioSource>();
    a.clip = {"music_menu"};
    a.play_on_awake = true;
    s.flush_creations();
    // Destroyed after the flush, when the source is already in the scene, but before a frame could
    // start it.
    s.destroy(&o);
    e.frame(0.02f);  // must not reach the destroyed source
    EXPECT_EQ(e.audio.plays().size(), 0u);
}

// The log of plays is bounded: past 4096 the oldest half goes, and the records that come after
// reuse the dropped ones' room, so each must read what its own play wrote.
TEST(AudioSource, ALongLogDropsItsOldestHalfAndReusedRecordsReadTheirOwnPlay) {
    Engine e;
    Scene& s = e.start_empty_scene("log");
    SceneObject& root = s.create("a rather long root name");
    SceneObject& gun = s.create("gun", &root);
    AudioSource& near = root.add<AudioSource>();
    AudioSource& far = gun.add<AudioSource>();
    far.spatial = false;
    s.flush_creations();
    const AudioClip shot{"a clip with a name past the short-string room"}, click{"click"};
    for (int i = 0; i < 4096; ++i) near.play_one_shot(shot, 1);
    e.audio.clear_plays();  // every record spare
    for (int i = 0; i < 5000; ++i) (i % 2 ? far : near).play_one_shot(i % 2 ? click : shot, 1);
    const auto& plays = e.audio.plays();
    ASSERT_EQ(plays.size(), 2952u);  // 4096, less the oldest 2048, then 904 more
    for (size_t i = 0; i < plays.size(); i += 97) {
        const bool odd = (i + 2048) % 2 == 1;
        EXPECT_EQ(plays[i].clip, odd ? "click" : shot.name) << i;
        EXPECT_EQ(plays[i].source, odd ? "a rather long root name/gun" : "a rather long root name")
            << i;
        EXPECT_EQ(plays[i].spatial, !odd) << i;
        EXPECT_TRUE(plays[i].one_shot);
    }
}

}  // namespace
}  // namespace zd
