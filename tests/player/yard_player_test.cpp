// The yard's player as a level designer hands it over: loaded from the content files, played
// through its on-screen controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/launch_aids.h"
#include "content/game_content.h"
#include "platform/log.h"
#include "platform/scene/scene.h"
#include "player/player_fixture.h"

namespace zd::test {
namespace {

// Loads the real yard scene into an engine of its own for each test. The tests drive the player
// through the bound controls and read the result back from Player's public fields, so a wrong name
// or binding in the content fails here.
class PlayerYard : public ::testing::Test {
  protected:
    // The error capture starts before the load, so a failed load can report its first message. The
    // touch flags are reset because mobile_control keeps them in statics, which outlive the engine
    // of an earlier test. Player::instance is read after one frame, once the scene has started.
    void SetUp() override {
        capture_errors(&errors);
        reset_touch_flags();
        register_game_content(engine, {});
        ASSERT_TRUE(engine.load_scene_now("yard")) << (errors.empty() ? "" : errors.front());
        engine.frame(0.02f);
        s = engine.scene();
        p = Player::instance;
    }
    // The log must let go of errors before the fixture, which owns the vector, is destroyed.
    void TearDown() override { capture_errors(nullptr); }
    // Takes a name relative to Canvas/controls, which has to exist in the scene. EXPECT is used
    // because gtest's ASSERT can only return from a void function.
    UiButton& button(const char* name) {
        SceneObject* o = s->find(std::string("Canvas/controls/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get<UiButton>();
    }

    std::vector<std::string> errors;
    Engine engine;
    Scene* s = nullptr;
    Player* p = nullptr;
};

TEST_F(PlayerYard, PlayerIsWiredToItsBodyCameraAndHud) {
    ASSERT_NE(p, nullptr);
    // Whatever was logged during the load and the first frame fails the test, with one failure per
    // message.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_EQ(&p->object(), s->find("Player"));
    EXPECT_EQ(p->object().layer, 11);
    EXPECT_EQ(p->object().tag, "Player");
    EXPECT_NE(p->rb, nullptr);
    EXPECT_NE(p->anima, nullptr);
    EXPECT_NE(p->anima_cam, nullptr);
    EXPECT_NE(p->col_player, nullptr);
    EXPECT_NE(p->hp_image, nullptr);
    EXPECT_NE(p->image_missing_hp_bar, nullptr);
    EXPECT_NE(p->image_stamina, nullptr);
    EXPECT_NE(p->text_batt, nullptr);
    EXPECT_NE(p->text_genade, nullptr);
    EXPECT_TRUE(p->partical_bool);
    EXPECT_TRUE(p->object_genade);
    EXPECT_FLOAT_EQ(p->curr_hp, p->max_hp);
    EXPECT_GT(p->max_hp, 0);
    EXPECT_EQ(player_sound::instance, p->object().get<player_sound>());
    EXPECT_FALSE(s->find("night_vision")->active_self());
    EXPECT_FALSE(s->find("cam_sniper")->active_self());
    EXPECT_FALSE(s->find("Canvas/panel_pause")->active_self());
    // The run starts with the knife of the loadout in hand.
    ASSERT_NE(inventory::instance, nullptr);
    EXPECT_EQ(p->weapon, inventory::instance->slot1);
    EXPECT_TRUE(p->is_meele);
    // A hit shows on the HUD in the next frame.
    p->takedmg(20);
    // takedmg alone is not enough for the label, which is redrawn by the frame: a full 100 less 20
    // reads "80". The hit animation must have fired exactly once.
    engine.frame(0.02f);
    EXPECT_EQ(s->find("Canvas/hud/hp_bg/hp_text")->get<UiText>()->text, "80");
    EXPECT_EQ(p->canvas->get<AnimationController>()->fired("is_get_hit"), 1);
}

TEST_F(PlayerYard, ControlsReachThePlayerThroughTheirHandlers) {
    ASSERT_NE(p, nullptr);
    // Press and release both come before the frame, so a tap shorter than a frame must still pause
    // the game.
    button("btn_pause").press();
    button("btn_pause").release();
    engine.frame(0.02f);
    EXPECT_TRUE(p->is_pause);
    EXPECT_TRUE(s->find("Canvas/panel_pause")->active_self());
    // No frame runs between the click and the check: the resume handler has to clear is_pause
    // itself.
    s->find("Canvas/panel_pause/resume")->get<UiButton>()->click();
    EXPECT_FALSE(p->is_pause);

    // Running is a hold: it lasts while the button is down and ends in the frame after the
    // release.
    button("btn_run").press();
    engine.frame(0.02f);
    EXPECT_TRUE(p->isrun);
    button("btn_run").release();
    engine.frame(0.02f);
    EXPECT_FALSE(p->isrun);

    // Night vision is a toggle, so unlike running it must stay on after the release.
    button("btn_night").press();
    engine.frame(0.02f);
    button("btn_night").release();
    EXPECT_TRUE(p->is_night_vision);
    EXPECT_TRUE(s->find("night_vision")->active_self());

    // The two halves of a weapon button are told apart here: the press starts the swap on the
    // player, while numb_weapon changes through the click handler.
    button("btn_weapon1").press();
    button("btn_weapon1").release();
    engine.frame(0.02f);
    EXPECT_TRUE(p->is_swapping);
    EXPECT_EQ(mobile_control::numb_weapon, 0);  // a press alone is no click
    button("btn_weapon2").click();
    EXPECT_EQ(mobile_control::numb_weapon, 3);

    // The fire flag follows the finger at once, with no frame in between.
    button("joystick_fire").press();
    EXPECT_TRUE(mobile_control::is_mobile_fire);
    button("joystick_fire").release();
    EXPECT_FALSE(mobile_control::is_mobile_fire);
}

TEST_F(PlayerYard, MovementJoystickWalksTheBody) {
    ASSERT_NE(p, nullptr);
    SceneObject* stick = s->find("Canvas/controls/joystick_move");
    ASSERT_NE(stick, nullptr);
    // A copy, so it keeps the starting point while the body moves.
    const Vec3 start = p->object().position();
    stick->get<VirtualJoystick>()->set(0, 1);
    // 50 frames of 0.02 s make one second, so the distance in z is also the speed: more than 1 m/s
    // straight ahead, with next to no drift in x.
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    const Vec3 moved = p->object().position() - start;
    EXPECT_GT(moved.z, 1.0f);  // walking speed is a few metres a second
    EXPECT_NEAR(moved.x, 0, 0.05f);
}

TEST_F(PlayerYard, BodyStandsOnTheGroundAndJumps) {
    ASSERT_NE(p, nullptr);
    // 0.6 s for the body to settle on the ground. The height is measured only after that, so the
    // drop to the ground does not count in the jump.
    for (int i = 0; i < 30; ++i) engine.frame(0.02f);
    EXPECT_TRUE(p->is_count_jump);  // the physics reports the ground contact
    EXPECT_TRUE(p->is_can_jump);
    const float y = p->object().position().y;
    button("btn_jump").press();
    // The button is held for 0.2 s, yet the jump animation may fire only once.
    for (int i = 0; i < 10; ++i) engine.frame(0.02f);
    button("btn_jump").release();
    EXPECT_GT(p->object().position().y, y + 0.3f);
    EXPECT_EQ(p->anima->fired("isjump"), 1);
}

}  // namespace
}  // namespace zd::test
