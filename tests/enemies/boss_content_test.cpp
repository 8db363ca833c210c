// The yard's boss templates as their content file gives them: each loads, carries its kind, its
// figure and a voice the synthesiser knows, and its rage goes off in play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/loader.h"
#include "enemies/boss.h"
#include "enemies/sound_boss_zombie.h"
#include "game/game_behaviours.h"
#include "platform/audio/synth.h"
#include "platform/log.h"
#include "platform/render/render.h"
#include "run/run_fixture.h"
#include "weapons/explosion_gorilla.h"
#include "weapons/explosion_piggy.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// Family and kind of a clip name are both ones the synthesiser has a recipe for.
bool synth_knows(const std::string& clip) {
    // A name reads as family_kind with an optional tail that is ignored: "rage_piggy_2" gives the
    // family "rage" and the kind "piggy".
    const size_t first = clip.find('_');
    const std::string family = clip.substr(0, first);
    const auto families = clip_families();
    if (std::find(families.begin(), families.end(), family) == families.end()) return false;
    // A name without an underscore has no kind to check, so its family is enough.
    if (first == std::string::npos) return true;
    const size_t second = clip.find('_', first + 1);
    // Without a second underscore 'second' is npos, the count stays huge and substr stops at the
    // end of the name: "rage_piggy" still gives "piggy".
    const std::string kind = clip.substr(first + 1, second - first - 1);
    const auto kinds = clip_kinds(family);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Gives each test an error list that the log writes to and a scratch directory for its scene file.
// A test makes its own RunWorld and passes it to 'load', then runs a frame before it reads what
// the creation hooks set.
class YardBosses : public ::testing::Test {
  protected:
    void SetUp() override { capture_errors(&errors); }
    void TearDown() override {
        // Capture ends before the fixture is destroyed, since the log holds a pointer to its
        // vector.
        capture_errors(nullptr);
        // With an error code remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The bosses fragment beside a run scene built in code, with one copy of each boss placed
    // well away from the player.
    bool load(RunWorld& w) {
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("zd_yard_bosses_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(ZDAYS_CONTENT_DIR) / "scenes" / "bosses.json", dir / "bosses.json",
                      fs::copy_options::overwrite_existing);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(dir / "main.json") << R"({"scene": "bosses_t",
            "include": ["bosses.json"], "objects": [
              {"name": "piggy", "template": "@boss_piggy", "position": [0, 0, 40]},
              {"name": "gorilla", "template": "@boss_gorilla", "position": [40, 0, 0]},
              {"name": "foxy", "template": "@boss_foxy", "position": [0, 0, -40]}]})";
        const bool ok = load_scene_file(*w.s, (dir / "main.json").string(), game_behaviours());
        w.s->flush_creations();
        return ok;
    }

    std::vector<std::string> errors;
    fs::path dir;
};

TEST_F(YardBosses, EachTemplateIsAFullBossOfItsKind) {
    RunWorld w(quiet_run_options());
    ASSERT_TRUE(load(w)) << (errors.empty() ? "" : errors[0]);
    // The message is evaluated only when the check fails, so errors[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(errors.empty()) << errors[0];
    w.frame();  // the creation hooks
    struct Case {
        const char* name;
        int numb_boss;
        const char* rage_clip_family;
    };
    // The name serves three checks: it finds the object, it is the name of its mesh, and it must
    // occur in each of its clip names.
    const Case cases[] = {{"piggy", 1, "rage"}, {"gorilla", 2, "rage"}, {"foxy", 3, "rage"}};
    for (const Case& c : cases) {
        SceneObject* o = w.s->find(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->tag, "enemy") << c.name;
        boss* b = o->get<boss>();
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->numb_boss, c.numb_boss);
        Collider* col = o->get<Collider>();
        ASSERT_NE(col, nullptr) << c.name;
        EXPECT_EQ(col->shape(), ColliderShape::Capsule) << c.name;
        RigidBody* rb = o->get<RigidBody>();
        ASSERT_NE(rb, nullptr) << c.name;
        EXPECT_TRUE(rb->freeze_rotation()) << c.name;
        ASSERT_NE(o->get<AnimationController>(), nullptr) << c.name;
        EXPECT_EQ(o->get<AnimationController>()->rig, "boss") << c.name;
        ASSERT_NE(b->skin, nullptr) << c.name;
        EXPECT_EQ(b->skin->get<SkinnedMesh>()->mesh, c.name);
        ASSERT_NE(b->hp_object, nullptr) << c.name;
        EXPECT_EQ(b->hp_object->parent(), o) << c.name;
        EXPECT_TRUE(b->hp_object->get<UiRect>()->world_space) << c.name;
        EXPECT_NE(b->img_hpbar, nullptr) << c.name;
        EXPECT_NE(b->image_missing_hp_bar, nullptr) << c.name;
        EXPECT_FALSE(b->mate.empty()) << c.name;
        EXPECT_GT(b->enemy_hp_max, 0) << c.name;
        EXPECT_GT(b->max_time_special_atk, 0) << c.name;

        sound_boss_zombie* v = o->get<sound_boss_zombie>();
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->sound, o->get<AudioSource>()) << c.name;
        EXPECT_NE(v->sound, nullptr) << c.name;
        EXPECT_EQ(b->Target, w.player_obj) << c.name;
        // All three lists are members of the same type, so the choice yields the member itself and
        // not a copy, and the address taken below points into the component.
        const std::vector<AudioClip>& rage = c.numb_boss == 1   ? v->sound_piggy_rage
                                             : c.numb_boss == 2 ? v->sound_gorilla_rage
                                                                : v->sound_foxy_rage;
        const std::vector<AudioClip>* voices[] = {&v->sound_zombie, &v->sound_zombie_die, &rage};
        for (const std::vector<AudioClip>* clips : voices) {
            EXPECT_FALSE(clips->empty()) << c.name;
            for (const AudioClip& clip : *clips) {
                EXPECT_TRUE(synth_knows(clip.name)) << c.name << ": " << clip.name;
                EXPECT_NE(clip.name.find(c.name), std::string::npos) << clip.name;
            }
        }
        // rfind from position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(rage.front().name.rfind(c.rage_clip_family, 0), 0u) << c.name;
    }
    // The skill times matter to the gorilla alone, as they space its leaps, and the rate to the
    // foxy alone. The rage multiplies the foxy's speed by it, so a rate of 1 or less would not
    // make it faster.
    const boss* gorilla = w.s->find("gorilla")->get<boss>();
    EXPECT_GT(gorilla->min_time_skill, 0);
    EXPECT_GE(gorilla->max_time_skill, gorilla->min_time_skill);
    EXPECT_GT(w.s->find("foxy")->get<boss>()->rage_rate_speed, 1);
}

TEST_F(YardBosses, PiggyAndGorillaBlowUpWithTheirOwnBlasts) {
    RunWorld w(quiet_run_options());
    ASSERT_TRUE(load(w)) << (errors.empty() ? "" : errors[0]);
    w.frame();
    boss* piggy = w.s->find("piggy")->get<boss>();
    boss* gorilla = w.s->find("gorilla")->get<boss>();
    // Half of its health is the loss that enrages a piggy. The maximum is read after the first
    // frame, when creation has already scaled it by the day.
    piggy->takedmg(trunc_to_int(piggy->enemy_hp_max / 2));
    gorilla->time_skill = 0;  // as if it had chased that long
    int piggy_blasts = 0, gorilla_blasts = 0;
    float gorilla_top = 0;
    for (int i = 0; i < 250; ++i) {  // 5 s
        w.frame();
        // Blasts remove themselves, so the loop keeps the highest number seen at once; a look
        // after the last frame could find none. The gorilla's height is kept the same way, because
        // it comes down again.
        piggy_blasts = std::max(piggy_blasts, int(w.s->find_behaviours<explosion_piggy>().size()));
        gorilla_blasts =
            std::max(gorilla_blasts, int(w.s->find_behaviours<explosion_gorilla>().size()));
        gorilla_top = std::max(gorilla_top, gorilla->object().position().y);
    }
    EXPECT_EQ(piggy_blasts, 1);
    EXPECT_EQ(gorilla_blasts, 1);
    EXPECT_GT(gorilla_top, 0.3f);  // its leap leaves the ground
    EXPECT_GT(w.plays("explosion_piggy"), 0);
    EXPECT_GT(w.plays("explosion_gorilla"), 0);
    // Either clip may be drawn for a rage, so the plays of both are added up.
    EXPECT_EQ(w.plays("rage_piggy") + w.plays("rage_piggy_2"), 2);  // the rage comes twice
    EXPECT_EQ(w.plays("rage_gorilla") + w.plays("rage_gorilla_2"), 1);
}

}  // namespace
}  // namespace zd::test
