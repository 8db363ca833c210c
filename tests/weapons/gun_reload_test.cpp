// A whole reload as the player runs it with the gun in hand: cartridges moved from the reserve,
// the gun's own reload sound once per reload.
#include <gtest/gtest.h>

#include <ostream>

#include "weapon_fixture.h"

namespace zd::test {
namespace {

// Runs the player's reload step every frame, as the player's frame hook does.
class ReloadDriver : public Behaviour {
  public:
    const char* type_name() const override { return "ReloadDriver"; }
    void update() override {
        if (Player::instance) Player::instance->reload_ammo();
    }
};

struct ReloadCase {
    int reserve, magazine, size;
    int magazine_after, reserve_after;
    bool reloads;
    friend void PrintTo(const ReloadCase& c, std::ostream* os) {
        *os << c.reserve << "_" << c.magazine << "_of" << c.size;
    }
};

class GunReload : public WeaponScene, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(GunReload, MovesCartridgesFromTheReserveIntoTheMagazine) {
    const ReloadCase& c = GetParam();
    Player& p = make_player();
    gun_pistol& g = make_gun();
    g.max_ammo = c.size;
    g.max_time_reload = 0.5f;
    scene.create("driver").add<ReloadDriver>();
    scene.flush_creations();
    frames(1);
    p.weapon = &g.object();
    p.time_reload = g.max_time_reload;
    g.curr_ammo = c.magazine;
    g.curr_capital_ammo = c.reserve;
    mobile_control::is_mobile_reload = true;
    frames(3);
    mobile_control::is_mobile_reload = false;  // released mid-reload: it runs to its end
    frames(30);
    EXPECT_EQ(g.curr_ammo, c.magazine_after);
    EXPECT_EQ(g.curr_capital_ammo, c.reserve_after);
    EXPECT_FALSE(p.is_reload);
    EXPECT_EQ(engine.audio.count_plays("reload_scot"), c.reloads ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GunReload,
                         ::testing::Values(ReloadCase{5, 2, 30, 7, 0, true},
                                           ReloadCase{100, 10, 30, 30, 80, true},
                                           ReloadCase{28, 2, 30, 30, 0, true},
                                           ReloadCase{0, 3, 30, 3, 0, false},
                                           ReloadCase{90, 30, 30, 30, 90, false}));

}  // namespace
}  // namespace zd::test
