// The animator: the clip each parameter asks for (by the game's own clips.json), cross-fades,
// one-shots returning to the state clip, a held death pose.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/glb_fixture.h"

namespace zd {
namespace {

// Drives an Animator by hand with stick models whose clips carry the game's clip names, and checks
// which clip the rules of clips.json choose. Parameters are set on an AnimationController; each
// step moves the engine's clock, then calls animator.update() with the model, the rules found for
// the rig and the controller, and the result is read from clip(), blend() and time(). The tests
// cover the choice itself, fades, one-shots, held deaths and models that lack clips. The last test
// feeds ClipTable broken tables and checks the messages.
const std::vector<std::string> kEnemyClips = {
    "idle",   "walk",       "run_0",       "run_1", "run_2", "bite_0", "bite_1",
    "bite_2", "bite_3",     "die_0",       "die_1", "die_2", "die_3",  "stun",
    "hit",    "dodge_left", "dodge_right", "rage",  "aim",   "shoot"};

class AnimatorTest : public ::testing::Test {
  protected:
    // The checks are EXPECT and not ASSERT because a gtest ASSERT returns from its function, which
    // a constructor does not allow. A model or table that fails to load is therefore reported
    // here, and the test body still runs.
    AnimatorTest() {
        scene = &engine.start_empty_scene("anim");
        anim = &scene->create("zombie").add<AnimationController>();
        anim->rig = "zombie";
        std::string error;
        model = load_model_glb(test::stick_glb(kEnemyClips), "stick.glb", error);
        EXPECT_TRUE(model) << error;
        EXPECT_TRUE(table.load(ModelLibrary::default_folder() + "/clips.json", error)) << error;
    }
    // Runs frames of dt seconds (the engine's clock moves, so trigger ages move too).
    void run(float seconds, float dt = 0.02f) {
        // The small margin absorbs float rounding in the summed t: run(0.1f) is meant to make five
        // steps of 0.02, and a sum landing just under 0.1 would otherwise add a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            engine.frame(dt);
            animator.update(*model, table.find("zombie_a", anim->rig), anim, dt);
        }
    }
    // With no clip chosen this gives "(rest)", so a failed comparison prints a readable name
    // instead of reading through a null pointer.
    std::string playing() const { return animator.clip() ? animator.clip()->name : "(rest)"; }

    Engine engine;
    Scene* scene = nullptr;
    AnimationController* anim = nullptr;
    std::unique_ptr<Model> model;
    ClipTable table;
    Animator animator;
};

struct ParamCase {
    const char* label;
    std::function<void(AnimationController&)> set;
    const char* clip;
};

TEST_F(AnimatorTest, EachParameterPlaysItsClip) {
    // Where a clip name ends in a number, an integer parameter picks it: numb 3 gives bite_3. An
    // unset integer reads as 0, hence run_0, and run_numb 7 is clamped to the last style, run_2.
    const std::vector<ParamCase> cases = {
        {"nothing set", [](AnimationController&) {}, "idle"},
        {"walking", [](AnimationController& a) { a.set_bool("iswalk", true); }, "walk"},
        {"running, style 0", [](AnimationController& a) { a.set_bool("isrun", true); }, "run_0"},
        {"running, style 2",
         [](AnimationController& a) { a.set_bool("isrun", true), a.set_int("run_numb", 2); },
         "run_2"},
        {"running beats walking",
         [](AnimationController& a) {
             a.set_bool("iswalk", true), a.set_bool("isrun", true), a.set_int("run_numb", 1);
         },
         "run_1"},
        {"style out of range clamps",
         [](AnimationController& a) { a.set_bool("isrun", true), a.set_int("run_numb", 7); },
         "run_2"},
        {"bite 3", [](AnimationController& a) { a.set_int("numb", 3), a.set_trigger("isatk"); },
         "bite_3"},
        {"dodge left", [](AnimationController& a) { a.set_trigger("isdogeleft"); }, "dodge_left"},
        {"dodge right", [](AnimationController& a) { a.set_trigger("isdogeright"); },
         "dodge_right"},
        {"stunned", [](AnimationController& a) { a.set_trigger("is_get_stun"); }, "stun"},
        {"dying, fall 2",
         [](AnimationController& a) { a.set_int("die_numb", 2), a.set_bool("isdie", true); },
         "die_2"},
        {"a corpse keeps its fall",
         [](AnimationController& a) { a.set_int("die_numb", 1), a.set_bool("isdead", true); },
         "die_1"},
        {"death beats a bite",
         [](AnimationController& a) {
             a.set_bool("isdie", true), a.set_int("die_numb", 3), a.set_trigger("isatk");
         },
         "die_3"},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new controller and a new Animator, so no parameter, trigger or clip
        // carries over. The first run settles the figure in idle; the parameters then change on a
        // figure already in view, and 0.1 seconds later a one-second one-shot is still playing.
        anim = &scene->create(c.label).add<AnimationController>();
        anim->rig = "zombie";
        animator = Animator{};
        run(0.1f);
        c.set(*anim);
        run(0.1f);
        EXPECT_EQ(playing(), c.clip);
    }
}

// Put back from a copy kept when it was new (a zombie made over), a controller reads and plays
// as that copy, though it keeps the room of what it had named.
TEST_F(AnimatorTest, AControllerPutBackFromItsNewSelfReadsAndPlaysAsNew) {
    anim->rig = "zombie";
    const AnimationController made = *anim;
    run(0.1f);
    anim->set_int("die_numb", 2), anim->set_bool("isdie", true), anim->set_trigger("isatk");
    anim->set_float("speed", 3);
    run(0.2f);
    // Confirms that the controller really has left its first state, since otherwise the checks
    // after the copy would prove nothing.
    ASSERT_EQ(playing(), "die_2");
    *anim = made;
    EXPECT_FALSE(anim->get_bool("isdie"));
    EXPECT_EQ(anim->get_int("die_numb"), 0);
    EXPECT_EQ(anim->get_float("speed"), 0);
    EXPECT_FALSE(anim->trigger_pending("isatk"));
    EXPECT_EQ(anim->fired("isatk"), 0);
    // A trigger that has never fired reports a huge age, not 0, which would look as if it had
    // fired just now.
    EXPECT_GT(anim->since_trigger("isatk"), 1e8f);
    EXPECT_EQ(anim->rig, "zombie");
    animator = Animator{};
    run(0.1f);
    EXPECT_EQ(playing(), "idle");
}

TEST_F(AnimatorTest, ClipsCrossFadeAndOneShotsReturnToTheState) {
    run(0.5f);
    EXPECT_EQ(playing(), "idle");
    EXPECT_FLOAT_EQ(animator.blend(), 1);
    anim->set_bool("iswalk", true);
    // Three frames must fall inside the cross-fade, and the 0.3 seconds run further down must
    // finish it. A fade in clips.json too short or too long for these times would fail the test.
    run(0.06f);
    EXPECT_EQ(playing(), "walk");
    EXPECT_GT(animator.blend(), 0);
    EXPECT_LT(animator.blend(), 1) << "a short cross-fade, not a cut";
    run(0.3f);
    EXPECT_FLOAT_EQ(animator.blend(), 1);

    anim->set_int("numb", 1);
    anim->set_trigger("isatk");
    run(0.5f);
    EXPECT_EQ(playing(), "bite_1");
    // Together with the 0.5 seconds above this makes 1.1, just past the end of the bite, so walk
    // has only just begun again and its time is still small.
    run(0.6f);  // the stick's clips last one second
    EXPECT_EQ(playing(), "walk") << "back to walking once the bite is over";
    EXPECT_LT(animator.time(), 0.2f) << "the state clip starts again from its beginning";
}

// The clip is chosen again when the parameters change, however long they stayed put before, and
// when the animator is handed another controller.
TEST_F(AnimatorTest, TheChoiceFollowsEveryChangeOfTheParametersAndOfTheController) {
    run(1);
    EXPECT_EQ(playing(), "idle");
    anim->set_bool("iswalk", true);
    anim->set_bool("iswalk", true);  // the same value again changes nothing more
    run(0.1f);
    EXPECT_EQ(playing(), "walk");
    run(2);
    anim->set_bool("isrun", true), anim->set_int("run_numb", 1);
    run(0.1f);
    EXPECT_EQ(playing(), "run_1");
    anim->set_bool("isrun", false);
    run(0.1f);
    EXPECT_EQ(playing(), "walk");
    AnimationController& other = scene->create("other").add<AnimationController>();
    other.rig = "zombie";
    other.set_bool("isrun", true);
    // A single update without an engine frame: the new controller alone must change the choice at
    // once. Its run_numb was never set, so it reads 0 and gives run_0.
    animator.update(*model, table.find("zombie_a", other.rig), &other, 0.02f);
    EXPECT_EQ(playing(), "run_0") << "another controller's parameters";
    animator.update(*model, table.find("zombie_a", anim->rig), anim, 0.02f);
    EXPECT_EQ(playing(), "walk");
}

TEST_F(AnimatorTest, AnOldTriggerIsNotReplayedWhenAFigureIsFirstSeen) {
    anim->set_trigger("isatk");
    // Only the engine runs here, not animator.update(), so the trigger is two seconds old when the
    // animator first sees the controller.
    for (int i = 0; i < 100; ++i) engine.frame(0.02f);  // two seconds unseen
    run(0.04f);
    EXPECT_EQ(playing(), "idle");
}

TEST_F(AnimatorTest, ADeathHoldsItsLastPose) {
    anim->set_int("die_numb", 0);
    anim->set_bool("isdie", true);
    run(3);
    EXPECT_EQ(playing(), "die_0");
    EXPECT_FLOAT_EQ(animator.time(), 1) << "held at the end, not looped";
    // The knee stays turned by die_0's end angle: 10 + 10 * 9 degrees (die_0 is clip 9).
    std::vector<Mat4> g = animator.globals(*model);
    // Subtracting the transformed origin cancels the knee's position and leaves only the direction
    // of its own y axis.
    Vec3 up = transform_point(g[model->find_node("knee")], {0, 1, 0}) -
              transform_point(g[model->find_node("knee")], {0, 0, 0});
    float angle = std::atan2(up.x, up.y) * 180 / 3.14159265f;
    // Measured from upright towards x, 100 degrees puts up near (0.98, -0.17). The value depends
    // on the order of kEnemyClips: moving die_0 to index 8 would make it 90.
    EXPECT_NEAR(angle, 100, 0.5f);
    anim->set_trigger("isatk");
    run(0.2f);
    EXPECT_EQ(playing(), "die_0") << "a corpse does not bite";
}

TEST_F(AnimatorTest, RulesFallBackWhenTheModelLacksAClip) {
    std::string error;
    auto bare = load_model_glb(test::stick_glb({"idle", "walk"}), "bare.glb", error);
    ASSERT_TRUE(bare) << error;
    anim->set_bool("isrun", true);
    anim->set_bool("iswalk", true);
    // The run rule comes first and matches, but this model has no run clip, so the choice passes
    // on to the walk rule, which matches as well.
    animator.update(*bare, table.find("zombie_a", "zombie"), anim, 0.02f);
    EXPECT_EQ(animator.clip()->name, "walk") << "no run clip: the next rule that matches";
    // The clock does not move between these updates, so the trigger is fresh; the bite is passed
    // over because the model has no bite clip, not because the trigger is old.
    anim->set_trigger("isatk");
    animator.update(*bare, table.find("zombie_a", "zombie"), anim, 0.02f);
    EXPECT_EQ(animator.clip()->name, "walk");
}

TEST_F(AnimatorTest, AWeaponSwapPlaysTheArmsSwapOnceEachTimeTheNumberChanges) {
    std::string error;
    auto arms = load_model_glb(test::stick_glb({"idle", "walk", "swap"}), "arms.glb", error);
    ASSERT_TRUE(arms) << error;
    anim->rig = "player_arms";
    // Number 1 is the knife, whose own clips this model lacks, so the arms fall back to idle. The
    // first number seen serves as the starting point for later changes and plays no swap.
    anim->set_int("numb_weapon", 1);
    auto step = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            engine.frame(0.02f);
            animator.update(*arms, table.find("arms_skin_0", anim->rig), anim, 0.02f);
        }
    };
    step(0.1f);
    EXPECT_EQ(playing(), "idle") << "the weapon held at the start is no swap";
    anim->set_int("numb_weapon", 0);
    step(0.1f);
    EXPECT_EQ(playing(), "swap");
    // Longer than the one-second swap clip, so the one-shot has ended before the same number is
    // set again.
    step(1.2f);
    EXPECT_EQ(playing(), "idle");
    anim->set_int("numb_weapon", 0);  // the same number again
    step(0.1f);
    EXPECT_EQ(playing(), "idle");
}

TEST_F(AnimatorTest, AFigureStandsInItsFirstClipFromTheFirstFrame) {
    run(0.02f);
    EXPECT_EQ(playing(), "idle");
    EXPECT_FLOAT_EQ(animator.blend(), 1) << "no fade out of the rest pose on the first frame";
    anim->set_bool("iswalk", true);
    run(0.02f);
    // One frame after the change the fade is still under way; only the very first clip starts at
    // full blend.
    EXPECT_LT(animator.blend(), 1) << "later changes still cross-fade";
}

TEST_F(AnimatorTest, TheArmsHoldTheKnifeInTheKnifeClipsAndAGunInTheGunClips) {
    std::string error;
    auto arms = load_model_glb(
        test::stick_glb({"idle", "walk", "run", "jump", "fire", "reload", "swap", "throw", "aim",
                         "stab_0", "stab_1", "stab_2", "knife_idle", "knife_walk", "knife_run"}),
        "arms.glb", error);
    ASSERT_TRUE(arms) << error;
    struct Case {
        int weapon;  // "numb_weapon": 1 the knife, a gun's number otherwise
        const char* flag;
        const char* clip;
    } cases[] = {
        {1, nullptr, "knife_idle"}, {1, "isforward", "knife_walk"}, {1, "isrun", "knife_run"},
        {1, "isatk3", "stab_0"},    {2, nullptr, "idle"},           {2, "ismoveleft", "walk"},
        {3, "isrun", "run"},        {3, "isatk3", "fire"},          {6, "isaim", "aim"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weapon) + " " + (c.flag ? c.flag : "(standing)"));
        anim = &scene->create("arms").add<AnimationController>();
        anim->rig = "player_arms";
        // Set before the first update, so it counts as the weapon held from the start; otherwise
        // the swap clip, which this model has, could play in place of the expected one.
        anim->set_int("numb_weapon", c.weapon);
        // A null flag stands for no movement or action. The same flag gives different clips by
        // weapon: isatk3 is stab_0 with the knife and fire with gun 3.
        if (c.flag) anim->set_bool(c.flag, true);
        animator = Animator{};
        for (int i = 0; i < 5; ++i) {
            engine.frame(0.02f);
            animator.update(*arms, table.find("arms_skin_0", anim->rig), anim, 0.02f);
        }
        EXPECT_EQ(playing(), c.clip);
    }
}

TEST(ClipTable, BadTablesNameTheFileTheRigAndTheRule) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the message. The first cases pin the file, the rig and
    // the rule's index, such as states[0]; the later ones pin mostly the reason.
    const std::vector<Case> cases = {
        {"{\"zombie\": [", "t.json: not valid JSON"},
        {R"({"zombie": {"states": [{"when": ["isrun"]}]}})",
         "t.json: 'zombie' states[0]: a rule needs a clip name"},
        {R"({"zombie": {"states": [{"play": "run_{run_numb}"}]}})", "needs a 'range'"},
        {R"({"zombie": {"actions": [{"play": "bite"}]}})",
         "'zombie' actions[0]: an action needs a 'trigger'"},
        {R"({"zombie": {"states": [{"play": "idle", "loop": true}]}})", "unknown key 'loop'"},
        {R"({"zombie": {"actions": [{"trigger": "a", "changes": "b", "play": "x"}]}})",
         "one 'trigger' or one 'changes'"},
        {R"({"zombie": {"fade": -1}})", "'fade' must be a number"},
        {R"({"zombie": {"state": []}})", "'zombie': unknown key 'state'"},
        {R"({"zombie": {"states": [{"equals": {"numb": "one"}, "play": "x"}]}})",
         "'equals' must map integer names to values ('numb' is not an integer)"},
        {R"({"zombie": {"states": [{"equals": ["numb"], "play": "x"}]}})",
         "'equals' must map integer names to values"},
    };
    for (const Case& c : cases) {
        // A new table and an empty error for each case, so a message left by an earlier one cannot
        // satisfy the search.
        ClipTable t;
        std::string error;
        EXPECT_FALSE(t.parse(c.text, "t.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zd
