// The bot in a tiny scene built in code: the run's controls and HUD under a canvas, a body with a
// camera, and zombies placed by hand. The controls' handlers only record which of them ran, so
// the tests see exactly what the bot's fingers did.
#include "bot/bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "player/mobile_control.h"

namespace zd {
namespace {

class BotRig {
  public:
    BotRig() : engine(make_memory_store(), 1) {
        engine.prefs().set_float("sensi", 1);
        s = &engine.start_empty_scene("rig");
        SceneObject& canvas = s->create("Canvas");
        SceneObject& controls = s->create("controls", &canvas);
        SceneObject& hud = s->create("hud", &canvas);
        look = &s->create("touch_look", &controls).add<TouchArea>();
        move = &s->create("joystick_move", &controls).add<VirtualJoystick>();
        SceneObject& fire_obj = s->create("joystick_fire", &controls);
        fire_stick = &fire_obj.add<VirtualJoystick>();
        bind(fire_obj.add<UiButton>(), "fire");
        for (const char* name :
             {"btn_aim", "btn_reload", "btn_jump", "btn_genade", "btn_run", "btn_night",
              "btn_weapon0", "btn_weapon1", "btn_weapon2", "btn_pause"})
            bind(s->create(name, &controls).add<UiButton>(), std::string(name).substr(4));
        ammo = &s->create("ammo", &hud).add<UiText>();
        grenades = &s->create("count", s->find("Canvas/controls/btn_genade")).add<UiText>();
        grenades->text = "0/3";
        SceneObject& hp_bg = s->create("hp_bg", &hud);
        hp = &s->create("hp_text", &hp_bg).add<UiText>();
        hp->text = "100";
        SceneObject& stamina_bg = s->create("stamina", &hud);
        stamina = &s->create("bar", &stamina_bg).add<UiImage>();
        SceneObject& hunger_bg = s->create("hunger_bg", &hud);
        hunger = &s->create("hunger", &hunger_bg).add<UiImage>();
        hunger->fill_amount = 0.3f;  // hungry: the bot hunts, the day's last zombie too
        body = &s->create("Player");
        body->tag = "Player";
        cam = &s->create("cam", body);
        cam->add<Camera>();
        cam->set_local_position({0, 1.6f, 0});
        s->flush_creations();
        bot = std::make_unique<Bot>(engine);
    }

    // A living zombie standing at (x, z).
    SceneObject& zombie(float x, float z) {
        SceneObject& o = s->create("zombie");
        o.tag = "enemy";
        // The flag is set explicitly to false, and a test kills the zombie by turning it true
        // while the object stays in the scene with its "enemy" tag.
        o.add<AnimationController>().set_bool("isdie", false);
        o.set_position({x, 0, z});
        return o;
    }

    // One frame: the bot's touches, then the rest of the frame.
    void frame() {
        // The bot goes first, so the engine handles its touches within the same 0.02 s frame.
        bot->step();
        engine.frame(0.02f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    int count(const std::string& event) const {
        // Matches the whole string and counts from the rig's creation. Nothing clears the log, so
        // a later check sees earlier presses too.
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Declared before `bot`, so it is built first and destroyed last: the bot is constructed from
    // this engine.
    Engine engine;
    Scene* s = nullptr;
    TouchArea* look = nullptr;
    VirtualJoystick *move = nullptr, *fire_stick = nullptr;
    UiText *ammo = nullptr, *grenades = nullptr, *hp = nullptr;
    UiImage *stamina = nullptr, *hunger = nullptr;
    SceneObject *body = nullptr, *cam = nullptr;
    std::vector<UiButton*> buttons;
    std::vector<std::string> events;  // "press fire", "release reload", "click weapon1"...
    std::unique_ptr<Bot> bot;

  private:
    // The handlers copy `name` because they outlive the argument, which is often a temporary. They
    // only log, so pressing a button here changes no ammo, grenade or weapon state; a test that
    // needs the result of a press writes it into the labels itself.
    void bind(UiButton& b, const std::string& name) {
        b.on_press.push_back([this, name] { events.push_back("press " + name); });
        b.on_release.push_back([this, name] { events.push_back("release " + name); });
        b.on_click.push_back([this, name] { events.push_back("click " + name); });
        buttons.push_back(&b);
    }
};

TEST(BotControls, ReadsCountLabels) {
    struct Case {
        const char* text;
        bool ok;
        int a, b;
    } cases[] = {{"12/60", true, 12, 60}, {"0/0", true, 0, 0},  {"", false, 0, 0},
                 {"3/", false, 0, 0},     {"x/2", false, 0, 0}, {"100%", false, 0, 0}};
    for (const Case& c : cases) {
        // No expected value is -1, so for "0/0" the later checks prove that the zeros were really
        // written.
        int a = -1, b = -1;
        EXPECT_EQ(parse_count_pair(c.text, a, b), c.ok) << c.text;
        // After a refusal only the return value matters; what is left in `a` and `b` is not pinned
        // down.
        if (!c.ok) continue;
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
}

TEST(BotControls, FindsEveryControlOfTheRig) {
    BotRig r;
    EXPECT_TRUE(find_bot_controls(*r.s).complete()) << missing_bot_controls(*r.s);
    Engine other(make_memory_store(), 1);
    // A scene without controls must be reported as incomplete, and the message must name what is
    // absent, with btn_reload as the sample.
    Scene& empty = other.start_empty_scene("menu");
    EXPECT_FALSE(find_bot_controls(empty).complete());
    EXPECT_NE(missing_bot_controls(empty).find("btn_reload"), std::string::npos);
}

// The zombie stands straight ahead on the z axis, so no turn is needed first. One press and no
// release over three frames shows a held trigger rather than repeated taps.
TEST(BotControls, HoldsFireAtAZombieAheadAndLetsGoWhenItFalls) {
    BotRig r;
    r.ammo->text = "30/150";
    SceneObject& z = r.zombie(0, 12);
    r.frames(3);
    EXPECT_EQ(r.count("press fire"), 1);
    EXPECT_EQ(r.count("release fire"), 0);
    r.fire_stick->set(0, 0);
    z.get<AnimationController>()->set_bool("isdie", true);
    r.frames(2);
    EXPECT_EQ(r.count("release fire"), 1);
}

// Every target is 10 units away, so only the direction differs. Positive x needs a drag to the
// right. The last two are behind the player: (6, -8) lies about 143 degrees to the right, so the
// shorter way round is still right, and (-6, -8) mirrors it.
TEST(BotControls, TurnsTowardATargetByTheLookDrag) {
    struct Case {
        float x, z;
        int sign;
    } cases[] = {{10, 0, +1}, {-10, 0, -1}, {6, -8, +1}, {-6, -8, -1}};
    for (const Case& c : cases) {
        BotRig r;
        r.ammo->text = "30/150";
        r.zombie(c.x, c.z);
        r.frame();
        EXPECT_EQ(r.count("press fire"), 0) << c.x << "," << c.z;  // not aimed yet
        EXPECT_EQ(r.look->drag.x > 0 ? 1 : -1, c.sign) << c.x << "," << c.z;
        EXPECT_LE(std::abs(r.look->drag.x), 160) << "a finger's swipe, not a jump";
    }
}

// The magazine is empty but 150 rounds remain, so a reload can help. Six frames leave room for a
// second tap, and the count of one shows that the bot waits while the label still reads "0/150".
TEST(BotControls, TapsReloadOnAnEmptyMagazine) {
    BotRig r;
    r.ammo->text = "0/150";
    r.zombie(0, 12);
    r.frames(6);
    EXPECT_EQ(r.count("press reload"), 1);
    EXPECT_EQ(r.count("release reload"), 1);  // a tap, not a hold
    EXPECT_EQ(r.count("press fire"), 0);
    r.ammo->text = "30/120";  // the reload went through
    r.frames(3);
    EXPECT_EQ(r.bot->counts().reloads, 1);
    EXPECT_EQ(r.count("press fire"), 1);
}

// Both numbers are zero, unlike "0/150" in the reload test, so a reload has nothing to draw on and
// the bot must go for another weapon button instead.
TEST(BotControls, SwapsToTheOtherGunWhenThisOneIsDry) {
    BotRig r;
    r.ammo->text = "0/0";
    r.zombie(0, 12);
    r.frames(3);
    EXPECT_EQ(r.count("press weapon1"), 1);
    EXPECT_EQ(r.count("press reload"), 0);
    EXPECT_EQ(r.bot->counts().swaps, 1);
}

// Three zombies stand close together, roughly 14 to 16 units away. The gun is loaded, so the
// missing fire press comes from the throw and not from a lack of ammo.
TEST(BotControls, ThrowsAGrenadeAtAGroup) {
    BotRig r;
    r.ammo->text = "30/150";
    r.grenades->text = "2/3";
    r.zombie(0, 15);
    r.zombie(1.5f, 16);
    r.zombie(-1, 14);
    r.frames(3);
    EXPECT_EQ(r.count("press genade"), 1);
    EXPECT_EQ(r.count("release genade"), 1);
    EXPECT_EQ(r.count("press fire"), 0);  // the hand is busy throwing
    // Plays the part of the game: the label drops from 2 to 1 as if the grenade had left, and the
    // bot's own count is checked after that.
    r.grenades->text = "1/3";
    r.frame();
    EXPECT_EQ(r.bot->counts().grenades, 1);
}

// Same labels and same zombie at 15 units as in the group test, without its two neighbours, so the
// size of the group is what decides.
TEST(BotControls, KeepsTheGrenadeForAZombieAlone) {
    BotRig r;
    r.ammo->text = "30/150";
    r.grenades->text = "2/3";
    r.zombie(0, 15);
    r.frames(5);
    EXPECT_EQ(r.count("press genade"), 0);
}

TEST(BotControls, BacksAwayFromACloseZombie) {
    BotRig r;
    r.ammo->text = "30/150";
    r.zombie(0, 3);
    r.frame();
    EXPECT_LT(r.move->vertical, 0);
}

// Each kill brings the next day nearer and the day ends with its last zombie: that one is left
// alone (kept at a distance) until hunger calls for it, while any other hungry hunt goes on.
TEST(BotControls, SparesTheLastZombieOfTheDayUntilHungry) {
    struct Case {
        float hunger;
        int zombies;
        bool fires;
    } cases[] = {{0.5f, 1, false}, {0.3f, 1, true}, {0.5f, 2, true}, {0.9f, 2, false}};
    for (const Case& c : cases) {
        BotRig r;
        r.ammo->text = "30/150";
        r.hunger->fill_amount = c.hunger;
        r.zombie(0, 12);
        if (c.zombies > 1) r.zombie(0.5f, 13);
        r.frames(5);
        EXPECT_EQ(r.count("press fire") > 0, c.fires) << c.hunger << ", " << c.zombies;
    }
}

// A supply case is walked to while no zombie is near; once it is gone from under the feet, the
// full gun in hand tells its slot (a side arm of 12 rounds), so when that one runs dry the bot
// takes the other gun, not the one it already holds.
TEST(BotControls, FetchesASupplyCaseAndKnowsWhichGunItGave) {
    BotRig r;
    r.ammo->text = "5/40";
    SceneObject& box = r.s->create("weapon_case");
    box.set_position({0, 0, 5});
    r.s->flush_creations();
    // The case's gun replaces one of the two: with the side arm never seen (taken for full)
    // there is ammunition enough, and the case waits.
    r.frames(3);
    EXPECT_FALSE(r.move->pressed && r.move->vertical > 0.2f) << "no walk while stocked";
    r.bot->case_rounds = 1000;  // low on rounds whatever the count
    r.frames(3);
    EXPECT_GT(r.move->vertical, 0.5f) << "walks ahead, to the case";
    EXPECT_LT(std::abs(r.move->horizontal), 0.2f);
    // Standing at it: the case is taken and a side arm comes to hand.
    r.body->set_position({0, 0, 4});
    r.frame();
    r.s->destroy(&box);
    r.ammo->text = "12/60";
    r.frames(30);
    EXPECT_EQ(r.count("press weapon1"), 0);
    EXPECT_EQ(r.count("press weapon2"), 0);
    r.ammo->text = "0/0";
    r.zombie(0, 15);
    r.frames(30);
    EXPECT_EQ(r.count("press weapon2"), 1) << "the primary gun, not the dry side arm again";
    EXPECT_EQ(r.count("press weapon1"), 0);
}

// The bot touches controls and nothing else: the scene and the class-wide touch flags stay as
// they were, whatever it does.
TEST(BotControls, WritesNothingButControls) {
    BotRig r;
    r.ammo->text = "30/150";
    r.grenades->text = "2/3";
    r.zombie(0, 15);
    r.zombie(1, 16);
    r.zombie(-1, 14);
    SceneObject& near = r.zombie(6, 7);
    // The flags are shared by the whole class and may carry a value from elsewhere in the process,
    // so the test compares before with after instead of expecting false.
    const bool flags_before = mobile_control::is_mobile_fire || mobile_control::is_mobile_reload ||
                              mobile_control::is_mobile_genade || mobile_control::is_weapon_1;
    const Vec3 body_at = r.body->position(), near_at = near.position();
    const Quat view = r.cam->rotation();
    // At 0.02 s a frame this is 2.4 s of play, long enough for several decisions.
    r.frames(120);
    EXPECT_EQ(r.ammo->text, "30/150");
    EXPECT_EQ(r.grenades->text, "2/3");
    EXPECT_EQ(r.hp->text, "100");
    EXPECT_EQ(r.body->position(), body_at);
    EXPECT_EQ(near.position(), near_at);
    EXPECT_EQ(r.cam->rotation(), view);  // only the player's own look step turns the view
    const bool flags_after = mobile_control::is_mobile_fire || mobile_control::is_mobile_reload ||
                             mobile_control::is_mobile_genade || mobile_control::is_weapon_1;
    EXPECT_EQ(flags_after, flags_before);
    // The store began empty in memory, so the key could exist only if something had written it
    // during the run.
    EXPECT_FALSE(r.engine.prefs().has_key("money"));
    EXPECT_FALSE(r.events.empty());  // it did play
}

TEST(BotControls, LetsGoOfEverythingWhenDead) {
    BotRig r;
    r.ammo->text = "30/150";
    r.zombie(0, 12);
    r.frames(3);
    // Without a held trigger the release check below would mean nothing, so the test stops here if
    // fire was not pressed.
    ASSERT_EQ(r.count("press fire"), 1);
    // Only the label changes; the rig has no health behaviour, so this text is how the bot learns
    // of the death. It gets a single frame to let go.
    r.hp->text = "0";
    r.frame();
    EXPECT_EQ(r.count("release fire"), 1);
    for (UiButton* b : r.buttons) EXPECT_FALSE(b->held());
    EXPECT_FALSE(r.move->pressed);
    EXPECT_FALSE(r.look->touched);
}

}  // namespace
}  // namespace zd
