// Models in a real window: faces the right way, GPU skinning where the CPU reference puts it,
// one draw call per model however many figures, and a UI panel's turning preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "platform/anim/animation_controller.h"
#include "platform/desktop/desktop_session.h"
#include "platform/glb_fixture.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Adds the three colour channels, so the result runs from 0 for black to 765 for white; the
// thresholds in the tests below are on that scale. Nothing is range-checked here, so the caller
// must pass a pixel inside the image.
int brightness(const Image& img, int x, int y) {
    uint32_t c = img.rgb(x, y);
    return static_cast<int>((c >> 16) + ((c >> 8) & 255) + (c & 255));
}

// The brightest pixel within `r` of (x, y).
int brightest_near(const Image& img, Vec2 p, int r) {
    // Starting from 0 means a window lying wholly outside the picture reads as black. The window
    // is a square of side 2r + 1, so r = 3 looks at 7 by 7 pixels.
    int best = 0;
    for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
        for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height)
                best = std::max(best, brightness(img, x, y));
    return best;
}

class DesktopModels : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, and copy_file refuses to replace an existing
        // file, so TearDown has to remove the folder each time.
        dir = fs::temp_directory_path() / ("zdays_render_models_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        write("tri", test::triangle_glb());
        // Clip 8 turns the knee by 90 degrees; it is the stick's death fall (held).
        write("stick", test::stick_glb({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "die_0",
                                        "idle", "walk", "run_0"}));
        fs::copy_file(ModelLibrary::default_folder() + "/clips.json", dir / "clips.json");
        // With fog off, distance does not shift a model's colour, so fixed brightness limits can
        // be used.
        engine.render.ambient_intensity = 1;
        engine.render.fog_density = 0;
        scene = &engine.start_empty_scene("models");
        cam = &scene->create("cam");
        cam->add<Camera>().field_of_view = 60;
        session = std::make_unique<DesktopSession>(engine);
        session->use_models(std::make_shared<ModelLibrary>(dir.string()));
        SessionConfig c;
        c.width = 480, c.height = 360, c.audio = false;
        std::string error;
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    void TearDown() override {
        session.reset();
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the session looks for it.
        std::ofstream(dir / (name + ".glb"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Image shoot(int frames = 2, float dt = 1.0f / 30) { return test::shoot(*session, frames, dt); }
    // The camera `back` metres in front of the origin (on +z), looking back at it.
    void face_origin(float back, float height) {
        cam->set_position({0, height, back});
        // An unrotated camera looks along +z; half a turn points it down -z. The view stays level,
        // so it is centred on the origin's column at `height`, and game +x is on the left of the
        // picture.
        cam->set_rotation(Quat::euler(0, 180, 0));
    }
    // Callers set the animation flags on the returned object and then call flush_creations before
    // drawing.
    SceneObject& stick(Vec3 at, const char* rig = "zombie") {
        SceneObject& o = scene->create("stick");
        o.set_position(at);
        auto& s = o.add<SkinnedMesh>();
        s.mesh = "stick";
        s.height = 2;
        o.add<AnimationController>().rig = rig;
        return o;
    }

    fs::path dir;
    Engine engine;
    Scene* scene = nullptr;
    SceneObject* cam = nullptr;
    // Declared after the engine it refers to, so it is also destroyed first when TearDown has not
    // reset it.
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopModels, AStaticModelShowsItsFrontAndHidesItsBack) {
    SceneObject& prop = scene->create("prop");
    prop.add<MeshRenderer>().model = "tri";
    scene->flush_creations();
    face_origin(2.5f, 1.5f);
    Image front = shoot();
    ASSERT_EQ(session->frame_scene().models.size(), 1u);
    size_t shapes = 0;
    for (const auto& list : session->frame_scene().instances) shapes += list.size();
    EXPECT_EQ(shapes, 0u) << "no primitive stands in for it";
    // The red triangle spans game x -0.5..-1.5 at the feet: seen from the front, right of centre.
    Vec2 px;
    ASSERT_TRUE(
        gfx::project_to_window(session->frame_scene().view_proj, {-0.8f, 0.25f, 0}, 480, 360, px));
    uint32_t c = front.rgb(static_cast<int>(px.x), static_cast<int>(px.y));
    // Strong red with little green rules out a grey or white surface, which would pass on red
    // alone.
    EXPECT_GT(static_cast<int>(c >> 16), 80) << "the red face shows";
    EXPECT_LT(static_cast<int>((c >> 8) & 255), 40);
    // Seen from behind, the face is culled.
    cam->set_position({0, 1.5f, -2.5f});
    cam->set_rotation(Quat{});
    Image back = shoot();
    // The camera has moved, so the same point has to be projected again: from behind it falls left
    // of centre.
    ASSERT_TRUE(
        gfx::project_to_window(session->frame_scene().view_proj, {-0.8f, 0.25f, 0}, 480, 360, px));
    c = back.rgb(static_cast<int>(px.x), static_cast<int>(px.y));
    EXPECT_LT(static_cast<int>(c >> 16), 60) << "the back of a one-sided face is not drawn";
}

TEST_F(DesktopModels, GpuSkinningPutsTheBentStickWhereTheReferencePoseDoes) {
    SceneObject& s = stick({0, 0, 0});
    auto* a = s.get<AnimationController>();
    a->set_bool("isdie", true);  // die_0: the knee turns 90 degrees and holds
    scene->flush_creations();
    face_origin(4, 1.2f);
    // 45 frames of 1/30 s are 1.5 s of game time, meant to carry the fall through to its held
    // pose.
    Image img = shoot(45);
    const auto& f = session->frame_scene();
    ASSERT_EQ(f.models.size(), 1u);
    ASSERT_TRUE(f.models[0].clip);
    EXPECT_EQ(f.models[0].clip->name, "die_0");
    // The CPU reference: the top of the stick swings out to game +x at knee height.
    const Model& m = *f.models[0].model;
    const std::vector<Mat4> skin = f.skin_of(f.models[0]);
    ASSERT_EQ(skin.size(), m.skin_joints.size());
    // The half weights give a mean only while exactly two vertices lie above 1.9. A top near (0,
    // 2), turned 90 degrees about a knee at height 1, lands near (1, 1), which is what the checks
    // expect.
    Vec3 tip{};
    for (const ModelVertex& v : m.vertices)
        if (v.position.y > 1.9f) tip += skin_point(v, skin) * 0.5f;
    EXPECT_NEAR(tip.x, 1, 0.02f);
    EXPECT_NEAR(tip.y, 1, 0.12f);
    Vec2 bent, upright;
    // Scaling by 0.9 draws the sample in from the very end of the stick: (1, 1) becomes (0.9,
    // 0.9).
    ASSERT_TRUE(gfx::project_to_window(f.view_proj, transform_point(f.models[0].world, tip * 0.9f),
                                       480, 360, bent));
    ASSERT_TRUE(gfx::project_to_window(
        f.view_proj, transform_point(f.models[0].world, {0, 1.9f, 0}), 480, 360, upright));
    // The background at the same heights, well to the side of the stick.
    const int sky_bent = brightest_near(img, {2 * upright.x - bent.x, bent.y}, 2);
    // The stick bends to the left in this view, so 80 pixels to the right is clear of it.
    const int sky_up = brightest_near(img, {upright.x + 80, upright.y}, 2);
    // sky_bent was read at the bent point mirrored across the upright column: with upright at x =
    // 240 and bent at 170, that is 310. Equal heights cancel any vertical gradient in the
    // background.
    EXPECT_GT(brightest_near(img, bent, 3), sky_bent + 60) << "the GPU drew the bent tip there";
    EXPECT_LT(brightest_near(img, upright, 2), sky_up + 25) << "nothing left where it stood";
}

TEST_F(DesktopModels, DrawCallsStayFlatFromTenToTwoHundredAnimatedFigures) {
    face_origin(30, 3);
    shoot(1);
    // The baseline takes in whatever is drawn without figures, so only the increase is tested.
    const int empty = session->draw_calls();
    auto spawn = [&](int n) {
        // Rows of twenty, going away from the camera: i = 25 stands at x = -5, z = -1. The second
        // call starts again at i = 0, so its first ten share places with the earlier ten; only
        // counts are checked, so that does no harm.
        for (int i = 0; i < n; ++i) {
            SceneObject& o =
                stick({static_cast<float>(i % 20) - 10, 0, -static_cast<float>(i / 20)});
            // Mixing two clips shows that figures in different poses still share the one draw
            // call.
            o.get<AnimationController>()->set_bool(i % 2 ? "isrun" : "iswalk", true);
        }
        scene->flush_creations();
    };
    spawn(10);
    shoot(1);
    const int ten = session->draw_calls();
    EXPECT_EQ(ten, empty + 1) << "one instanced call draws every figure of a model";
    spawn(190);
    shoot(1);
    EXPECT_EQ(session->draw_calls(), ten);
    EXPECT_EQ(session->frame_scene().models.size(), 200u);
    // The stick has two joints, so each figure needs two matrices of its own.
    for (const gfx::ModelInstance& m : session->frame_scene().models)
        EXPECT_EQ(session->frame_scene().skin_of(m).size(), 2u) << "every figure is posed";
}

TEST_F(DesktopModels, APanelShowsItsModelTurningInsideItsRectangle) {
    SceneObject& canvas = scene->create("Canvas");
    canvas.add<UiRect>().screen = true;
    SceneObject& view = scene->create("model_view", &canvas);
    view.add<UiRect>().rect = {{0, 0}, {0, 0}, {40, 40}, {300, 500}};
    // The mesh sits on an object with a UiRect under the canvas, which is what makes it a preview
    // and keeps it out of the world's models.
    view.add<SkinnedMesh>().mesh = "stick";
    scene->flush_creations();
    face_origin(5, 1);
    Image a = shoot(2);
    const auto& f = session->frame_scene();
    EXPECT_TRUE(f.models.empty()) << "the preview is not a figure standing in the world";
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].object, &view);
    // The stick stands in the panel's middle column; the panel's corners stay clear.
    const UiNode* node = session->layout().find(&view);
    ASSERT_TRUE(node);
    const UiBox b = node->box;
    int lit = 0;
    // Samples are 4 pixels apart and each looks 3 pixels either way, so no row between them is
    // missed. One bright pixel can count for at most two samples, so more than five hits need a
    // lit stretch and not a speck.
    for (float y = b.y + 4; y < b.y + b.h - 4; y += 4)
        lit += brightest_near(a, {b.x + b.w / 2, y}, 3) > 150;
    EXPECT_GT(lit, 5) << "the stick shows in the panel";
    EXPECT_LT(brightness(a, static_cast<int>(b.x + 3), static_cast<int>(b.y + 3)), 150);
    EXPECT_LT(brightest_near(a, {b.x + b.w + 30, b.y + b.h / 2}, 3), 150) << "only in the panel";
    // Half a second later it has turned.
    Mat4 w0 = f.previews[0].world;
    // w0 is a copy because f refers to the session's live frame, which these 15 steps overwrite.
    // Element (0, 2) mixes x and z, so it changes as the model turns about the vertical axis.
    shoot(15);
    EXPECT_GT(std::fabs(session->frame_scene().previews[0].world.at(0, 2) - w0.at(0, 2)), 0.1f);
}

}  // namespace
}  // namespace zd
