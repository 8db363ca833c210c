// The firearm: fire interval, cartridges per shot, recoil kicks and spread, the gun's own reload
// sound and animation, and the states in which the trigger is held back.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "weapon_fixture.h"

namespace zd::test {
namespace {

class GunFire : public WeaponScene {
  protected:
    // Runs frames with the fire control held and returns the time of each shot.
    std::vector<float> shots_over(gun_pistol& g, int n, float dt = 0.02f) {
        std::vector<float> at;
        for (int i = 0; i < n; ++i) {
            int before = g.curr_ammo;
            engine.frame(dt);
            for (int k = g.curr_ammo; k < before; ++k) at.push_back(time_since_start());
        }
        return at;
    }
};

TEST_F(GunFire, HeldTriggerFiresOncePerIntervalAtFrameGranularity) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    g.max_ammo = 100;
    g.second_fire = 0.1f;
    scene.flush_creations();
    mobile_control::is_mobile_fire = true;
    std::vector<float> at = shots_over(g, 50);
    ASSERT_GE(at.size(), 8u);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 0.1f - 1e-4f);
        // The interval ends in the frame hook after the trigger step: the next shot comes one
        // frame later at most.
        EXPECT_LE(at[i] - at[i - 1], 0.1f + 0.04f + 1e-4f);
    }
    EXPECT_TRUE(p.is_atk || g.is_fire);
}

TEST_F(GunFire, IntervalShorterThanAFrameStillFiresAtMostOncePerFrame) {
    make_player();
    gun_pistol& g = make_gun();
    g.max_ammo = 100;
    g.second_fire = 0.001f;
    scene.flush_creations();
    mobile_control::is_mobile_fire = true;
    std::vector<float> at = shots_over(g, 40);
    EXPECT_GE(at.size(), 10u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i], at[i - 1]);
}

class GunMuzzles : public GunFire, public ::testing::WithParamInterface<int> {};

TEST_P(GunMuzzles, OneBulletPerMuzzleAndOneCartridgePerShot) {
    int muzzles = GetParam();
    make_player();
    BulletSetup b;
    b.time_life = 100;
    gun_pistol& g = make_gun(muzzles, b, 1);
    scene.flush_creations();
    mobile_control::is_mobile_fire = true;
    engine.frame(0.02f);
    EXPECT_EQ(g.curr_ammo, 29);
    EXPECT_EQ(count_active_bullets(), muzzles);
    // Each bullet leaves from its own muzzle along its forward, at the gun's speed.
    for (int i = 0; i < muzzles; ++i) {
        SceneObject* bullet = g.pool_gun->bullets()[static_cast<size_t>(i)];
        EXPECT_NEAR(bullet->get<RigidBody>()->velocity().z, 50, 1e-3f);
    }
    EXPECT_EQ(engine.audio.count_plays("shot_scot"), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, GunMuzzles, ::testing::Values(1, 2, 5));

TEST_F(GunFire, EmptyMagazineFiresNothingAndKeepsTheReserve) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    scene.flush_creations();
    frames(1);
    g.curr_ammo = 0;
    mobile_control::is_mobile_fire = true;
    frames(20);
    EXPECT_EQ(g.curr_ammo, 0);
    EXPECT_EQ(g.curr_capital_ammo, 90);
    EXPECT_EQ(count_active_bullets(), 0);
    EXPECT_EQ(engine.audio.count_plays("shot_scot"), 0);
    EXPECT_FALSE(p.is_atk);
}

enum class Busy { Attacking, Running, Reloading, Swapping };

void PrintTo(Busy b, std::ostream* os) {
    const char* names[] = {"attacking", "running", "reloading", "swapping"};
    *os << names[static_cast<int>(b)];
}

class GunHeldBack : public GunFire, public ::testing::WithParamInterface<Busy> {};

TEST_P(GunHeldBack, BusyPlayerFiresNothingAndTheRecoilMeasureStays) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    scene.flush_creations();
    frames(1);
    switch (GetParam()) {
        case Busy::Attacking:
            p.is_atk = true;
            break;
        case Busy::Running:
            p.isrun = true;
            break;
        case Busy::Reloading:
            p.is_reload = true;
            break;
        case Busy::Swapping:
            p.is_swapping = true;
            break;
    }
    g.is_fire = false;     // no interval pending that would clear is_atk
    g.time_recoil = 0.9f;  // in sustained fire, which only the trigger step changes
    mobile_control::is_mobile_fire = true;
    float recoil_before = g.time_recoil;
    frames(10);
    EXPECT_EQ(g.curr_ammo, 30);
    EXPECT_EQ(g.time_recoil, recoil_before);
}

INSTANTIATE_TEST_SUITE_P(States, GunHeldBack,
                         ::testing::Values(Busy::Attacking, Busy::Running, Busy::Reloading,
                                           Busy::Swapping));

TEST_F(GunFire, RecoilKicksAreAThirdOfTheTemplateAndTheSpreadGrowsThenResets) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    g.max_ammo = 100;
    g.rate_recoil = 3;
    g.min_rate_recoil_x = 3;
    g.max_rate_recoil_x = 6;
    g.rate_recoil_increase = 9;
    g.rate_recoil_increase_fator = 0.3f;
    scene.flush_creations();
    frames(1);
    EXPECT_FLOAT_EQ(g.rate_recoil, 1);
    EXPECT_FLOAT_EQ(g.min_rate_recoil_x, 1);
    EXPECT_FLOAT_EQ(g.max_rate_recoil_x, 2);
    EXPECT_FLOAT_EQ(g.rate_recoil_increase_fator, 0.1f);
    EXPECT_FLOAT_EQ(g.rate_recoil_increase, 0) << "reset on the first frame at rest";

    // First shot from rest: kick up by a third, sideways within the template range.
    p.rootx = 0;
    p.rate_recoil_x = 0;
    mobile_control::is_mobile_fire = true;
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(p.rootx, -1);
    EXPECT_GE(p.rate_recoil_x, 1);
    EXPECT_LE(p.rate_recoil_x, 2);

    // Sustained fire: the range grows every frame, between shots too, and becomes two-sided.
    bool negative_seen = false;
    for (int i = 1; i <= 60; ++i) {
        engine.frame(0.02f);
        EXPECT_TRUE(g.is_recoil);
        EXPECT_NEAR(g.rate_recoil_increase, 0.1f * static_cast<float>(i), 1e-3f);
        EXPECT_GE(g.curr_rate_recoil, -(g.rate_recoil_increase + 1) - 1e-4f);
        EXPECT_LE(g.curr_rate_recoil, g.rate_recoil_increase + 2 + 1e-4f);
        negative_seen = negative_seen || g.curr_rate_recoil < 0;
    }
    EXPECT_TRUE(negative_seen);
    int shots = 100 - g.curr_ammo;
    EXPECT_NEAR(p.rootx, -static_cast<float>(shots), 1e-3f);

    // Released for as long as it was fired: back at rest with the template range.
    mobile_control::is_mobile_fire = false;
    frames(70);
    EXPECT_FALSE(g.is_recoil);
    EXPECT_FLOAT_EQ(g.rate_recoil_increase, 0);
    EXPECT_LE(g.time_recoil, 0.5f);
    EXPECT_GE(g.curr_rate_recoil, 1);
    EXPECT_LE(g.curr_rate_recoil, 2);
}

TEST_F(GunFire, HeldReloadPlaysTheReloadSoundAndAnimationOncePerReload) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    g.max_time_reload = 0.5f;
    scene.flush_creations();
    frames(1);
    g.curr_ammo = 10;
    p.is_reload = true;  // the player's own reload runs
    mobile_control::is_mobile_reload = true;
    frames(20);  // 0.4 s: within one gun reload
    auto* anim = g.object().get<AnimationController>();
    EXPECT_EQ(engine.audio.count_plays("reload_scot"), 1);
    EXPECT_EQ(anim->fired("isreload"), 1);
    EXPECT_EQ(engine.log.count("ok"), 1);
    EXPECT_TRUE(g.is_reload);
    frames(10);
    EXPECT_EQ(engine.audio.count_plays("reload_scot"), 2) << "the next reload sounds again";
}

TEST_F(GunFire, ReloadWithFullMagazineOrWithTheKnifeIsSilent) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    scene.flush_creations();
    frames(1);
    p.is_reload = true;
    mobile_control::is_mobile_reload = true;
    frames(2);
    EXPECT_TRUE(g.is_reload) << "the gun's own reload state is set all the same";
    EXPECT_EQ(engine.audio.count_plays("reload_scot"), 0);
    g.is_reload = false;
    g.curr_ammo = 3;
    p.is_meele = true;
    frames(2);
    EXPECT_FALSE(g.is_reload);
    EXPECT_EQ(engine.audio.count_plays("reload_scot"), 0);
}

TEST_F(GunFire, SniperSendsItsFirstBulletFromTheEye) {
    Player& p = make_player();
    gun_pistol& g = make_gun(2);
    g.is_sniper = true;
    SceneObject* second = g.gun[1];
    scene.flush_creations();
    frames(1);
    EXPECT_EQ(g.gun[0], p.cam);
    EXPECT_EQ(g.gun[1], second);
}

TEST_F(GunFire, DeadPlayerStopsTheGun) {
    Player& p = make_player();
    gun_pistol& g = make_gun();
    scene.flush_creations();
    frames(1);
    p.isdie = true;
    mobile_control::is_mobile_fire = true;
    frames(10);
    EXPECT_EQ(g.curr_ammo, 30);
}

}  // namespace
}  // namespace zd::test
