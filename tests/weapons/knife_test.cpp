// The knife: the damage window while the fire control is held and `second_fire` after release,
// one hit per entry of an enemy into the blade, and the stab and swing sounds.
#include "weapons/knife.h"

#include <gtest/gtest.h>

#include <ostream>

#include "weapon_fixture.h"

namespace zd::test {
namespace {

// The weapons read the player's flags, so these tests steer the knife through the touch flags and
// Player fields, then step frames of 0.02 s. The blade stays still and the targets are moved into
// it.
class Knife : public WeaponScene {
  protected:
    knife& make_knife() {
        SceneObject& o = scene.create("knife");
        o.set_position({0, 1, 1});
        // The blade is centred at z = 1 and 0.6 deep, so it covers z from 0.7 to 1.3. Targets wait
        // at z = 6, well clear of it.
        Collider::add_box(o, {0.2f, 0.2f, 0.6f}).set_trigger(true);
        o.add<AudioSource>();
        knife& k = o.add<knife>();
        k.dmg = 40;
        k.second_fire = 0.3f;
        k.time_sound_atk = 100;  // no swing sound unless a test asks for one
        k.sound_knife = {AudioClip{"stab_1"}, AudioClip{"stab_2"}};
        return k;
    }
    int stabs() const {
        // Both clips are summed, so the count holds whichever of the two was played.
        return engine.audio.count_plays("stab_1") + engine.audio.count_plays("stab_2");
    }
    static float lost(const Normal_zombie& z) { return z.enemy_hp_max - z.enemy_hp_curr; }
    // Moves an object into the blade and out again, a few steps each.
    void swing_through(SceneObject& o) {
        // The object ends outside the blade, so the next call makes a fresh entry.
        o.set_position({0, 1, 1});
        frames(3);
        o.set_position({0, 1, 6});
        frames(3);
    }
};

TEST_F(Knife, WindowStaysOpenWhileHeldAndClosesSecondFireAfterRelease) {
    Player& p = make_player();
    knife& k = make_knife();
    scene.flush_creations();
    frames(1);
    mobile_control::is_mobile_fire = true;
    // Far longer than the 0.3 s of second_fire, so only the held control can be keeping the window
    // open.
    frames(100);  // two seconds held
    EXPECT_TRUE(k.is_fire);
    EXPECT_TRUE(p.is_meele_atk);
    mobile_control::is_mobile_fire = false;
    // Set only once the window is open, because a player who is already attacking opens none.
    p.is_atk = true;  // the swing animation's attack flag, cleared as the window closes
    frames(13);       // 0.26 s
    EXPECT_TRUE(k.is_fire);
    EXPECT_TRUE(p.is_meele_atk);
    // 16 frames since the release make 0.32 s, just past the 0.3 s of second_fire.
    frames(3);
    EXPECT_FALSE(k.is_fire);
    EXPECT_FALSE(p.is_meele_atk);
    EXPECT_FALSE(p.is_atk);
}

// The order must match the names in PrintTo, which are looked up by value.
enum class Busy { Attacking, Running, Reloading, Swapping };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Busy.
void PrintTo(Busy b, std::ostream* os) {
    const char* names[] = {"attacking", "running", "reloading", "swapping"};
    *os << names[static_cast<int>(b)];
}

class KnifeHeldBack : public Knife, public ::testing::WithParamInterface<Busy> {};

TEST_P(KnifeHeldBack, BusyPlayerOpensNoWindow) {
    Player& p = make_player();
    knife& k = make_knife();
    scene.flush_creations();
    frames(1);
    // The flag goes up before the control is pressed, so the first frame that sees the press also
    // sees a busy player.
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
    mobile_control::is_mobile_fire = true;
    frames(5);
    EXPECT_FALSE(k.is_fire);
    EXPECT_FALSE(p.is_meele_atk);
}

INSTANTIATE_TEST_SUITE_P(States, KnifeHeldBack,
                         ::testing::Values(Busy::Attacking, Busy::Running, Busy::Reloading,
                                           Busy::Swapping));

TEST_F(Knife, EachEntryIntoTheBladeIsOneHit) {
    make_player();
    make_knife();
    Normal_zombie& z = make_zombie(scene, "zombie", {0, 1, 6});
    scene.flush_creations();
    frames(1);
    // The control stays down for the whole test, so the second and third hits come from new
    // entries and not from new windows.
    mobile_control::is_mobile_fire = true;
    frames(1);
    swing_through(z.object());
    EXPECT_FLOAT_EQ(lost(z), 40);
    swing_through(z.object());
    EXPECT_FLOAT_EQ(lost(z), 80);
    // Resting inside the blade deals nothing more.
    z.object().set_position({0, 1, 1});
    // 20 frames are 0.4 s, longer than second_fire. The third entry brings the loss to 3 * 40 =
    // 120 and it stays there.
    frames(20);
    EXPECT_FLOAT_EQ(lost(z), 120);
    EXPECT_EQ(stabs(), 3);
}

// One row of the table. The hurt field is checked only when the target has a Normal_zombie, since
// a bare target has no health to read.
struct KnifeTarget {
    const char* tag;
    bool with_zombie_behaviour;
    bool hurt;
    bool stab_sound;
    friend void PrintTo(const KnifeTarget& c, std::ostream* os) {
        *os << c.tag << (c.with_zombie_behaviour ? "_zombie" : "_bare");
    }
};

class KnifeTargets : public Knife, public ::testing::WithParamInterface<KnifeTarget> {};

TEST_P(KnifeTargets, OnlyEnemiesAndPoliceAreStabbed) {
    const KnifeTarget& c = GetParam();
    make_player();
    make_knife();
    SceneObject* target;
    // Stays null for a bare target, which skips the damage check below.
    Normal_zombie* z = nullptr;
    if (c.with_zombie_behaviour) {
        z = &make_zombie(scene, "target", {0, 1, 6}, c.tag);
        target = &z->object();
    } else {
        target = &make_target("target", c.tag, {0, 1, 6});
    }
    scene.flush_creations();
    frames(1);
    mobile_control::is_mobile_fire = true;
    frames(1);
    swing_through(*target);
    if (z) {
        EXPECT_FLOAT_EQ(lost(*z), c.hurt ? 40 : 0);
    }
    EXPECT_EQ(stabs(), c.stab_sound ? 1 : 0);
}

// The Player and object rows carry the zombie behaviour and still lose nothing, so the tag
// decides. The bare police row gives the sound without any health to lose.
INSTANTIATE_TEST_SUITE_P(Table, KnifeTargets,
                         ::testing::Values(KnifeTarget{"enemy", true, true, true},
                                           KnifeTarget{"police", true, true, true},
                                           KnifeTarget{"police", false, false, true},
                                           KnifeTarget{"Player", true, false, false},
                                           KnifeTarget{"object", true, false, false},
                                           KnifeTarget{"ground", false, false, false}));

// The same pass through the blade as in the entry test, but with the control never pressed.
TEST_F(Knife, ClosedWindowHurtsNothing) {
    make_player();
    make_knife();
    Normal_zombie& z = make_zombie(scene, "zombie", {0, 1, 6});
    scene.flush_creations();
    frames(1);
    swing_through(z.object());
    EXPECT_FLOAT_EQ(lost(z), 0);
    EXPECT_EQ(stabs(), 0);
}

// No target is present, so every stab clip counted here is the swing sound, which draws on the
// same sound_knife list.
TEST_F(Knife, SwingSoundFollowsEachStartedWindowAfterItsDelay) {
    make_player();
    knife& k = make_knife();
    k.time_sound_atk = 0.1f;
    scene.flush_creations();
    frames(1);
    mobile_control::is_mobile_fire = true;
    frames(1);
    // Held for a single frame, so just one window is started.
    mobile_control::is_mobile_fire = false;
    frames(4);  // 0.08 s into the swing
    EXPECT_EQ(stabs(), 0);
    frames(2);
    EXPECT_EQ(stabs(), 1);
    EXPECT_FALSE(k.is_sound_atk);
    // By now 26 frames, or 0.52 s, have passed since the release. The window has closed, the sound
    // timer is back at zero and no second sound came.
    frames(20);
    EXPECT_EQ(stabs(), 1);
    EXPECT_FALSE(k.is_fire);
    EXPECT_FLOAT_EQ(k.curr_time_sound_atk, 0);
}

}  // namespace
}  // namespace zd::test
