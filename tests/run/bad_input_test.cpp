// Values from outside the game (saved progress, content) that are out of any sane range: the
// game neither crashes nor wraps a count around; each row is one way in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "enemies/police_fixture.h"
#include "menu/Menu_manager.h"
#include "menu/manager_money.h"
#include "platform/log.h"
#include "platform/ui/ui.h"
#include "player/player_fixture.h"
#include "run/run_fixture.h"
#include "run/saturating.h"

namespace zd::test {
namespace {

// The extremes the rows below feed in: the largest int, and the two kinds of float that are not
// finite.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The second addend is 64 bits wide, so it can lie far outside int by itself, as 2^62 does. kMax -
// 10 + 557 would pass the limit by 547 and stops at kMax; 5 - 3 = 2 shows that an ordinary sum is
// left alone.
TEST(BadInput, SaturatingSumsStopAtTheLimits) {
    struct Case {
        int a;
        int64_t b;
        int sum;
    };
    const Case cases[] = {{kMax - 10, 557, kMax},
                          {kMax, kMax, kMax},
                          {-kMax, -kMax, std::numeric_limits<int>::min()},
                          {5, -3, 2},
                          {0, int64_t{1} << 62, kMax}};
    for (const Case& c : cases) EXPECT_EQ(add_saturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// The listener is added after the valid set_value(1), so changes counts only what the bad values
// cause. Both setters must leave the 1 in place.
TEST(BadInput, SliderRefusesValuesThatAreNotNumbers) {
    Engine e;
    Scene& s = e.start_empty_scene("ui");
    UiSlider& slider = s.create("slider").add<UiSlider>();
    slider.min_value = 0.2f;
    slider.max_value = 1.8f;
    slider.set_value(1);
    int changes = 0;
    slider.on_value_changed.push_back([&](float) { ++changes; });
    for (float v : {kNaN, kInf, -kInf}) {
        slider.set_value(v);
        slider.set_value_silently(v);
        EXPECT_EQ(slider.value(), 1.0f) << v;
    }
    EXPECT_EQ(changes, 0);
    slider.min_value = kNaN;  // a content bound that is no number
    // A comparison with NaN is false, so the lower bound can no longer hold -5 back in the usual
    // way. The test asks only for a finite result, not for a particular one.
    slider.set_value(-5);
    EXPECT_TRUE(std::isfinite(slider.value()));
}

// The bad value is stored before begin(), so the player starts with it. The drag then puts it to
// use: NaN or infinity as a factor would spread into the angles. The first logged error must name
// the key.
TEST(BadInput, SavedSensitivityThatIsNotANumberLeavesTheViewFinite) {
    for (float bad : {kNaN, kInf, -kInf}) {
        PlayerRig r;
        std::vector<std::string> errors;
        capture_errors(&errors);
        prefs().set_float("sensi", bad);
        r.begin();
        r.set_look_drag(30, 10);
        r.frames(5);
        capture_errors(nullptr);
        const Vec3 e = r.p->object().euler_angles();
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) << bad;
        EXPECT_TRUE(std::isfinite(r.p->rootx)) << bad;
        EXPECT_TRUE(std::isfinite(r.p->rate_recoil_x)) << bad;
        ASSERT_FALSE(errors.empty()) << bad;
        EXPECT_NE(errors[0].find("'sensi'"), std::string::npos) << errors[0];
    }
}

TEST(BadInput, MoneyNearTheLimitStopsThereAtAPoliceKillAndTheResults) {
    RunWorld w = quiet_police_run();
    // Only 5 below the limit, so the kill's reward has to be cut short. The static wallet and the
    // store must both end at kMax.
    prefs().set_int("money", kMax - 5);
    Police_enemy& p = add_police(w, {0, 0.9f, 30});
    w.begin();
    p.takedmg(500);
    w.frame();
    ASSERT_TRUE(p.isdie);
    EXPECT_EQ(manager_money::money, kMax);
    EXPECT_EQ(prefs().get_int("money"), kMax);
    // The wallet is static and would carry the huge sum into the next test.
    manager_money::money = 0;
}

TEST(BadInput, HugeQuotaGrowthStopsAtTheLimit) {
    RunOptions o;
    o.spawn_distances = {};
    // Two additions of kMax make 4294967294, which would wrap to -2 in an int.
    o.factor_quantity = kMax;
    o.curr_time_relax = o.max_time_relax = 0.01f;
    RunWorld w(o);
    w.begin();
    w.frames(10);  // several rests end, each adding the whole factor
    EXPECT_EQ(w.gm->quantity, kMax);
}

TEST(BadInput, DamageAndKillTalliesStopAtTheLimit) {
    RunOptions o;
    o.spawn_distances = {};
    RunWorld w(o);
    Normal_zombie& z = w.add_zombie({30, 0.9f, 0}, ZombieKind{});
    w.begin();
    // Set after begin(), so that starting the run cannot overwrite them. One hit of 1000 then
    // kills the zombie and pushes all three tallies at once.
    endgame::dmg = kMax - 10;
    endgame::kill = kMax;
    endgame::meat = kMax - 1;
    z.takedmg(1000);
    w.frames(2);
    EXPECT_TRUE(z.isdie);
    EXPECT_EQ(endgame::dmg, kMax);
    EXPECT_EQ(endgame::kill, kMax);
    EXPECT_EQ(endgame::meat, kMax);
    endgame::reset();
}

TEST(BadInput, HugeMeatOfAStrongDayStopsAtTheLimit) {
    RunOptions o;
    o.spawn_distances = {};
    o.with_director = false;
    RunWorld w(o);
    // The wave power is static and has to be set before the zombie starts, since its meat is
    // scaled then. With kMax / 2 as the base, a scale a little above 2 already passes the limit.
    // It is put back to 0 for the tests that follow.
    gamemanager::wave_power = 1000;
    ZombieKind kind;
    kind.meat = kMax / 2;
    Normal_zombie& z = w.add_zombie({30, 0.9f, 0}, kind);
    w.begin();
    EXPECT_EQ(z.meat, kMax);
    gamemanager::wave_power = 0;
}

}  // namespace
}  // namespace zd::test
