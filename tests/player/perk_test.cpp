// The equipped perk in a run, beside the real player: triggering by key and button, the shared
// cooldown, the four effects, the button's picture and the run-end check.
#include "player/perk.h"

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

// Frames of 1/8 s add up exactly, so a timer reaches its limit on a known frame.
constexpr float kDt = 0.125f;

class PerkRig {
  public:
    explicit PerkRig(int equipped) {
        perk::number_chac = equipped;
        arms = &r.s->create("arms", r.zombie);
        arms->add<SkinnedMesh>().material = {"skin"};

        SceneObject& button = r.s->create("btn_skill", r.canvas);
        button.add<UiRect>();
        picture = &button.add<UiImage>();
        picture->picture = "start";
        skill_button = &button.add<UiButton>();
        cd = &r.s->create("cd", &button);
        cd->add<UiRect>();
        cd_image = &cd->add<UiImage>();

        // Created after the player, as in the yard: its frame follows the player's.
        SceneObject& o = r.s->create("Perk");
        pk = &o.add<perk>();
        pk->time_cd = 2;
        pk->rage_dmg_deal = 2;
        pk->rage_dmg_take = 0.5f;
        pk->rage_speed = 4;
        pk->rage_stamina = 50;
        pk->rage_max_time = 1;
        pk->partical_rage = ObjectTemplate("rage_fx", [](SceneObject&) {});
        pk->regen_rate_hp = 2;
        pk->regen_sec = 4;
        pk->regen_max_time = 0.5f;
        pk->partical_regen = ObjectTemplate("regen_fx", [](SceneObject&) {});
        pk->invi_max_time = 0.5f;
        pk->invi_material = {"glass"};
        pk->rage_mate = {"red"};
        pk->mesh_player = arms;
        pk->image_perk_rage = "rage";
        pk->image_perk_rege = "regen";
        pk->image_perk_invi = "invi";
        pk->image_perk_revive = "revive";
        pk->none_perk = "none";
        pk->bt_skill = skill_button;
        pk->Imagecd = cd;
        skill_button->on_click.push_back([this] { pk->click_skill(); });
        r.begin();
    }
    ~PerkRig() { perk::number_chac = 0; }

    void frame() { r.frame(kDt); }
    void frames(int n) { r.frames(n, kDt); }
    void press_q() {
        r.engine.input.press("q");
        frame();
        r.engine.input.release("q");
    }
    void click_button() {
        skill_button->click();
        frame();
    }
    const std::string& body_material() const { return arms->get<SkinnedMesh>()->material.name; }
    int perk_cues() const {
        int n = 0;
        for (const char* c : {"perk_rage", "perk_regen", "perk_invi", "perk_revive"})
            n += r.plays(c);
        return n;
    }
    std::string scene_name() { return r.engine.scene()->name(); }

    PlayerRig r;
    SceneObject* arms = nullptr;
    UiImage* picture = nullptr;
    UiButton* skill_button = nullptr;
    SceneObject* cd = nullptr;
    UiImage* cd_image = nullptr;
    perk* pk = nullptr;
};

TEST(Perk, CreationFindsThePlayerAndKeepsTheBodyMaterial) {
    PerkRig k(0);
    EXPECT_EQ(k.pk->player, k.r.body);
    EXPECT_FLOAT_EQ(k.pk->player_max_hp, 100);
    EXPECT_EQ(k.pk->defa_mate.name, "skin");
    EXPECT_FALSE(k.pk->is_cd);
}

struct PictureCase {
    int number_chac;
    const char* picture;
};

TEST(Perk, ButtonPictureFollowsTheEquippedPerk) {
    const std::vector<PictureCase> cases = {{0, "none"}, {1, "rage"},   {2, "regen"},
                                            {3, "invi"}, {4, "revive"}, {7, "start"}};
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.number_chac);
        PerkRig k(c.number_chac);
        EXPECT_EQ(k.picture->picture, c.picture);
    }
}

TEST(Perk, NoPerkEquippedIgnoresKeyAndButton) {
    PerkRig k(0);
    k.press_q();
    k.click_button();
    EXPECT_EQ(k.perk_cues(), 0);
    EXPECT_FALSE(k.pk->is_cd);
    EXPECT_FALSE(k.pk->is_click_skill);
    EXPECT_FALSE(k.cd->active_self());
}

TEST(Perk, RageRaisesThePlayerForItsDurationThenPutsItBack) {
    PerkRig k(1);
    Player& p = *k.r.p;
    k.press_q();
    EXPECT_EQ(k.r.plays("perk_rage"), 1);
    EXPECT_TRUE(k.pk->is_rage);
    EXPECT_TRUE(k.pk->is_cd);
    EXPECT_FALSE(k.pk->is_rage_active);
    EXPECT_FLOAT_EQ(p.dmg_deal, 2);
    EXPECT_FLOAT_EQ(p.dmg_take, 0.5f);
    EXPECT_FLOAT_EQ(p.speed_bonus, 4);
    EXPECT_FLOAT_EQ(p.max_stamina, 150);
    EXPECT_FLOAT_EQ(p.curr_stamina, 150);
    EXPECT_EQ(k.body_material(), "red");
    SceneObject* fx = k.pk->gameobj_rage;
    ASSERT_TRUE(exists(fx));
    EXPECT_EQ(fx->name, "rage_fx");
    EXPECT_NEAR(fx->forward().y, 1, 1e-5);  // stands upright

    // The effect follows the player.
    k.r.body->set_position({3, 0, 4});
    k.frame();
    EXPECT_NEAR(distance(fx->position(), Vec3{3, 0, 4}), 0, 1e-5);
    // Hit while raging: the damage-taken factor applies.
    k.r.p->takedmg(10);
    EXPECT_FLOAT_EQ(p.curr_hp, 95);

    k.frames(5);  // 7 frames: 0.875 s of the second
    EXPECT_TRUE(k.pk->is_rage);
    k.frame();  // the rage ends on reaching its duration
    EXPECT_FALSE(k.pk->is_rage);
    EXPECT_TRUE(fx->destroyed());
    EXPECT_FLOAT_EQ(k.pk->rage_curr_time, 0);
    EXPECT_EQ(k.body_material(), "skin");
    EXPECT_FLOAT_EQ(p.dmg_deal, 1);
    EXPECT_FLOAT_EQ(p.dmg_take, 1);
    EXPECT_FLOAT_EQ(p.speed_bonus, 0);  // no bonus at all, not the starting 1
    EXPECT_FLOAT_EQ(p.max_stamina, 100);
}

TEST(Perk, RegenerationAddsItsRateEveryFrameOfItsDuration) {
    PerkRig k(2);
    Player& p = *k.r.p;
    p.curr_hp = 50;
    k.click_button();
    EXPECT_EQ(k.r.plays("perk_regen"), 1);
    EXPECT_TRUE(k.pk->is_regen);
    EXPECT_FLOAT_EQ(p.curr_hp, 52);
    EXPECT_FLOAT_EQ(k.pk->regen_hp_per_s, 100 * 2 / 4.0f);
    SceneObject* fx = k.pk->gameobj_regen;
    ASSERT_TRUE(exists(fx));
    EXPECT_TRUE(fx->active_self());
    k.frames(3);  // 0.5 s: the last frame that still heals
    EXPECT_FLOAT_EQ(p.curr_hp, 58);
    EXPECT_TRUE(exists(fx));
    k.frame();
    EXPECT_FLOAT_EQ(p.curr_hp, 58);
    EXPECT_FALSE(k.pk->is_regen);
    EXPECT_FLOAT_EQ(k.pk->regen_curr_time, 0);
    EXPECT_TRUE(fx->destroyed());
}

TEST(Perk, RegenerationNeverLeavesHealthAboveTheMaximum) {
    PerkRig k(2);
    k.r.p->curr_hp = 99;
    k.click_button();
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 101);  // the player's next health step cuts it
    k.frames(4);                           // the last healing frame, then the end
    EXPECT_FLOAT_EQ(k.r.p->curr_hp, 100);
}

TEST(Perk, InvisibilityIgnoresHitsForItsDuration) {
    PerkRig k(3);
    Player& p = *k.r.p;
    k.press_q();
    EXPECT_EQ(k.r.plays("perk_invi"), 1);
    EXPECT_TRUE(p.invicible);
    EXPECT_EQ(k.body_material(), "glass");
    p.takedmg(30);
    EXPECT_FLOAT_EQ(p.curr_hp, 100);
    k.frames(3);  // 0.5 s
    EXPECT_TRUE(p.invicible);
    k.frame();
    EXPECT_FALSE(k.pk->is_invicible);
    EXPECT_FALSE(p.invicible);
    EXPECT_EQ(k.body_material(), "skin");
    EXPECT_FLOAT_EQ(k.pk->invi_curr_time, 0);
    p.takedmg(30);
    EXPECT_FLOAT_EQ(p.curr_hp, 70);
}

TEST(Perk, CooldownBlocksEveryTriggerAndForgetsPressesMeanwhile) {
    PerkRig k(3);
    k.press_q();
    EXPECT_TRUE(k.pk->is_cd);
    // The overlay shows from the next frame, full at the start and emptying.
    EXPECT_FALSE(k.cd->active_self());
    k.frame();
    EXPECT_TRUE(k.cd->active_self());
    EXPECT_FLOAT_EQ(k.cd_image->fill_amount, 1 - 0.125f / 2);

    k.frames(4);  // invisibility is over; the cooldown is not
    k.click_button();
    k.press_q();
    EXPECT_EQ(k.r.plays("perk_invi"), 1);
    EXPECT_FALSE(k.pk->is_click_skill);
    EXPECT_FALSE(k.pk->is_invicible);

    k.frames(8);  // 16 frames: 2 s, the cooldown's length
    EXPECT_FALSE(k.pk->is_cd);
    EXPECT_FLOAT_EQ(k.pk->curr_time_cd, 0);
    k.frame();
    EXPECT_FALSE(k.cd->active_self());
    EXPECT_FALSE(k.pk->is_invicible);  // the earlier presses were not kept
    k.press_q();
    EXPECT_EQ(k.r.plays("perk_invi"), 2);
    EXPECT_TRUE(k.pk->is_invicible);
}

TEST(Perk, ReviveOnlyFromFourAndAHalfSecondsAfterDeathThenTheCountdownRaisesThePlayer) {
    PerkRig k(4);
    Player& p = *k.r.p;
    p.curr_hp = 0;
    k.frames(8);  // dead for 1 s
    ASSERT_TRUE(p.isdie);
    k.click_button();
    EXPECT_EQ(k.perk_cues(), 0);
    EXPECT_FALSE(k.pk->is_cd);
    EXPECT_FALSE(p.is_revive);

    while (p.die_time < 4.5f) k.frame();
    k.click_button();
    EXPECT_EQ(k.r.plays("perk_revive"), 1);
    EXPECT_TRUE(k.pk->is_cd);
    EXPECT_FALSE(k.pk->is_revive);  // handed over to the player at once
    EXPECT_TRUE(p.is_revive);
    EXPECT_TRUE(p.invicible);
    EXPECT_FLOAT_EQ(p.time_revive, 5.5f - kDt);
    k.frame();
    EXPECT_EQ(k.r.body_anim->get_bool("isalive"), true);

    k.frames(41);  // 5.375 s of the 5.5 s countdown
    EXPECT_TRUE(p.isdie);
    k.frame();
    EXPECT_FALSE(p.is_revive);
    EXPECT_FALSE(p.isdie);
    EXPECT_FALSE(p.invicible);
    EXPECT_FLOAT_EQ(p.curr_hp, 100);
    EXPECT_FLOAT_EQ(p.die_time, 0);
    EXPECT_FLOAT_EQ(p.time_revive, 5.5f);
    EXPECT_EQ(k.r.body_anim->get_bool("isdie"), false);
    // All this time dead by health with revive equipped: no results screen.
    EXPECT_EQ(k.scene_name(), "player_test");
}

TEST(Perk, ReviveWaitsForTheCooldown) {
    PerkRig k(4);
    Player& p = *k.r.p;
    k.pk->is_cd = true;
    k.pk->time_cd = 100;
    p.curr_hp = 0;
    while (p.die_time < 5) k.frame();
    k.click_button();
    EXPECT_EQ(k.r.plays("perk_revive"), 0);
    EXPECT_FALSE(p.is_revive);
}

struct RunEndCase {
    const char* what;
    int number_chac;
    float hp;
    float hurry;
    bool ends;
};

TEST(Perk, RunEndsSixSecondsAfterStarvingOrFallingWithoutRevive) {
    const std::vector<RunEndCase> cases = {
        {"alive and fed", 0, 100, 100, false},
        {"fell, no perk", 0, 0, 100, true},
        {"fell with rage", 1, 0, 100, true},
        {"fell with revive", 4, 0, 100, false},
        {"starved", 0, 100, 0, true},
        {"starved with revive", 4, 100, 0, true},
        {"hunger below zero", 2, 100, -3, true},
    };
    for (const RunEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        PerkRig k(c.number_chac);
        k.r.engine.register_scene("endgame", [](Scene&) { return true; });
        k.r.p->curr_hp = c.hp;
        k.r.p->curr_hurry = c.hurry;
        k.frames(47);  // 5.875 s
        EXPECT_EQ(k.scene_name(), "player_test");
        k.frame();  // 6 s
        EXPECT_EQ(k.scene_name(), c.ends ? "endgame" : "player_test");
    }
}

// A fallen player with revive equipped who never takes the revive is not left dead for ever.
TEST(Perk, FallenWithReviveUnusedCountsDownOnceTheReviveWasPossible) {
    PerkRig k(4);
    k.r.engine.register_scene("endgame", [](Scene&) { return true; });
    Player& p = *k.r.p;
    p.curr_hp = 0;
    // The revive becomes possible 4.5 s after the fall; six seconds later the run ends.
    k.frames(35);  // 4.375 s
    EXPECT_FLOAT_EQ(k.pk->curr_time_die, 0);
    k.frames(46);  // 10.125 s: 5.75 s counted
    EXPECT_EQ(k.scene_name(), "player_test");
    k.frames(2);
    EXPECT_EQ(k.scene_name(), "endgame");
}

TEST(Perk, FallenWithReviveDuringTheCooldownCountsDownAtOnce) {
    PerkRig k(4);
    k.r.engine.register_scene("endgame", [](Scene&) { return true; });
    k.pk->is_cd = true;
    k.pk->time_cd = 100;
    k.r.p->curr_hp = 0;
    k.frames(47);  // 5.875 s
    EXPECT_EQ(k.scene_name(), "player_test");
    k.frame();  // 6 s
    EXPECT_EQ(k.scene_name(), "endgame");
}

TEST(Perk, ReviveTakenLateStartsTheRunEndCountdownOver) {
    PerkRig k(4);
    k.r.engine.register_scene("endgame", [](Scene&) { return true; });
    Player& p = *k.r.p;
    p.curr_hp = 0;
    while (p.die_time < 4.5f) k.frame();
    k.frames(32);  // 4 s into the countdown
    EXPECT_GT(k.pk->curr_time_die, 3.5f);
    k.click_button();
    EXPECT_TRUE(p.is_revive);
    EXPECT_FLOAT_EQ(k.pk->curr_time_die, 0);
    // The revival takes 5.5 s, longer than the 2 s left on the old countdown: no results screen,
    // and the player stands up again.
    k.frames(60);
    EXPECT_EQ(k.scene_name(), "player_test");
    EXPECT_FALSE(p.isdie);
    EXPECT_FLOAT_EQ(k.pk->curr_time_die, 0);
}

TEST(Perk, RunEndCountdownHoldsWhileThePlayerIsFed) {
    PerkRig k(0);
    k.r.engine.register_scene("endgame", [](Scene&) { return true; });
    k.r.p->curr_hurry = 0;
    k.frames(24);  // 3 s starving
    k.r.p->curr_hurry = 10;
    k.frames(40);
    EXPECT_FLOAT_EQ(k.pk->curr_time_die, 3);
    k.r.p->curr_hurry = 0;
    k.frames(23);
    EXPECT_EQ(k.scene_name(), "player_test");
    k.frame();
    EXPECT_EQ(k.scene_name(), "endgame");
}

// The perk equipped for one test; the next launch starts with none.
struct Equipped {
    explicit Equipped(int n) { perk::number_chac = n; }
    ~Equipped() { perk::number_chac = 0; }
};

// Collects the loader's messages for one test and reports each as a failure.
struct ErrorsFail {
    ErrorsFail() { capture_errors(&errors); }
    ~ErrorsFail() {
        capture_errors(nullptr);
        for (const std::string& e : errors) ADD_FAILURE() << e;
    }
    std::vector<std::string> errors;
};

// The yard's perk as the content hands it over: wired to the player, its button in the HUD.
TEST(PerkYard, PerkIsWiredToThePlayerAndItsButton) {
    ErrorsFail errors;
    reset_touch_flags();
    Equipped invisibility(3);
    Engine engine;
    register_game_content(engine, {});
    ASSERT_TRUE(engine.load_scene_now("yard"));
    engine.frame(0.02f);
    Scene& s = *engine.scene();
    perk* pk = s.find_behaviour<perk>();
    ASSERT_NE(pk, nullptr);
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_EQ(pk->player, &Player::instance->object());
    EXPECT_FLOAT_EQ(pk->player_max_hp, Player::instance->max_hp);
    ASSERT_TRUE(exists(pk->mesh_player));
    ASSERT_NE(pk->mesh_player->get<SkinnedMesh>(), nullptr);
    EXPECT_EQ(pk->defa_mate, pk->mesh_player->get<SkinnedMesh>()->material);
    ASSERT_NE(pk->bt_skill, nullptr);
    EXPECT_EQ(pk->bt_skill->object().get<UiImage>()->picture, pk->image_perk_invi);
    ASSERT_TRUE(exists(pk->Imagecd));
    EXPECT_GT(pk->time_cd, 0);

    pk->bt_skill->click();
    engine.frame(0.02f);
    EXPECT_EQ(engine.audio.count_plays("perk_invi"), 1);
    EXPECT_TRUE(Player::instance->invicible);
    EXPECT_EQ(pk->mesh_player->get<SkinnedMesh>()->material, pk->invi_material);
    engine.frame(0.02f);
    EXPECT_TRUE(pk->Imagecd->active_self());
}

}  // namespace
}  // namespace zd::test
