// The yard's skill and skin pieces as a level designer hands them over: the skill fragment loaded
// with the yard's other fragments, its skill acting on the real player, the body dressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "game/game_behaviours.h"
#include "menu/skin_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "player/Fps_skill.h"
#include "player/Player.h"
#include "player/changeskin.h"
#include "run/gamemanager.h"

namespace zd::test {
namespace {

namespace fs = std::filesystem;

// Collects the error log of a whole yard load and play, so an error logged anywhere fails the test
// even when its own expectations hold.
class SkillYard : public ::testing::Test {
  protected:
    // The preferences and the shown skin must be in place before the scene loads, because the
    // skill is read on creation. A failed assertion here leaves only this function and the test
    // body runs on, so tests check the pointers before using them.
    void load(int skill, int shown_skin, bool skin_owned) {
        capture_errors(&errors);
        skin_manager::numberchac = shown_skin;
        engine.prefs().set_int("skill", skill);
        if (skin_owned) engine.prefs().set_int("isbuy" + std::to_string(shown_skin), 1);
        ASSERT_GT(register_scene_files(engine, (fs::path(content_dir()) / "scenes").string(),
                                       game_behaviours()),
                  0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        engine.frame(0.02f);
        s = engine.scene();
        fs_ = s->find_behaviour<Fps_skill>();
    }
    // Capture stops first, as the vector it writes to dies with the fixture. The shown skin and
    // the gold bonus are statics that outlive the engine, so they go back to zero for the next
    // test.
    void TearDown() override {
        capture_errors(nullptr);
        for (const std::string& e : errors) ADD_FAILURE() << e;
        skin_manager::numberchac = 0;
        Fps_skill::s3_gold = Fps_skill::s3_rate_gold = 0;
    }
    const std::string& body_mesh() const {
        return s->find("Player/anchor/cam/zombie_player")->get<SkinnedMesh>()->mesh;
    }

    std::vector<std::string> errors;
    Engine engine;
    Scene* s = nullptr;
    Fps_skill* fs_ = nullptr;
};

TEST_F(SkillYard, SkillBehaviourIsWiredToTheDirectorAndTheDeathBomb) {
    load(4, 0, false);
    ASSERT_NE(fs_, nullptr);
    EXPECT_EQ(fs_->numb_skill, 4);
    ASSERT_NE(fs_->manager, nullptr);
    EXPECT_EQ(fs_->manager->get<gamemanager>(), gamemanager::instance);
    EXPECT_TRUE(static_cast<bool>(fs_->s7_bomb));
    EXPECT_GT(fs_->s1_max_time_ac, 0);
    EXPECT_GT(fs_->s5_rate_speed, 0);
    EXPECT_LT(fs_->day1, fs_->day2);
    // Toughness took effect on the first frame, on the yard's own player.
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_TRUE(fs_->s4_is_ac);
    // The bonus is read from the loaded behaviour rather than written as a number, so a designer
    // can retune it without breaking the test.
    EXPECT_FLOAT_EQ(Player::instance->max_hp, 100 + fs_->s4_hp);
}

struct YardSkinCase {
    const char* what;
    int shown;
    bool owned;
    const char* mesh;
};

TEST_F(SkillYard, TheBodyWearsTheShownSkinOnlyWhenOwned) {
    const std::vector<YardSkinCase> cases = {{"owned", 1, true, "arms_skin_1"},
                                             {"not owned", 2, false, "arms_skin_0"}};
    for (const YardSkinCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(0, c.shown, c.owned);
        ASSERT_NE(s->find_behaviour<changeskin>(), nullptr);
        EXPECT_EQ(body_mesh(), c.mesh);
        // Both cases share one engine. Clearing the preferences keeps the first case's ownership
        // key from reaching the second.
        engine.prefs().delete_all();
    }
}

}  // namespace
}  // namespace zd::test
