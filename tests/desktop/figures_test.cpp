/*
 * Drives a zombie's animation parameters and checks the pose that gfx::advance_figure leaves in a
 * FigureState. The fixture's controller is the shared input: a test sets flags or triggers on it,
 * advances a state in 0.02 s steps, then reads angles and offsets. Flags stay as set until the
 * test changes them, so the order of the set calls matters. The last two tests look past the pose,
 * at the arm parts from gfx::build_arms and at the box instances a SceneCollector emits for a
 * scene object.
 */
#include "platform/desktop/figures.h"

#include <gtest/gtest.h>

#include "platform/desktop/scene_collect.h"
#include "platform/engine.h"

namespace zd {
namespace {

using gfx::FigureState;

class DesktopFigures : public ::testing::Test {
  protected:
    DesktopFigures() {
        scene = &engine.start_empty_scene("figures");
        anim = &scene->create("zombie").add<AnimationController>();
        anim->rig = "zombie";
    }
    // Starts from a fresh FigureState, so no earlier pose carries over, while the controller keeps
    // its parameters between calls. The engine frame runs first in each step, so the figure
    // follows the controller as that frame left it.
    FigureState run_for(float seconds, const std::string& rig = "zombie") {
        FigureState s;
        for (float t = 0; t < seconds; t += 0.02f) {
            engine.frame(0.02f);
            gfx::advance_figure(s, rig, anim, 0.02f);
        }
        return s;
    }
    Engine engine;
    Scene* scene = nullptr;
    AnimationController* anim = nullptr;
};

TEST_F(DesktopFigures, DeathsFallTheWayTheirVariantSays) {
    struct Case {
        int numb;
        float pitch, roll;
    } cases[] = {{0, 86, 0}, {1, -86, 0}, {2, 0, 86}, {3, 0, -86}};
    for (const Case& c : cases) {
        anim->set_bool("isdie", true);
        anim->set_int("die_numb", c.numb);
        FigureState s = run_for(1.5f);
        EXPECT_NEAR(s.pose.root_pitch, c.pitch, 2) << "die_numb " << c.numb;
        EXPECT_NEAR(s.pose.root_roll, c.roll, 2) << "die_numb " << c.numb;
    }
    // Cleared so that the fall checked below can come from isdead alone.
    anim->set_bool("isdie", false);
    anim->set_bool("isdead", true);  // police and roamers say it this way
    anim->set_int("die_numb", 0);
    EXPECT_GT(run_for(1.5f, "police").pose.root_pitch, 80);
}

TEST_F(DesktopFigures, WalkingAndRunningSwingTheLegsIdleDoesNot) {
    auto widest_swing = [&](const char* flag, int variant) {
        anim->set_bool("iswalk", false);
        anim->set_bool("isrun", false);
        if (*flag) anim->set_bool(flag, true);
        anim->set_int("run_numb", variant);
        // Here the figure advances without engine.frame, for 100 steps of 0.02 s, or 2 s. The
        // widest swing is the peak over that time, but the spine value is just the last step's.
        FigureState s;
        float widest = 0, spine = 0;
        for (int i = 0; i < 100; ++i) {
            gfx::advance_figure(s, "zombie", anim, 0.02f);
            widest = std::max(widest, std::fabs(s.pose.leg_pitch[0]));
            spine = s.pose.spine;
        }
        return std::pair{widest, spine};
    };
    EXPECT_LT(widest_swing("", 0).first, 1);
    EXPECT_GT(widest_swing("iswalk", 0).first, 15);
    EXPECT_GT(widest_swing("isrun", 0).first, widest_swing("iswalk", 0).first);
    // The three run variants lean differently.
    EXPECT_LT(widest_swing("isrun", 0).second, widest_swing("isrun", 1).second);
    EXPECT_LT(widest_swing("isrun", 1).second, widest_swing("isrun", 2).second);
}

TEST_F(DesktopFigures, BitesAndDodgesAreOneShotMotions) {
    FigureState idle = run_for(0.5f);
    anim->set_int("numb", 0);
    anim->set_trigger("isatk");
    FigureState bite = run_for(0.3f);
    EXPECT_GT(bite.pose.arm_pitch[0], idle.pose.arm_pitch[0] + 15);
    EXPECT_NEAR(run_for(1.0f).pose.arm_pitch[0], idle.pose.arm_pitch[0], 5);
    anim->set_trigger("isdogeright");
    EXPECT_GT(run_for(0.25f).pose.root_side, 0.1f);
    anim->set_trigger("isdogeleft");
    EXPECT_LT(run_for(0.25f).pose.root_side, -0.1f);
}

TEST_F(DesktopFigures, ArmsComeToTheMiddleWhenAiming) {
    FigureState s;
    auto right_hand_x = [&] {
        auto parts = gfx::build_arms(anim, s, {0.8f, 0.6f, 0.5f, 1});
        return parts.back().local.at(0, 3);
    };
    // Measured before isaim is set, because the lambda reads the controller at each call.
    float hip = right_hand_x();
    anim->set_bool("isaim", true);
    EXPECT_LT(right_hand_x(), hip - 0.05f);
}

TEST_F(DesktopFigures, EveryFigureIsDrawnFromBoxesUnderItsObject) {
    SceneObject& z = *scene->find("zombie");
    z.set_position({5, 0, 5});
    z.add<SkinnedMesh>().height = 2;
    scene->flush_creations();
    gfx::SceneCollector collector;
    gfx::FrameScene frame;
    collector.collect(*scene, 0.02f, 16.0f / 9, frame);
    const auto& boxes = frame.instances[static_cast<size_t>(gfx::UnitMesh::Box)];
    ASSERT_GE(boxes.size(), 10u);
    float top = 0;
    for (const auto& b : boxes) {
        EXPECT_NEAR(b.model.at(0, 3), 5, 0.6f);
        // Compares box origins rather than upper faces, so the result stays a little under the
        // full 2 m.
        top = std::max(top, b.model.at(1, 3));
    }
    EXPECT_NEAR(top, 1.9f, 0.2f);  // the head of a 2 m figure
}

}  // namespace
}  // namespace zd
