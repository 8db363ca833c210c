#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_recipes.h"
#include "platform/engine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {
namespace {

// Mixes at the clips' own rate so output samples line up with the clip's.
class GameMixer : public ::testing::Test {
  protected:
    GameMixer() : mixer(22050) {
        register_game_sounds();
        engine.audio.set_backend(&mixer);
        scene = &engine.start_empty_scene("sound");
        SceneObject& o = scene->create("gun");
        o.set_position({0, 0, 1});
        source = &o.add<AudioSource>();
        source->spatial = false;
        scene->flush_creations();
    }
    // The scene unloads with the engine, after the mixer: let its sources go quietly.
    ~GameMixer() override { engine.audio.set_backend(nullptr); }
    // Peak of the left channel over the first `frames` output frames.
    float peak(int frames = 2048) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.mix(out.data(), frames);
        float p = 0;
        for (int i = 0; i < frames; ++i) p = std::max(p, std::fabs(out[2 * i]));
        return p;
    }
    float clip_peak(const char* name, int frames = 2048) {
        PcmClip c = synthesize_clip(name);
        float p = 0;
        for (int i = 0; i < frames && i < static_cast<int>(c.samples.size()); ++i)
            p = std::max(p, std::fabs(c.samples[i]));
        return p;
    }
    Engine engine;
    Mixer mixer;
    Scene* scene = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(GameMixer, GroupsScaleWhatPlaysInDecibels) {
    const float full = clip_peak("shot_ak47") * 0.5f;
    struct Case {
        float master, sfx, music, gain;
        const char* group;
    } cases[] = {
        {0, 0, 0, 1, "Sfx"},
        {-80, 0, 0, 0, "Sfx"},
        {0, -80, 0, 0, "Sfx"},
        {0, -80, 0, 1, "Music"},
        {0, 0, -80, 0, "Music"},
        {-6.0206f, 0, 0, 0.5f, "Sfx"},
        {-6.0206f, -6.0206f, 0, 0.25f, "Sfx"},
    };
    for (const Case& c : cases) {
        engine.audio.set_mixer("Master", c.master);
        engine.audio.set_mixer("Sfx", c.sfx);
        engine.audio.set_mixer("Music", c.music);
        source->group = c.group;
        mixer.update(engine.audio, {}, {});
        source->play_one_shot({"shot_ak47"}, 0.5f);
        const float trim = c.group == std::string("Music") ? Mixer::kMusicTrim : Mixer::kSfxTrim;
        EXPECT_NEAR(peak(), full * c.gain * trim, 1e-3f)
            << "master " << c.master << " sfx " << c.sfx << " music " << c.music << " " << c.group;
        while (mixer.voice_count() > 0) peak(22050);
    }
}

TEST_F(GameMixer, OneShotsLayerOverEachOtherAndTheMainClip) {
    const float one = clip_peak("roar_1") * 0.2f;  // three layered stay below the soft knee
    source->clip = {"roar_1"};
    source->volume = 0.2f;
    source->play();
    source->play_one_shot({"roar_1"});
    source->play_one_shot({"roar_1"});
    EXPECT_EQ(mixer.voice_count(), 3);
    EXPECT_NEAR(peak(), 3 * one * Mixer::kSfxTrim, 1e-3f);
    // play() again restarts the main clip rather than adding a voice; stop() ends only it.
    source->play();
    EXPECT_EQ(mixer.voice_count(), 3);
    source->stop();  // the main clip fades out over a few milliseconds, then is gone
    peak(1024);
    EXPECT_EQ(mixer.voice_count(), 2);
}

TEST_F(GameMixer, WorldSourcesFadeWithDistanceFromTheListener) {
    source->spatial = true;
    const float near_gain = Mixer::attenuation(1);
    EXPECT_FLOAT_EQ(near_gain, 1);
    EXPECT_FLOAT_EQ(Mixer::attenuation(10), 0.2f);
    EXPECT_GT(Mixer::attenuation(30), Mixer::attenuation(50));
    EXPECT_FLOAT_EQ(Mixer::attenuation(100), 0);

    auto heard_at = [&](Vec3 listener) {
        mixer.update(engine.audio, listener, {});
        source->play_one_shot({"step_1"});
        float p = peak(4096);
        while (mixer.voice_count() > 0) peak(22050);
        return p;
    };
    float close = heard_at({0, 0, 0});
    float far = heard_at({0, 0, -19});  // 20 m away
    EXPECT_GT(close, 0);
    EXPECT_NEAR(far / close, 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(heard_at({0, 0, -200}), 0);
    source->spatial = false;
    EXPECT_NEAR(heard_at({0, 0, -200}), close, 1e-4f);
}

TEST_F(GameMixer, LoopsEndWithTheirSourceOneShotsRingOut) {
    source->clip = {"heli_rotor"};
    source->loop = true;
    source->play();
    source->play_one_shot({"explosion_1"});
    scene->destroy(&source->object());
    mixer.update(engine.audio, {}, {});  // the gone source is not read
    EXPECT_GT(peak(), 0);
    EXPECT_EQ(mixer.voice_count(), 1);  // the loop faded out within the block
}

TEST_F(GameMixer, APileOfLoudSoundsIsLimitedNotWrapped) {
    for (int i = 0; i < 10; ++i) source->play_one_shot({"explosion_1"});
    float p = peak(8192);
    EXPECT_GT(p, 0.85f);
    EXPECT_LE(p, Mixer::kCeiling);
    EXPECT_GT(mixer.stats().limited_samples, 0);
    EXPECT_FLOAT_EQ(mixer.stats().peak, p);
}

TEST_F(GameMixer, ClipLengthsAreTheSynthesisedOnes) {
    EXPECT_FLOAT_EQ(mixer.clip_seconds("shot_ak47"), synthesize_clip("shot_ak47").seconds());
    EXPECT_FLOAT_EQ(Mixer::db_to_gain(0), 1);
    EXPECT_FLOAT_EQ(Mixer::db_to_gain(-80), 0);
    EXPECT_FLOAT_EQ(Mixer::db_to_gain(-200), 0);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// Music ducks under a blast and comes back; with the effects muted only the music is heard.
TEST_F(GameMixer, MusicDipsUnderABlastAndComesBack) {
    SceneObject& band = scene->create("band");
    AudioSource& music = band.add<AudioSource>();
    music.group = "Music";
    music.spatial = false;
    music.loop = true;
    music.clip = {"heli_rotor"};  // steady, so that its level can be compared
    scene->flush_creations();
    engine.audio.set_mixer("Sfx", -80);
    mixer.update(engine.audio, {}, {});
    music.play();
    auto rms = [&](int frames) {  // in blocks, as a sound device asks for them
        double e = 0;
        std::vector<float> out(2 * 512);
        for (int done = 0; done < frames; done += 512) {
            mixer.mix(out.data(), 512);
            for (float v : out) e += v * v;
        }
        return std::sqrt(e / (2.0 * frames));
    };
    const double before = rms(22050);
    source->play_one_shot({"explosion_grenade"});
    rms(2205);  // the dip settles within a tenth of a second
    const double under = rms(11025);
    rms(22050 * 3);
    const double after = rms(22050);
    EXPECT_NEAR(under / before, Mixer::kDuckDepth, 0.12);
    EXPECT_GT(after / before, 0.8);
}

TEST_F(GameMixer, AStoppedLoopFadesInsteadOfStoppingOnAStep) {
    source->clip = {"heli_rotor"};
    source->loop = true;
    source->play();
    peak(4410);
    source->stop();
    std::vector<float> out(2 * 2205);
    mixer.mix(out.data(), 2205);
    float largest_step = 0;
    for (int i = 1; i < 2205; ++i)
        largest_step = std::max(largest_step, std::fabs(out[2 * i] - out[2 * (i - 1)]));
    EXPECT_LT(std::fabs(out[2 * 2204]), 1e-6f);  // gone after the fade
    EXPECT_EQ(mixer.voice_count(), 0);
    EXPECT_LT(largest_step, 0.1f);
}

TEST_F(GameMixer, AMainClipFollowsItsSourcesVolume) {
    source->clip = {"heli_rotor"};
    source->loop = true;
    source->play();
    const float full = peak(4410);
    source->volume = 0.25f;
    mixer.update(engine.audio, {}, {});
    EXPECT_NEAR(peak(4410) / full, 0.25f, 0.05f);
}

}  // namespace
}  // namespace zd
