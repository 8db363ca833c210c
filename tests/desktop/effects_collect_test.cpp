// Effect sprites from the scene, without a window: they show from their object's appearance and
// are gone within their time (their light with them), a pooled object starts its effect over,
// the sprite pool is allocated once however many effects, and a blast shakes a near view only.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/scene_collect.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/effects.h"

namespace zd {
namespace {

// The tests drive the collector by hand: they set up objects, call collect with a time step and
// read the resulting frame. No window or game loop runs, so effect time moves only by the steps
// passed in.
class DesktopEffects : public ::testing::Test {
  protected:
    DesktopEffects() {
        scene = &engine.start_empty_scene("effects");
        SceneObject& cam = scene->create("cam");
        cam.add<Camera>();
        cam.set_position({0, 1.7f, 0});
    }
    // Returns the object, not the effect, so that a test can add a light or a body to it, switch
    // it off or destroy it.
    SceneObject& effect(ParticleKind kind, Vec3 at, float seconds, int count = 6) {
        SceneObject& o = scene->create("fx");
        o.set_position(at);
        auto& p = o.add<ParticleEffect>();
        p.kind = kind, p.seconds = seconds, p.count = count;
        return o;
    }
    // Creations are flushed first so that objects made since the last call take part. The same
    // frame is refilled on each call: the returned reference, and anything held from it, shows the
    // newest collection and not the one it was taken from.
    gfx::FrameScene& collect(float dt = 1.0f / 60) {
        scene->flush_creations();
        collector.collect(*scene, dt, 16.0f / 9, frame);
        return frame;
    }
    Engine engine;
    Scene* scene = nullptr;
    gfx::SceneCollector collector;
    gfx::FrameScene frame;
};

// Each kind shows at first and is gone once its time is over, while its object still lives.
TEST_F(DesktopEffects, EveryKindShowsThenFadesWithinItsTime) {
    for (ParticleKind kind :
         {ParticleKind::Flash, ParticleKind::Fireball, ParticleKind::Smoke, ParticleKind::Sparks,
          ParticleKind::Dust, ParticleKind::Blood, ParticleKind::Debris}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SceneObject& o = effect(kind, {0, 1, 5}, 0.1f);
        EXPECT_GT(collect().sprites.sprites().size(), 0u);
        float alpha_first = 0, alpha_late = 0;
        for (const gfx::Sprite& s : frame.sprites.sprites()) alpha_first += s.color.a;
        for (int i = 0; i < 4; ++i) collect();  // 0.067 s
        for (const gfx::Sprite& s : frame.sprites.sprites()) alpha_late += s.color.a;
        if (kind != ParticleKind::Smoke && kind != ParticleKind::Dust) {  // these fade in first
            EXPECT_LT(alpha_late, alpha_first);
        }
        for (int i = 0; i < 3; ++i) collect();  // past 0.1 s
        EXPECT_EQ(frame.sprites.sprites().size(), 0u);
        // The object is destroyed and one more frame collected, so the next kind starts from a
        // scene without it.
        scene->destroy(&o);
        collect();
    }
}

TEST_F(DesktopEffects, AMuzzleFlashLightGoesOutWithItsSprites) {
    SceneObject& o = effect(ParticleKind::Flash, {0, 1.5f, 1}, 0.05f, 3);
    auto& light = o.add<Light>();
    light.intensity = 2;
    // The flash and its light are both seen on the first frame, before any of the 0.05 s can have
    // run out.
    ASSERT_EQ(collect().lights.size(), 1u);
    EXPECT_GT(frame.lights[0].color.r, 1.0f) << "bright at the shot";
    // Four steps of 1/60 s make 0.067 s, past the flash's 0.05 s.
    for (int i = 0; i < 4; ++i) collect();
    EXPECT_EQ(frame.sprites.sprites().size(), 0u);
    EXPECT_TRUE(frame.lights.empty()) << "the object lives on, its flash does not";
    EXPECT_FLOAT_EQ(light.intensity, 2) << "the game's light is left as the game set it";
}

TEST_F(DesktopEffects, APooledObjectStartsItsEffectOverWhenItComesBack) {
    SceneObject& o = effect(ParticleKind::Sparks, {0, 1, 5}, 0.1f);
    // Ten steps make 0.167 s, so the 0.1 s effect has run out although its object is still active.
    for (int i = 0; i < 10; ++i) collect();
    ASSERT_EQ(frame.sprites.sprites().size(), 0u);
    o.set_active(false);
    // This frame is collected while the object is off, so the collector passes through the
    // inactive state before the object returns; the effect must then show again without a new
    // component.
    collect();
    o.set_active(true);
    EXPECT_GT(collect().sprites.sprites().size(), 0u);
}

TEST_F(DesktopEffects, ThePoolIsAllocatedOnceAndCapsTheSprites) {
    // A frame without effects comes first, so the single allocation counted below covers the empty
    // start as well as the crowded frames.
    collect();
    // The effects stand in a grid of 20 columns and 10 rows, the integer division i / 20 giving
    // depths 5 to 14. They last 5 s, far longer than the 30 frames (0.5 s) collected here, so none
    // expires during the count.
    for (int i = 0; i < 200; ++i)
        effect(ParticleKind::Fireball, {static_cast<float>(i % 20), 0, 5.0f + i / 20}, 5, 14);
    const gfx::Sprite* storage = nullptr;
    for (int f = 0; f < 30; ++f) {
        collect();
        // The address is taken from the first crowded frame; a later change would mean that the
        // pool had moved.
        if (!storage) storage = frame.sprites.sprites().data();
        EXPECT_EQ(frame.sprites.sprites().data(), storage);
    }
    EXPECT_EQ(frame.sprites.allocations(), 1);
    // 200 effects of 14 sprites make 2800, which must fit under the cap.
    EXPECT_EQ(frame.sprites.sprites().size(), 2800u);
    // Another 2800 bring the demand to 5600. This check needs a cap between 2800 and 5600: raising
    // it beyond that calls for more effects here.
    for (int i = 0; i < 200; ++i) effect(ParticleKind::Sparks, {0, 0, 8}, 5, 14);
    collect();
    EXPECT_EQ(frame.sprites.sprites().size(), gfx::kMaxSprites) << "the rest are left out";
    EXPECT_EQ(frame.sprites.allocations(), 1);
}

TEST_F(DesktopEffects, ABlastShakesANearViewAndNotAFarOne) {
    struct Case {
        float distance;
        bool shakes;
    };
    // Both cases get their own engine and collector, so no shake left from the near blast can
    // reach the far one.
    for (Case c : {Case{4, true}, Case{30, false}}) {
        SCOPED_TRACE(c.distance);
        gfx::SceneCollector fresh;
        Engine e;
        Scene& s = e.start_empty_scene("shake");
        SceneObject& cam = s.create("cam");
        cam.add<Camera>();
        SceneObject& boom = s.create("boom");
        boom.set_position({0, 0, c.distance});
        auto& p = boom.add<ParticleEffect>();
        p.kind = ParticleKind::Fireball, p.seconds = 1, p.shake = 20;
        s.flush_creations();
        gfx::FrameScene f;
        fresh.collect(s, 1.0f / 60, 1, f);
        fresh.collect(s, 1.0f / 60, 1, f);
        EXPECT_EQ(f.shake > 0, c.shakes);
        // The camera is never rotated, so its forward vector has z = 1 unless the shake turns it.
        // The limit 0.99999 is the cosine of about 0.26 degrees, the least turn that counts.
        const Vec3 ahead = f.rotation * Vec3{0, 0, 1};
        if (c.shakes) {
            EXPECT_LT(ahead.z, 0.99999f) << "the view turns";
        } else {
            EXPECT_FLOAT_EQ(ahead.z, 1);
        }
        // Sixty more steps are one further second, enough for the shake to fall to zero.
        for (int i = 0; i < 60; ++i) fresh.collect(s, 1.0f / 60, 1, f);
        EXPECT_FLOAT_EQ(f.shake, 0) << "the shake dies out";
    }
}

TEST_F(DesktopEffects, ATracerTrailsItsMovingObject) {
    SceneObject& o = effect(ParticleKind::Tracer, {0, 1, 5}, 1, 1);
    o.get<ParticleEffect>()->size = 1.5f;
    // The streak takes its direction from the body's velocity, so the tracer needs a body even
    // though nothing steps the physics here.
    o.add<RigidBody>();
    collect();
    EXPECT_TRUE(frame.sprites.sprites().empty()) << "nothing while it stands still";
    o.get<RigidBody>()->set_velocity({0, 0, 60});
    collect();
    ASSERT_EQ(frame.sprites.sprites().size(), 1u);
    const gfx::Sprite& s = frame.sprites.sprites()[0];
    EXPECT_EQ(s.shape, gfx::SpriteShape::Streak);
    // The object moves towards +z, so a trailing streak has its position at a smaller z.
    EXPECT_LT(s.position.z, o.position().z) << "behind the bullet";
    // The axis carries the streak's length, which equals the effect's size of 1.5 and not the
    // distance covered in a frame.
    EXPECT_NEAR(length(s.axis), 1.5f, 1e-4);
}

// The supply case's arrival: the helicopter is drawn flying over and gone after its time, the
// case hidden until the drop and then falling onto its place; the case itself never moves and
// stays on the radar throughout.
TEST_F(DesktopEffects, AnArrivalIsOnlyDrawnFlyingAndDropping) {
    SceneObject& drop = scene->create("drop");
    drop.set_position({3, 0, 10});
    drop.add<RadarMarker>();
    SceneObject& body = scene->create("body");
    body.set_parent(&drop, false);
    body.add<MeshRenderer>().shape = MeshShape::Box;
    auto& in = body.add<DropIn>();
    // Hidden for 1 s, then 0.5 s of falling from 10 m: the case lands at 1.5 s.
    in.delay = 1, in.height = 10, in.fall = 0.5f;
    SceneObject& heli = scene->create("heli");
    heli.set_parent(&drop, false);
    heli.add<MeshRenderer>().shape = MeshShape::Sphere;
    auto& fly = heli.add<FlyOver>();
    // Over the drop at 1 s, at a height of 12 m, and gone at 2 s.
    fly.seconds = 2, fly.arrive = 1, fly.height = 12, fly.distance = 50;
    // Both lambdas return a copy of the current frame's list, so they are called again after each
    // collect.
    auto boxes = [&] { return frame.instances[static_cast<size_t>(gfx::UnitMesh::Box)]; };
    auto spheres = [&] { return frame.instances[static_cast<size_t>(gfx::UnitMesh::Sphere)]; };
    // The fourth column of the model matrix holds the translation, which is where the mesh is
    // drawn; the object's own position would not show the flight.
    auto at = [](const gfx::Instance& i) {
        return Vec3{i.model.at(0, 3), i.model.at(1, 3), i.model.at(2, 3)};
    };

    collect(0.1f);
    EXPECT_TRUE(boxes().empty()) << "the case waits for the drop";
    ASSERT_EQ(frame.enemies.size(), 1u) << "but is on the radar";
    ASSERT_EQ(spheres().size(), 1u);
    EXPECT_GT(distance(at(spheres()[0]), drop.position()), 20.0f) << "the helicopter far off";
    for (int i = 0; i < 10; ++i) collect(0.1f);  // 1 s: over the drop
    ASSERT_EQ(spheres().size(), 1u);
    EXPECT_NEAR(at(spheres()[0]).y, 12, 0.5f);
    EXPECT_NEAR(at(spheres()[0]).x, 3, 0.5f);
    ASSERT_EQ(boxes().size(), 1u) << "the case falls";
    // Just after the drop begins, the case must still be in the upper half of its 10 m fall.
    EXPECT_GT(at(boxes()[0]).y, 5);
    for (int i = 0; i < 6; ++i) collect(0.1f);  // 1.6 s: landed
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NEAR(at(boxes()[0]).y, 0, 1e-4);
    for (int i = 0; i < 5; ++i) collect(0.1f);  // 2.1 s
    EXPECT_TRUE(spheres().empty()) << "the helicopter has gone";
    EXPECT_EQ(boxes().size(), 1u);
    // The drawn fall must not leak into the scene: the body keeps its parent's place, where the
    // game expects it.
    EXPECT_EQ(body.position(), (Vec3{3, 0, 10}));
    EXPECT_EQ(frame.enemies.size(), 1u);
}

// The supply helicopter comes from its whole distance off and goes as far, however unevenly its
// flight's time is split about the arrival (the game's is 3.5 s coming and 5.5 s going).
TEST_F(DesktopEffects, AFlyOverComesAndGoesItsWholeDistance) {
    SceneObject& heli = scene->create("heli");
    heli.add<MeshRenderer>().shape = MeshShape::Sphere;
    auto& fly = heli.add<FlyOver>();
    fly.seconds = 9, fly.arrive = 3.5f, fly.height = 14, fly.distance = 90;
    auto off = [&] {
        const auto& s = frame.instances[static_cast<size_t>(gfx::UnitMesh::Sphere)];
        EXPECT_EQ(s.size(), 1u);
        return s.empty() ? 0.0f : std::hypot(s[0].model.at(0, 3), s[0].model.at(2, 3));
    };
    collect(1.0f / 60);
    EXPECT_NEAR(off(), 90, 1) << "at the start";
    for (int i = 0; i < 35; ++i) collect(0.1f);  // 3.5 s
    EXPECT_NEAR(off(), 0, 0.5f) << "over its place";
    for (int i = 0; i < 54; ++i) collect(0.1f);  // 8.9 s
    EXPECT_GT(off(), 80) << "near the end";
}

// Debris comes to rest on what lies under it, asked of the physics once when the blast shows:
// low ground, the top of a crate, never a zombie that happened to stand there; and once down it
// stays put.
TEST_F(DesktopEffects, DebrisRestsOnWhatIsUnderIt) {
    struct Case {
        const char* what;
        float ground_top;  // the ground's height round the blast
        Vec3 prop_size;    // a still box under the blast (0: none)
        bool zombie;       // a moving body standing over the blast
        float rest;        // the height the chunks rest at
    };
    const Case cases[] = {
        {"a pit below the blast", -3, {}, false, -3},
        {"a crate under it", 0, {8, 1.2f, 8}, false, 1.2f},
        {"a zombie over it: the ground under the zombie", 0, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        Scene& sc = eng.start_empty_scene("debris");
        sc.create("cam").add<Camera>();
        SceneObject& ground = sc.create("ground");
        ground.set_position({0, c.ground_top - 0.5f, 0});
        Collider::add_box(ground, {60, 1, 60});
        if (c.prop_size.x > 0) {
            SceneObject& crate = sc.create("crate");
            crate.set_position({0, c.prop_size.y / 2, 0});
            Collider::add_box(crate, c.prop_size);
        }
        if (c.zombie) {
            // A moving body just over the blast, wide enough to be over every chunk.
            SceneObject& z = sc.create("zombie");
            z.set_position({0, 0.55f, 0});
            Collider::add_box(z, {30, 0.1f, 30});
            z.add<RigidBody>().set_use_gravity(false);
        }
        SceneObject& fx = sc.create("fx");
        fx.set_position({0, (c.prop_size.x > 0 ? c.prop_size.y : 0) + 0.3f, 0});
        auto& p = fx.add<ParticleEffect>();
        p.kind = ParticleKind::Debris, p.seconds = 3, p.count = 8, p.speed = 3, p.size = 0.2f;
        sc.flush_creations();
        gfx::SceneCollector col;
        gfx::FrameScene f;
        col.collect(sc, 1.0f / 60, 1, f);
        ASSERT_EQ(p.floors.size(), 8u);
        for (float floor : p.floors) EXPECT_NEAR(floor, c.rest, 0.01f);
        for (int i = 0; i < 100; ++i) col.collect(sc, 1.0f / 60, 1, f);  // 1.7 s: all down
        std::vector<Vec3> down;
        for (const gfx::Sprite& s : f.sprites.sprites()) down.push_back(s.position);
        ASSERT_EQ(down.size(), 8u);
        for (const Vec3& at : down) EXPECT_NEAR(at.y, c.rest, 0.25f) << "resting on it";
        for (const gfx::Sprite& s : f.sprites.sprites())
            EXPECT_GT(s.color.a, 0.95f * p.color.a) << "lying whole, not fading yet";
        for (int i = 0; i < 20; ++i) col.collect(sc, 1.0f / 60, 1, f);
        for (size_t i = 0; i < down.size(); ++i)
            EXPECT_LT(distance(f.sprites.sprites()[i].position, down[i]), 1e-4f) << "and still";
    }
}

}  // namespace
}  // namespace zd
