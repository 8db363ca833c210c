// Loading a fixture scene: objects, components, fields, references, templates and handlers.
#include "content/loader.h"

#include <gtest/gtest.h>

#include "content/test_behaviours.h"
#include "platform/anim/animation_controller.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/nav_agent.h"

namespace zd {
namespace {

using test::Health;
using test::Probe;

// Loads the fixture scene into a new engine before each of the fixture's tests, then reads the
// result back by walking object paths and component types. Loading reports failure in two ways, a
// false return and lines in the captured error list, so the tests that need the scene stop when
// the return is false and most print the first line. Some tests only inspect the loaded scene;
// others go on to instantiate templates, destroy objects or fire controls, and rely on counters in
// the test behaviours to show which handlers ran. The last test stands apart from the fixture,
// with its own engine and an empty registry.
class LoaderFixture : public ::testing::Test {
  protected:
    // Capture has to start before the load, or messages logged while loading would miss the list.
    // The result is stored, not asserted, so each test can decide how to report a failed load.
    void SetUp() override {
        capture_errors(&errors);
        scene = &engine.start_empty_scene("fixture");
        loaded = load_scene_file(*scene, test::fixture("scene.json"), registry);
        scene->flush_creations();
    }
    // The log was given the address of a member that dies with this fixture, so capture is
    // switched off before the next test builds a new one.
    void TearDown() override { capture_errors(nullptr); }
    // The path must name an object that carries a Probe: both lookups are dereferenced without a
    // check.
    Probe& probe(const char* path) { return *scene->find(path)->get<Probe>(); }

    std::vector<std::string> errors;
    BehaviourRegistry registry = test::test_registry();
    Engine engine;
    // Points into the engine above, so it is valid only while that engine keeps this scene.
    Scene* scene = nullptr;
    bool loaded = false;
};

TEST_F(LoaderFixture, MakesTheObjectsAndComponentsOfEveryFile) {
    // The emptiness check matters because the load could fail with nothing captured, and errors[0]
    // would then read past the end.
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    // Includes first, then the main file's own objects, in file order.
    ASSERT_EQ(scene->roots().size(), 4u);
    EXPECT_EQ(scene->roots()[0]->name, "Canvas");
    EXPECT_EQ(scene->roots()[1]->name, "Player");

    SceneObject* player = scene->find("Player");
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, 11);
    EXPECT_EQ(player->local_position(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(player->euler_angles().y, 90, 1e-3);
    // The player carries two colliders, and get<T>() hands back a single component, so the whole
    // component list is walked. The shape then decides what is checked: the capsule's height or
    // the sphere's trigger flag.
    int colliders = 0;
    for (auto& c : player->components())
        if (auto* col = dynamic_cast<Collider*>(c.get())) {
            ++colliders;
            if (col->shape() == ColliderShape::Capsule) {
                EXPECT_FLOAT_EQ(col->height(), 1.8f);
            }
            if (col->shape() == ColliderShape::Sphere) {
                EXPECT_TRUE(col->is_trigger());
            }
        }
    EXPECT_EQ(colliders, 2);
    ASSERT_NE(player->get<RigidBody>(), nullptr);
    EXPECT_FLOAT_EQ(player->get<RigidBody>()->mass(), 70);
    EXPECT_TRUE(player->get<RigidBody>()->freeze_rotation());
    EXPECT_EQ(player->get<AudioSource>()->clip.name, "step_1");

    SceneObject* cam = scene->find("Player/cam");
    EXPECT_FLOAT_EQ(cam->get<Camera>()->field_of_view, 70);
    EXPECT_EQ(cam->get<AnimationController>()->rig, "player_arms");
    // The lookup must reach an object that is itself switched off; an inactive torch still has its
    // place in the tree and its light.
    SceneObject* torch = scene->find("Player/cam/torch");
    EXPECT_FALSE(torch->active_self());
    EXPECT_EQ(torch->get<Light>()->kind, LightKind::Spot);

    SceneObject* spawner = scene->find("Spawner");
    EXPECT_FLOAT_EQ(spawner->get<NavAgent>()->height, 1.5f);
    EXPECT_EQ(spawner->get<SkinnedMesh>()->material.color, (Color{0.3f, 0.5f, 0.3f, 1}));

    EXPECT_TRUE(scene->find("Canvas")->get<UiRect>()->screen);
    UiText* score = scene->find("Canvas/score")->get<UiText>();
    EXPECT_EQ(score->align, TextAlign::Left);
    EXPECT_EQ(scene->find("Canvas/score")->get<UiRect>()->order, 2);
    EXPECT_FLOAT_EQ(scene->find("Canvas/bar")->get<UiImage>()->fill_amount, 0.5f);
    EXPECT_NE(scene->find("Canvas/bar")->get<UiRect>(), nullptr);  // a UI element gets a rect
    EXPECT_FLOAT_EQ(scene->find("Canvas/sens")->get<UiSlider>()->value(), 1);
    EXPECT_EQ(scene->find("Canvas/code")->get<UiInputField>()->placeholder, "Nhập mã");
    EXPECT_FLOAT_EQ(scene->find("Canvas/stick")->get<VirtualJoystick>()->radius, 80);
    EXPECT_NE(scene->find("Canvas/look")->get<TouchArea>(), nullptr);

    // These values live on the engine, not on the scene, so loading a scene file writes outside
    // the scene it was given.
    EXPECT_FLOAT_EQ(engine.render.ambient_intensity, 0.5f);
    EXPECT_FLOAT_EQ(engine.render.fog_density, 0.02f);
    EXPECT_EQ(engine.render.sky_color, (Color{0.1f, 0.2f, 0.3f, 1}));
    // Two pairs sharing layer 8 show that switching off 8 with 9 leaves 8 with 10 colliding.
    EXPECT_FALSE(scene->physics().layers_collide(8, 9));
    EXPECT_TRUE(scene->physics().layers_collide(8, 10));
}

TEST_F(LoaderFixture, SetsEveryKindOfFieldAndResolvesReferences) {
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    Probe& p = probe("Player");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.on);
    EXPECT_EQ(p.label, "Ngày");
    EXPECT_EQ(p.axis, (Vec3{0, 1, 0}));
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 0.5f}));
    // "Spawner" comes after "Player" in the file: fields are set once every object exists.
    EXPECT_EQ(p.target, scene->find("Spawner"));
    // An empty entry in a reference list keeps its slot: three entries stay three, with null at
    // index 1, so later entries don't shift.
    ASSERT_EQ(p.targets.size(), 3u);
    EXPECT_EQ(p.targets[0], scene->find("Spawner"));
    EXPECT_EQ(p.targets[1], nullptr);
    EXPECT_EQ(p.targets[2], scene->find("Player/cam"));
    EXPECT_EQ(p.spawn.name, "walker");
    ASSERT_EQ(p.spawns.size(), 2u);
    EXPECT_EQ(p.spawns[1].name, "spark");
    EXPECT_EQ(p.clip.name, "roar_1");
    ASSERT_EQ(p.clips.size(), 2u);
    EXPECT_EQ(p.clips[1].name, "reload_ak47");
    EXPECT_EQ(p.mat.name, "glow");
    EXPECT_FLOAT_EQ(p.mat.emissive, 0.8f);
    ASSERT_EQ(p.mats.size(), 2u);
    EXPECT_EQ(p.mats[1].color, (Color{0, 1, 0, 1}));
    // For a field that holds a component type, the reference resolves to the component of that
    // type on the named object.
    EXPECT_EQ(p.text, scene->find("Canvas/score")->get<UiText>());
    EXPECT_EQ(p.image, scene->find("Canvas/bar")->get<UiImage>());
    EXPECT_EQ(p.button, scene->find("Canvas/fire")->get<UiButton>());
    EXPECT_EQ(p.slider, scene->find("Canvas/sens")->get<UiSlider>());
    EXPECT_EQ(p.input, scene->find("Canvas/code")->get<UiInputField>());
    EXPECT_EQ(p.audio, scene->find("Player")->get<AudioSource>());  // "." is the object itself
    EXPECT_EQ(p.light, scene->find("Player/cam/torch")->get<Light>());
    ASSERT_EQ(p.images.size(), 1u);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0], p.text);
    EXPECT_EQ(probe("Spawner").target, scene->find("Spawner"));
}

TEST_F(LoaderFixture, EachTemplateCopyGetsItsOwnReferences) {
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    // A reference into the Spawner's own field, so the Spawner has to stay alive while copies are
    // made from it.
    const ObjectTemplate& walker = probe("Spawner").spawn;
    SceneObject* a = scene->instantiate(walker, {5, 0, 0});
    SceneObject* b = scene->instantiate(walker, {-5, 0, 0});
    ASSERT_NE(a, b);
    for (SceneObject* copy : {a, b}) {
        EXPECT_EQ(copy->tag, "enemy");
        Health* h = copy->get<Health>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->owner, copy);
        EXPECT_EQ(h->bar, copy->find_child("hp/bar")->get<UiImage>());
        EXPECT_EQ(h->target, scene->find("Player"));  // not in the template: found in the scene
        EXPECT_EQ(copy->find_child("hp/bar")->get<UiImage>()->fill_method, FillMethod::Horizontal);
    }
    // Rules out both copies pointing at one shared bar, which would make damage to one enemy show
    // on the other.
    EXPECT_NE(a->get<Health>()->bar, b->get<Health>()->bar);
    EXPECT_EQ(b->position(), (Vec3{-5, 0, 0}));
    // The template check at load time left nothing behind in the scene.
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoaderFixture, AFileCanPlaceACopyOfATemplate) {
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    SceneObject* placed = scene->find("walker_1");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->local_position(), (Vec3{3, 0, 4}));
    EXPECT_NEAR(placed->euler_angles().y, 180, 1e-3);
    Health* h = placed->get<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->owner, placed);
    // The path starts with the placed copy's own name, walker_1, and not with the template's name.
    EXPECT_EQ(h->bar, scene->find("walker_1/hp/bar")->get<UiImage>());
    EXPECT_EQ(h->target, scene->find("Player"));
}

TEST_F(LoaderFixture, ACopyWhoseSceneReferenceIsGoneReportsItAndCarriesOn) {
    ASSERT_TRUE(loaded);
    // No frame runs between this and the copy below, so a destroyed object must already be out of
    // reach for reference lookups.
    scene->destroy(scene->find("Player"));
    SceneObject* copy = scene->instantiate(probe("Spawner").spawn, {});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get<Health>()->target, nullptr);
    EXPECT_EQ(copy->get<Health>()->bar, copy->find_child("hp/bar")->get<UiImage>());
    // Only the missing scene reference is reported; the bar inside the template still resolves.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("template 'walker'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("field 'target'"), std::string::npos) << errors[0];
    // The same problem in later copies is not reported again.
    scene->instantiate(probe("Spawner").spawn, {});
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LoaderFixture, HandlerBindingsFire) {
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    Probe& player = probe("Player");
    Probe& spawner = probe("Spawner");
    UiButton* fire = scene->find("Canvas/fire")->get<UiButton>();
    // The counts separate the three events: press takes the player to 1, release touches only the
    // spawner, and click takes the player to 2. If release also fired the click handlers, the
    // player would end at 3.
    fire->press();
    EXPECT_EQ(player.pokes, 1);
    fire->release();
    EXPECT_EQ(spawner.pokes, 1);
    fire->click();
    EXPECT_EQ(player.pokes, 2);

    // One change reaches two handlers: the player's receives 1.5, while the spawner's count goes
    // from 1 to 2.
    scene->find("Canvas/sens")->get<UiSlider>()->set_value(1.5f);
    EXPECT_FLOAT_EQ(player.level, 1.5f);
    EXPECT_EQ(spawner.pokes, 2);  // a plain handler on a slider ignores the value

    // Calls the stored handlers directly in place of typing; the player's handler counts a poke, 2
    // to 3, whatever the text.
    for (auto& f : scene->find("Canvas/code")->get<UiInputField>()->on_end_edit) f("abc");
    EXPECT_EQ(player.pokes, 3);
}

// A control outlives the behaviour it calls: once that behaviour's object is freed, its
// handlers do nothing, and the control's other handlers still run.
TEST_F(LoaderFixture, HandlersOfAFreedBehaviourDoNothing) {
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
    // A Ref compares equal to null once its behaviour is freed, where a plain pointer would dangle
    // and could not be tested.
    const Ref<Probe> player = &probe("Player");
    Probe& spawner = probe("Spawner");
    scene->destroy(scene->find("Player"));
    // Runs one step so the destroyed object is really freed; the next line confirms it before any
    // control is used.
    engine.frame(Clock::kFixedStep);
    ASSERT_EQ(player, nullptr);
    UiButton* fire = scene->find("Canvas/fire")->get<UiButton>();
    fire->press();
    fire->release();
    fire->click();
    // Of press, release and click, only release is bound to the spawner, hence 1. The slider then
    // adds one, and the input field, bound to the player, adds none.
    EXPECT_EQ(spawner.pokes, 1);
    scene->find("Canvas/sens")->get<UiSlider>()->set_value(1.5f);
    EXPECT_EQ(spawner.pokes, 2);
    for (auto& f : scene->find("Canvas/code")->get<UiInputField>()->on_end_edit) f("abc");
    EXPECT_EQ(spawner.pokes, 2);
}

TEST(Loader, RefusedSceneLeavesTheRenderSettingsAlone) {
    std::vector<std::string> errors;
    capture_errors(&errors);
    Engine e;
    // Differs from the 0.5 in the fixture file, so a setting applied before the refusal would
    // show.
    e.render.ambient_intensity = 0.9f;
    BehaviourRegistry none;  // the fixture's behaviours are unknown here
    // The loader lambda holds the registry by reference, so the registry must outlive the load
    // call below.
    e.register_scene(
        "fixture", [&](Scene& s) { return load_scene_file(s, test::fixture("scene.json"), none); });
    EXPECT_FALSE(e.load_scene_now("fixture"));
    EXPECT_EQ(e.scene(), nullptr);
    EXPECT_FLOAT_EQ(e.render.ambient_intensity, 0.9f);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("unknown behaviour 'probe'"), std::string::npos) << errors[0];
    capture_errors(nullptr);
}

}  // namespace
}  // namespace zd
