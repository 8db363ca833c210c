/*
 * Checks the path from a scene to ready sounds: clip names are gathered from the components'
 * fields, queued on the warm-up, and the mixer is then asked for the length of a finished clip.
 */
#include "platform/desktop/clip_warmup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/sound_recipes.h"
#include "platform/audio/mixer.h"
#include "platform/audio/scene_clips.h"
#include "platform/engine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {
namespace {

struct Noisy : Behaviour {
    AudioClip shot{"shot_ak47"};
    std::vector<AudioClip> roars{{"roar_1"}, {""}, {"roar_2"}};
    int count = 3;
    const char* type_name() const override { return "Noisy"; }
    // The scan meets a lone clip, a list of clips and a plain number here; the number must add no
    // name.
    void fields(FieldVisitor& v) override {
        v.field("shot", shot);
        v.field("roars", roars);
        v.field("count", count);
    }
};

TEST(DesktopClipWarmup, FindsTheScenesClipsAndMakesThemAhead) {
    register_game_sounds();
    Engine e;
    Scene& s = e.start_empty_scene("warm");
    SceneObject& o = s.create("zombie");
    o.add<Noisy>();
    o.add<AudioSource>().clip = {"heli_rotor"};
    s.flush_creations();
    std::vector<std::string> names = clip_names_in(s);
    // Sorted because the order of discovery is not under test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"heli_rotor", "roar_1", "roar_2", "shot_ak47"}));

    Mixer mixer;
    ClipWarmup warm(mixer);
    warm.add(names);
    warm.add(names);  // queued once
    // The names are only queued until this returns, so the mixer is asked afterwards.
    warm.wait_idle();
    EXPECT_FLOAT_EQ(mixer.clip_seconds("heli_rotor"), synthesize_clip("heli_rotor").seconds());
}

}  // namespace
}  // namespace zd
