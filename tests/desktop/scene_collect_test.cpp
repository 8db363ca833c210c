/*
 * Checks what the renderer is handed for a scene: the view, overlays, lights, boxes and spheres,
 * and skinned figures with their clips, all read from the collected frame with no window. Each
 * test builds objects, calls flush_creations and then collects. One collector lives through the
 * whole test, so what it remembers about objects from one collect to the next is tested too. Time
 * moves in two ways: engine.frame steps the scene, while the step given to collect moves the
 * figures' clips on. Tests that never call engine.frame therefore see bodies standing still.
 */
#include "platform/desktop/scene_collect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/anim/animation_controller.h"
#include "platform/engine.h"

namespace zd {
namespace {

class DesktopSceneCollect : public ::testing::Test {
  protected:
    DesktopSceneCollect() { scene = &engine.start_empty_scene("collect"); }
    // The field of view doubles as a mark: tests give each camera its own, so the collected value
    // tells which one was chosen.
    SceneObject& camera(const char* name, int depth, float fov) {
        SceneObject& o = scene->create(name);
        auto& c = o.add<Camera>();
        c.depth = depth;
        c.field_of_view = fov;
        return o;
    }
    // Fills a new FrameScene each time, so nothing left from an earlier collect can make a check
    // pass. The step is 20 ms and the aspect 16:9.
    gfx::FrameScene collect() {
        gfx::FrameScene f;
        collector.collect(*scene, 0.02f, 16.0f / 9, f);
        return f;
    }
    Engine engine;
    Scene* scene = nullptr;
    gfx::SceneCollector collector;
};

// The two deepest cameras are out in different ways: depth 9 has its object switched off, depth 5
// only its component. Depth 2 then beats depth 0, and both the field of view of 70 and the x of 2
// belong to it.
TEST_F(DesktopSceneCollect, TheEnabledCameraWithTheHighestDepthGivesTheView) {
    camera("low", 0, 50).set_position({1, 0, 0});
    SceneObject& high = camera("high", 2, 70);
    high.set_position({2, 0, 0});
    SceneObject& off = camera("off", 5, 30);
    off.get<Camera>()->enabled = false;
    SceneObject& hidden = camera("hidden", 9, 20);
    hidden.set_active(false);
    scene->flush_creations();
    gfx::FrameScene f = collect();
    EXPECT_TRUE(f.has_camera);
    EXPECT_FLOAT_EQ(f.fov, 70);
    EXPECT_FLOAT_EQ(f.eye.x, 2);
}

TEST_F(DesktopSceneCollect, OverlaysFollowTheirObjectsAndTheFlashItsAnimator) {
    SceneObject& nv = scene->create("goggles");
    nv.add<ScreenOverlay>().effect = ScreenEffect::NightVision;
    SceneObject& scope = scene->create("scope");
    scope.add<ScreenOverlay>().effect = ScreenEffect::Scope;
    scope.set_active(false);
    SceneObject& hud_object = scene->create("hud");
    auto& hud = hud_object.add<AnimationController>();
    hud_object.add<ScreenFlash>().trigger = "is_get_hit";
    scene->flush_creations();
    gfx::FrameScene f = collect();
    EXPECT_TRUE(f.night_vision);
    EXPECT_FALSE(f.sniper_scope);
    EXPECT_FLOAT_EQ(f.hit_flash, 0);
    nv.set_active(false);
    scope.set_active(true);
    // No engine frame runs between the trigger and the next collect, so the flash must be at full
    // strength at once.
    hud.set_trigger("is_get_hit");
    f = collect();
    EXPECT_FALSE(f.night_vision);
    EXPECT_TRUE(f.sniper_scope);
    EXPECT_FLOAT_EQ(f.hit_flash, 1);
    // Thirty frames of 0.02 s make 0.6 s, by which time the flash must be fully gone, not just
    // weaker.
    for (int i = 0; i < 30; ++i) engine.frame(0.02f);
    EXPECT_FLOAT_EQ(collect().hit_flash, 0);
}

TEST_F(DesktopSceneCollect, AStunShakesTheViewForAMoment) {
    SceneObject& cam = camera("cam", 0, 60);
    auto& anim = cam.add<AnimationController>();
    anim.rig = "camera";
    // The shake is named after the controller trigger that is set off below; the two strings must
    // match.
    cam.add<CameraMotion>().shake = "is_get_stun";
    scene->flush_creations();
    engine.frame(0.02f);
    // Read after one frame, so that the resting view is that of a camera whose animation has
    // already run.
    Quat still = collect().rotation;
    anim.set_trigger("is_get_stun");
    engine.frame(0.1f);
    EXPECT_FALSE(collect().rotation == still);
    // Another 0.8 s after the 0.1 s in which the shake was seen. The comparison is exact: the view
    // must come back to its resting rotation with no drift left behind.
    for (int i = 0; i < 40; ++i) engine.frame(0.02f);
    EXPECT_TRUE(collect().rotation == still);
}

// The last argument of collect is the time not yet stepped. At 10 units a second, 0.01 s puts the
// player 0.1 ahead, and the camera, which has no body of its own, gets that through its parent.
TEST_F(DesktopSceneCollect, MovingBodiesAndWhatTheyCarryAreDrawnAheadByTheUnsteppedTime) {
    SceneObject& player = scene->create("player");
    auto& body = player.add<RigidBody>();
    body.set_use_gravity(false);
    SceneObject& cam = camera("cam", 0, 60);
    cam.set_parent(&player);
    scene->create("crate").add<MeshRenderer>();
    scene->flush_creations();
    body.set_velocity({10, 0, 0});
    gfx::FrameScene f;
    collector.collect(*scene, 0.02f, 1, f, 0.01f);
    EXPECT_NEAR(f.eye.x, 0.1f, 1e-5f);
    const auto& boxes = f.instances[static_cast<size_t>(gfx::UnitMesh::Box)];
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].model.at(0, 3), 0);  // the crate has no body: drawn where it is
    // With no time left over the eye is back at 0, so the lead belongs to the drawn frame alone
    // and the body itself was not moved.
    collector.collect(*scene, 0.02f, 1, f, 0);
    EXPECT_FLOAT_EQ(f.eye.x, 0);
}

// Four lamps too many stand in a row away from the camera at z 0, 10, 20 and so on. The ones kept
// must be the first in that row, listed nearest first, and the disabled light must not take up a
// place.
TEST_F(DesktopSceneCollect, OnlyTheNearestLightsAreKept) {
    camera("cam", 0, 60);
    for (int i = 0; i < gfx::kMaxPointLights + 4; ++i) {
        SceneObject& l = scene->create("lamp");
        l.set_position({0, 0, static_cast<float>(i * 10)});
        l.add<Light>().range = 5;
    }
    scene->create("off").add<Light>().enabled = false;
    scene->flush_creations();
    gfx::FrameScene f = collect();
    ASSERT_EQ(f.lights.size(), static_cast<size_t>(gfx::kMaxPointLights));
    for (size_t i = 0; i < f.lights.size(); ++i)
        EXPECT_FLOAT_EQ(f.lights[i].position.z, static_cast<float>(i * 10));
}

// The game's own zombie model through the frame the renderer gets: each parameter the behaviours
// set plays its clip, read back from the render model with no window.
TEST_F(DesktopSceneCollect, TheGamesZombiePlaysTheClipOfEachParameter) {
    struct Case {
        const char* what;
        std::function<void(AnimationController&)> set;
        const char* clip;
    };
    // The number in a parameter picks the numbered clip: run_numb 1 gives run_1 and die_numb 3
    // gives die_3. The lambdas set the number together with the bool or trigger that starts the
    // action, before any frame runs.
    const std::vector<Case> cases = {
        {"standing", [](AnimationController&) {}, "idle"},
        {"walking", [](AnimationController& a) { a.set_bool("iswalk", true); }, "walk"},
        {"running, style 1",
         [](AnimationController& a) { a.set_bool("isrun", true), a.set_int("run_numb", 1); },
         "run_1"},
        {"biting, variant 2",
         [](AnimationController& a) { a.set_int("numb", 2), a.set_trigger("isatk"); }, "bite_2"},
        {"dodging right", [](AnimationController& a) { a.set_trigger("isdogeright"); },
         "dodge_right"},
        {"dying, fall 3",
         [](AnimationController& a) { a.set_int("die_numb", 3), a.set_bool("isdie", true); },
         "die_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& z = scene->create("zombie");
        auto& a = z.add<AnimationController>();
        a.rig = "zombie";
        // The mesh sits on a child while the controller is on its parent, so the figure has to
        // find its controller further up.
        SceneObject& body = scene->create("body", &z);
        body.add<SkinnedMesh>().mesh = "zombie_a";
        scene->flush_creations();
        // Draws the figure once before its parameter is set, so the clip must change on a figure
        // already known to the collector.
        collect();
        c.set(a);
        engine.frame(0.05f);
        gfx::FrameScene f = collect();
        // An ASSERT, since everything below reads models[0].
        ASSERT_EQ(f.models.size(), 1u) << "content/models/zombie_a.glb did not load";
        ASSERT_TRUE(f.models[0].clip);
        EXPECT_EQ(f.models[0].clip->name, c.clip);
        EXPECT_EQ(f.skin_of(f.models[0]).size(), f.models[0].model->skin_joints.size());
        // Zombies of earlier cases stay in the scene; switching them off keeps the next case at a
        // single model.
        z.set_active(false);
    }
}

// Six figures over three builds must come out as exactly two of each, so the choice has to be an
// even spread and not a chance draw. Model pointers are then compared across two collects, as a
// build that changed between frames would show as a figure switching bodies.
TEST_F(DesktopSceneCollect, VariantsSpreadTheBuildsOverTheFiguresAndStayPut) {
    for (int i = 0; i < 6; ++i) {
        auto& m = scene->create("zombie").add<SkinnedMesh>();
        m.variants = {"zombie_a", "zombie_b", "zombie_c"};
    }
    scene->flush_creations();
    gfx::FrameScene f = collect();
    ASSERT_EQ(f.models.size(), 6u);
    std::map<std::string, int> builds;
    for (const auto& m : f.models) ++builds[m.model->name];
    EXPECT_EQ(builds,
              (std::map<std::string, int>{{"zombie_a", 2}, {"zombie_b", 2}, {"zombie_c", 2}}));
    gfx::FrameScene again = collect();
    for (size_t i = 0; i < f.models.size(); ++i)
        EXPECT_EQ(again.models[i].model, f.models[i].model) << "a figure keeps its build";
}

TEST_F(DesktopSceneCollect, DistantFiguresWearTheirLevelOfDetailPosedAlike) {
    camera("eye", 0, 60).set_position({0, 1.6f, 0});
    SceneObject& near = scene->create("near");
    // The figures stand 5 and 40 in front of the camera, on either side of the distance where the
    // model is swapped. They are expected in the order they were created: near first, far second.
    near.set_position({0, 0, 5});
    near.add<SkinnedMesh>().mesh = "zombie_a";
    SceneObject& far = scene->create("far");
    far.set_position({0, 0, 40});
    far.add<SkinnedMesh>().mesh = "zombie_a";
    scene->flush_creations();
    gfx::FrameScene f = collect();
    ASSERT_EQ(f.models.size(), 2u);
    EXPECT_EQ(f.models[0].model->name, "zombie_a");
    EXPECT_EQ(f.models[1].model->name, "zombie_a_lod");
    // Equal joint counts let the same pose fit both meshes.
    EXPECT_EQ(f.models[1].model->skin_joints.size(), f.models[0].model->skin_joints.size());
    // Both play the same clip from the same rules: only the mesh differs.
    ASSERT_TRUE(f.models[0].clip && f.models[1].clip);
    EXPECT_EQ(f.models[0].clip->name, f.models[1].clip->name);
}

// A figure is drawn from its clip's stored poses once a clip plays alone, and from a pose made
// for the frame while clips cross-fade; either way its skin matrices are the animator's own
// (at frame lengths that fall between the stored poses, through a change of clip): between two
// stored poses the blend strays from the clip's curves by a degree or a centimetre at most.
TEST_F(DesktopSceneCollect, StoredPosesDrawTheFigureWhereTheAnimatorPutsIt) {
    SceneObject& z = scene->create("zombie");
    auto& a = z.add<AnimationController>();
    a.rig = "zombie";
    a.set_bool("iswalk", true);
    z.add<SkinnedMesh>().mesh = "zombie_a";
    scene->flush_creations();
    const Model* m = collector.models().get("zombie_a");
    ASSERT_TRUE(m) << "content/models/zombie_a.glb did not load";
    ClipTable table;
    std::string error;
    ASSERT_TRUE(table.load(collector.models().folder() + "/clips.json", error)) << error;
    // A second animator runs beside the collector's, fed the same model, clip rules, controller
    // and step, and serves as the measure. Both must be updated once per frame with the same dt,
    // or they drift apart and the comparison means nothing.
    Animator reference;
    bool stored = false, made = false;
    for (int frame = 0; frame < 90; ++frame) {
        // Frames 0 to 39 add up to about 0.75 s of walking before the change. It is set ahead of
        // the collect, so both animators see it in the same frame.
        if (frame == 40) a.set_bool("isrun", true);  // a cross-fade into running
        // Every third frame is 0.011 s and the rest 0.023 s; the uneven steps keep the clip time
        // from settling on the stored poses.
        const float dt = frame % 3 ? 0.023f : 0.011f;
        gfx::FrameScene f;
        collector.collect(*scene, dt, 16.0f / 9, f);
        reference.update(*m, table.find(m->name, a.rig), &a, dt);
        ASSERT_EQ(f.models.size(), 1u);
        const gfx::ModelInstance& fig = f.models[0];
        ASSERT_EQ(fig.clip, reference.clip());
        // A base of zero or more says where the figure's matrices come from: baked_base the stored
        // poses, joint_base a pose made for this frame. Both flags must be set by the end, or one
        // of the two ways was never compared.
        stored |= fig.baked_base >= 0, made |= fig.joint_base >= 0;
        std::vector<Mat4> want;
        reference.pose(*m, want);
        const std::vector<Mat4> got = f.skin_of(fig);
        ASSERT_EQ(got.size(), want.size());
        float worst = 0;
        for (size_t j = 0; j < got.size(); ++j)
            for (int k = 0; k < 16; ++k)
                worst = std::max(worst, std::abs(got[j].m[k] - want[j].m[k]));
        // The limit holds for each of the 16 entries of every joint matrix. For scale, turning by
        // one degree changes a rotation entry by at most about 0.0175.
        ASSERT_LT(worst, 0.02f) << "frame " << frame << " of " << fig.clip->name;
    }
    EXPECT_TRUE(stored) << "a clip playing alone is drawn from its stored poses";
    EXPECT_TRUE(made) << "a cross-fade is posed for the frame";
}

// What the drawing found on an object is found again when the object changes: a component added
// after it was first drawn, objects switched off and on, new objects among the old.
TEST_F(DesktopSceneCollect, ObjectsAreSeenAnewWhenTheyGainComponentsOrComeAndGo) {
    camera("cam", 0, 60);
    std::vector<SceneObject*> lamps;
    for (int i = 0; i < 4; ++i) {
        lamps.push_back(&scene->create("lamp"));
        lamps.back()->set_position({static_cast<float>(i), 0, 0});
    }
    scene->flush_creations();
    // This collect matters although it finds nothing: the lamps have now been seen without a
    // light, so the lights added next have to be noticed on known objects.
    EXPECT_TRUE(collect().lights.empty());
    for (SceneObject* l : lamps) l->add<Light>().range = 5;
    // Every call collects another frame. The result is sorted because only which lamps are lit
    // counts here, and each x names its lamp: 0 to 3 for the first four, 9 for the late one.
    auto xs = [&] {
        std::vector<float> out;
        for (const gfx::PointLight& l : collect().lights) out.push_back(l.position.x);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 2, 3})) << "lights added to objects already drawn";
    lamps[1]->set_active(false);
    EXPECT_EQ(xs(), (std::vector<float>{0, 2, 3}));
    // One lamp comes on as another goes off before the same collect, so the old lamps still have
    // three lit, as before. Noticing just a change in their number would miss this.
    lamps[1]->set_active(true), lamps[2]->set_active(false);
    SceneObject& late = scene->create("lamp");
    late.set_position({9, 0, 0});
    late.add<Light>().range = 5;
    scene->flush_creations();
    EXPECT_EQ(xs(), (std::vector<float>{0, 1, 3, 9}));
    lamps[2]->set_active(true), lamps[0]->set_active(false), lamps[3]->set_active(false);
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 9}));
    EXPECT_EQ(xs(), (std::vector<float>{1, 2, 9})) << "the same again a frame on";
}

// A child is hidden with its parent (a crate still waiting to drop in) and moves with it, frame
// after frame, while objects before them are switched off and on.
TEST_F(DesktopSceneCollect, AChildFollowsItsParentWhileOtherObjectsComeAndGo) {
    camera("cam", 0, 60);
    // These are created first, so switching them changes what comes ahead of the lid and the rider
    // in the scene.
    std::vector<SceneObject*> before;
    for (int i = 0; i < 3; ++i) {
        before.push_back(&scene->create("crate"));
        before.back()->add<MeshRenderer>();
    }
    SceneObject& drop = scene->create("drop");
    // A delay far beyond the eight frames keeps the crate waiting throughout, so its lid must
    // never be drawn.
    drop.add<DropIn>().delay = 1000;
    scene->create("lid", &drop).add<MeshRenderer>();
    SceneObject& flying = scene->create("flying");
    flying.add<RigidBody>().set_use_gravity(false);
    // A sphere lands in a different instance list from the crates, so it can be checked alone.
    scene->create("rider", &flying).add<MeshRenderer>().shape = MeshShape::Sphere;
    scene->flush_creations();
    flying.get<RigidBody>()->set_velocity({10, 0, 0});
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < 3; ++i)
            before[static_cast<size_t>(i)]->set_active((frame >> i & 1) == 0);
        gfx::FrameScene f;
        collector.collect(*scene, 0.02f, 16.0f / 9, f, 0.01f);
        int shown = 0;
        for (SceneObject* o : before) shown += o->active_self();
        EXPECT_EQ(f.instances[static_cast<size_t>(gfx::UnitMesh::Box)].size(),
                  static_cast<size_t>(shown))
            << "the lid waits with its crate";
        const auto& spheres = f.instances[static_cast<size_t>(gfx::UnitMesh::Sphere)];
        ASSERT_EQ(spheres.size(), 1u);
        // It is 10 times 0.01 in every frame and does not add up, since the engine is never
        // stepped and the body stays where it was.
        EXPECT_NEAR(spheres[0].model.at(0, 3), 0.1f, 1e-5f)
            << "the rider drawn ahead with its body";
    }
}

}  // namespace
}  // namespace zd
