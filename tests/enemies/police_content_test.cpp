// The police and roaming-zombie templates as their content file gives them: each loads with its
// parts wired, its voice is one the synthesiser knows, and in play the police shoot the player
// and the roaming zombie runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/loader.h"
#include "enemies/police_fixture.h"
#include "game/game_behaviours.h"
#include "platform/audio/synth.h"
#include "platform/log.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// A clip name is split at its underscores into a family, a kind and an optional rest. For
// "death_zombie_1" the family "death" and the kind "zombie" are looked up and the "1" is ignored.
// A name without an underscore needs only a known family. When there is no second underscore the
// length passed to substr is huge, and substr stops at the end of the string.
bool synth_knows(const std::string& clip) {
    const size_t first = clip.find('_');
    const auto families = clip_families();
    if (std::find(families.begin(), families.end(), clip.substr(0, first)) == families.end())
        return false;
    if (first == std::string::npos) return true;
    const size_t second = clip.find('_', first + 1);
    const auto kinds = clip_kinds(clip.substr(0, first));
    return std::find(kinds.begin(), kinds.end(), clip.substr(first + 1, second - first - 1)) !=
           kinds.end();
}

class PoliceContent : public ::testing::Test {
  protected:
    void SetUp() override { capture_errors(&errors); }
    void TearDown() override {
        // The capture points at a member of this fixture, so it has to be undone before the
        // fixture is destroyed.
        capture_errors(nullptr);
        std::error_code ec;
        // The error_code overload reports failure without throwing, which also covers a test that
        // never called load() and left dir empty.
        fs::remove_all(dir, ec);
    }

    // The police fragment beside a run scene built in code, with one copy of each figure.
    bool load(RunWorld& w, float police_at, float roamer_at) {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("zd_yard_police_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(ZDAYS_CONTENT_DIR) / "scenes" / "police.json", dir / "police.json",
                      fs::copy_options::overwrite_existing);
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before the loader opens the file. The arguments fill in only z; x stays 0 for
        // the police and 40 for the roamer.
        std::ofstream(dir / "main.json")
            << R"({"scene": "police_t", "include": ["police.json"], "objects": [
              {"name": "cop", "template": "@police_officer", "position": [0, 0, )"
            << police_at << R"(]},
              {"name": "roamer", "template": "@zombie_roaming", "position": [40, 0, )"
            << roamer_at << "]}]}";
        const bool ok = load_scene_file(*w.s, (dir / "main.json").string(), game_behaviours());
        w.s->flush_creations();
        return ok;
    }

    std::vector<std::string> errors;
    fs::path dir;
};

TEST_F(PoliceContent, TemplatesLoadWithTheirPartsWired) {
    RunWorld w = quiet_police_run();
    ASSERT_TRUE(load(w, 60, 0)) << (errors.empty() ? "" : errors[0]);
    // The message is evaluated only when the check fails, so errors[0] is not read from an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors[0];
    SceneObject* cop = w.s->find("cop");
    SceneObject* roamer = w.s->find("roamer");
    ASSERT_TRUE(cop && roamer);
    EXPECT_EQ(cop->tag, "police");
    EXPECT_EQ(roamer->tag, "enemy");

    auto* p = cop->get<Police_enemy>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->this_enemy, cop);
    EXPECT_GT(p->enemy_hp_max, 0);
    // No frame has run yet, so current health must already be full straight after loading.
    EXPECT_FLOAT_EQ(p->enemy_hp_curr, p->enemy_hp_max);
    EXPECT_GT(p->range_atk, 0);
    // The shooting range has to lie inside the chase radius, or the police would have no distance
    // at which they close in without firing.
    EXPECT_LT(p->range_atk, p->distance_run);
    EXPECT_FALSE(p->mate.empty());
    EXPECT_EQ(p->skin->get<SkinnedMesh>()->mesh, "police");
    EXPECT_EQ(cop->get<AnimationController>()->rig, "police");
    EXPECT_NE(cop->get<NavAgent>(), nullptr);
    auto* gun = cop->find_child("gun")->get<weapon>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->holder, cop);
    EXPECT_EQ(gun->headgun, cop->find_child("gun/muzzle"));
    EXPECT_TRUE(gun->bullet);
    EXPECT_TRUE(gun->fire_light);
    EXPECT_GT(gun->rate_fire, 0);

    auto* e = roamer->get<Enemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->this_enemy, roamer);
    EXPECT_FLOAT_EQ(e->enemy_hp_curr, e->enemy_hp_max);
    EXPECT_EQ(e->skin->get<SkinnedMesh>()->mesh, "roamer");
    EXPECT_EQ(roamer->get<AnimationController>()->rig, "zombie");

    for (SceneObject* o : {cop, roamer}) {
        auto* voice = o->get<enemy_sound>();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->sound, o->get<AudioSource>());
        // An empty list would pass the loop below without a single clip being checked, so both
        // lists must hold something first.
        ASSERT_FALSE(voice->sound_gun.empty());
        ASSERT_FALSE(voice->sound_scream.empty());
        for (const auto* clips : {&voice->sound_gun, &voice->sound_scream})
            for (const AudioClip& c : *clips) EXPECT_TRUE(synth_knows(c.name)) << c.name;
    }
}

TEST_F(PoliceContent, InPlayThePoliceShootThePlayerAndTheRoamerRuns) {
    RunWorld w = quiet_police_run();
    w.player_obj->set_position({0, 0.9f, 0});
    ASSERT_TRUE(load(w, 8, 0)) << (errors.empty() ? "" : errors[0]);
    w.begin();
    Enemy* e = w.s->find("roamer")->get<Enemy>();
    EXPECT_TRUE(e->isrun);  // finds itself
    // Three seconds at 0.02 s a frame give the police time to close in from 8 and fire. Range,
    // rate and damage come from the content file, so the checks ask only for some hit and some
    // lost health, not exact numbers.
    w.frames(150);
    Police_enemy* p = w.s->find("cop")->get<Police_enemy>();
    EXPECT_TRUE(p->isatk);
    EXPECT_GT(w.engine.log.count("HIT"), 0);
    EXPECT_LT(w.player->curr_hp, 100);
}

}  // namespace
}  // namespace zd::test
