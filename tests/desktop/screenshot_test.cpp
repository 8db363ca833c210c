// Renders small scenes in a real window and checks what the pictures show.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "desktop/display.h"
#include "desktop/session_input.h"
#include "platform/anim/animation_controller.h"
#include "platform/desktop/desktop_session.h"

namespace zd {
namespace {

// Builds one small night scene, draws it through a desktop session in a 640x360 window and checks
// pixels read back from the frames. The fixture makes the scene and opens the session; a test then
// changes an object or fires a trigger, calls shoot() and samples the picture. Checks use loose
// bounds and colour ratios, not stored reference images. The last test skips the fixture and runs
// the program itself through the shell.
struct Rgb {
    int r, g, b;
};
// Unpacks 0xRRGGBB, so 0x102030 gives 16, 32, 48. Red is not masked, which relies on rgb() leaving
// the top byte zero.
Rgb at(const Image& img, int x, int y) {
    uint32_t c = img.rgb(x, y);
    return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255)};
}
// Averages every fourth pixel in both directions, 160 x 90 samples for a 640x360 picture. The
// image must not be empty, because n is the divisor.
Rgb mean(const Image& img) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            Rgb c = at(img, x, y);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

class DesktopScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ZD_REQUIRE_DISPLAY();
        engine.render.ambient_intensity = 0.3f;
        engine.render.fog_density = 0.08f;
        scene = &engine.start_empty_scene("picture");
        SceneObject& ground = scene->create("ground");
        auto& gm = ground.add<MeshRenderer>();
        gm.shape = MeshShape::Plane;
        gm.size = {60, 1, 60};
        gm.material.color = {0.3f, 0.32f, 0.28f, 1};
        SceneObject& box = scene->create("red_box");
        box.set_position({0, 1, 3});
        auto& bm = box.add<MeshRenderer>();
        bm.material.color = {0.9f, 0.1f, 0.08f, 1};
        bm.size = {1.6f, 1.6f, 1.6f};
        SceneObject& lamp = scene->create("lamp");
        // Stands between the camera at z -2 and the box at z 3, so it lights the face the camera
        // sees.
        lamp.set_position({0, 2.5f, 0.8f});
        lamp.add<Light>().intensity = 1.5f;
        SceneObject& cam = scene->create("cam");
        cam.set_position({0, 1.2f, -2});
        cam.add<Camera>().field_of_view = 60;
        cam_anim = &cam.add<AnimationController>();
        cam_anim->rig = "camera";
        auto& motion = cam.add<CameraMotion>();
        motion.walk = "ismove", motion.run = "isrun", motion.shake = "is_get_stun";
        goggles = &scene->create("night_vision");
        goggles->add<ScreenOverlay>().effect = ScreenEffect::NightVision;
        // Both overlays start switched off, so a test that leaves them alone gets the plain
        // picture.
        goggles->set_active(false);
        scope = &scene->create("cam_sniper");
        scope->add<ScreenOverlay>().effect = ScreenEffect::Scope;
        scope->set_active(false);

        SceneObject& canvas = scene->create("Canvas");
        canvas.add<UiRect>().screen = true;
        hud = &canvas.add<AnimationController>();
        hud->rig = "hud";
        // The name must match the trigger the hit test sets on the controller of this same object.
        canvas.add<ScreenFlash>().trigger = "is_get_hit";
        SceneObject& panel = scene->create("hp_bar", &canvas);
        auto& r = panel.add<UiRect>();
        // Layout units are twice the window's pixels here: the bar covers x 10..110 and y 10..30,
        // and its filled half ends at x 60.
        r.rect = {{0, 0}, {0, 0}, {20, 20}, {200, 40}};
        auto& img = panel.add<UiImage>();
        img.color = {0.1f, 0.85f, 0.2f, 1};
        img.fill_method = FillMethod::Horizontal;
        img.fill_amount = 0.5f;
        SceneObject& label = scene->create("day", &canvas);
        // Anchored at the middle of the top edge: 600 units become 300 pixels around x 320, the
        // 170..470 that the glyph count scans.
        label.add<UiRect>().rect = {{0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 60}};
        auto& t = label.add<UiText>();
        t.text = "Ngày tiếp theo sẽ bắt đầu trong: 12";
        t.color = {1, 1, 1, 1};
        t.font_size = 32;
        scene->flush_creations();

        session = std::make_unique<DesktopSession>(engine);
        SessionConfig c;
        c.width = 640, c.height = 360, c.audio = false;
        std::string error;
        // A fatal failure here keeps gtest from running the test body, so no test draws with a
        // session that failed to open.
        ASSERT_TRUE(session->open(c, error)) << error;
    }
    Image shoot(int frames = 3) { return test::shoot(*session, frames, 1.0f / 60); }

    Engine engine;
    Scene* scene = nullptr;
    SceneObject* goggles = nullptr;
    SceneObject* scope = nullptr;
    AnimationController* hud = nullptr;
    AnimationController* cam_anim = nullptr;
    // Declared after the engine, so it is destroyed before the engine it was built on.
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopScreenshot, LitNightSceneShowsTheBoxTheSkyAndTheHud) {
    Image img = shoot();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) colours.insert(img.rgb(x, y));
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly blank";

    Rgb box = at(img, 320, 200);  // the red box, lit by the lamp
    EXPECT_GT(box.r, 60);
    // The ratio rules out a grey or white surface, which would pass the brightness check alone.
    EXPECT_GT(box.r, 2 * box.g);
    Rgb sky = at(img, 320, 90);  // above the box: night sky, bluish and dark
    EXPECT_LT(sky.r + sky.g + sky.b, 120);
    EXPECT_GE(sky.b, sky.r);
    Rgb bar = at(img, 30, 20);  // the health bar's filled half (top left)
    EXPECT_GT(bar.g, 150);
    EXPECT_LT(bar.r, 80);
    Rgb empty = at(img, 100, 20);  // the bar's empty half shows the scene
    EXPECT_LT(empty.g, 100);
    int bright = 0;  // the label's white glyphs
    for (int x = 170; x < 470; ++x)
        for (int y = 12; y < 38; ++y) bright += at(img, x, y).r > 200 && at(img, x, y).b > 200;
    EXPECT_GT(bright, 100);
    std::string error;
    // The checks above on colours do not stop the test, so the picture is still written for a look
    // when one of them fails.
    EXPECT_TRUE(write_png(::testing::TempDir() + "zdays_scene.png", img, error)) << error;
}

TEST_F(DesktopScreenshot, NightVisionTurnsThePictureGreen) {
    Image normal = shoot();
    goggles->set_active(true);
    Image green = shoot();
    std::string error;
    EXPECT_TRUE(write_png(::testing::TempDir() + "zdays_night_vision.png", green, error));
    Rgb a = mean(normal), b = mean(green);
    EXPECT_GT(b.g, a.g + 10);
    EXPECT_GT(b.g, 2 * b.r);
    EXPECT_GT(b.g, 2 * b.b);
    // Switching the overlay off must bring the first average back, which shows that the effect
    // leaves nothing behind.
    goggles->set_active(false);
    Rgb back = mean(shoot());
    EXPECT_NEAR(back.g, a.g, 3);
}

TEST_F(DesktopScreenshot, RadarShowsEnemiesAheadAsRedDots) {
    SceneObject& map = scene->create("map", scene->find("Canvas"));
    map.add<UiRect>().rect = {{0, 1}, {0, 1}, {20, -20}, {300, 300}};
    auto& img = map.add<UiImage>();
    img.picture = "radar";
    img.round = true;
    img.color = {0.05f, 0.2f, 0.1f, 1};
    map.add<UiRadar>();
    SceneObject& z = scene->create("zombie");
    z.tag = "enemy";
    z.add<RadarMarker>();
    z.set_position({0, 0, 13});  // 15 m ahead of the camera: half way up the radar
    scene->flush_creations();
    Image pic = shoot();
    // The radar spans x 10..160, y 200..350 at this window size; its centre is (85, 275).
    Rgb dot = at(pic, 85, 275 - 34);
    EXPECT_GT(dot.r, 200);
    EXPECT_LT(dot.g, 120);
    Rgb empty = at(pic, 85 + 40, 275);
    EXPECT_LT(empty.r, 60);
}

TEST_F(DesktopScreenshot, ScopeBlacksOutAllButTheLens) {
    scope->set_active(true);
    Image img = shoot();
    Rgb corner = at(img, 5, 350), centre = at(img, 300, 200);
    // A sum of 0 demands pure black, while the lens sample keeps the red floor used for the box.
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    EXPECT_GT(centre.r, 60);
}

TEST_F(DesktopScreenshot, HitFlashReddensTheEdgesThenFades) {
    Rgb before = at(shoot(), 4, 180);
    hud->set_trigger("is_get_hit");
    // A single frame catches the flash near its start; the 60 frames below give it one second to
    // fade.
    Rgb hit = at(shoot(1), 4, 180);
    EXPECT_GT(hit.r, before.r + 40);
    Rgb later = at(shoot(60), 4, 180);
    EXPECT_NEAR(later.r, before.r, 3);
}

TEST_F(DesktopScreenshot, DrawCallsDoNotGrowWithTheHorde) {
    // Places rows of 20, 0.8 apart from x -8, each row 0.5 further away. Index 25 stands at x -4,
    // z 4.5.
    auto spawn = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SceneObject& z = scene->create("zombie");
            // All within the distant level of detail's range: one model, one call.
            z.set_position(
                {static_cast<float>(i % 20) * 0.8f - 8, 0, 4 + static_cast<float>(i / 20) * 0.5f});
            z.add<SkinnedMesh>().material.color = {0.35f, 0.5f, 0.3f, 1};
            auto& a = z.add<AnimationController>();
            a.rig = "zombie";
            // Alternate zombies run, so the shared draw call has to cope with differing animation
            // states.
            a.set_bool("isrun", i % 2 == 0);
        }
        scene->flush_creations();
    };
    spawn(10);
    shoot(1);
    int calls = session->draw_calls();
    size_t parts = session->frame_scene().instance_count();
    spawn(190);
    shoot(1);
    EXPECT_EQ(session->draw_calls(), calls);
    // Guards the equality above: the call count must stay level because zombies share calls, not
    // because they were left out of the frame.
    EXPECT_GT(session->frame_scene().instance_count(), parts * 10);
}

// The program itself: a picture from the command line, and a clear refusal with no display.
TEST(DesktopProgram, WritesAScreenshotAndRefusesWithoutADisplay) {
    const char* bin = std::getenv("ZDAYS_BIN");
    if (!bin) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    ZD_REQUIRE_DISPLAY();
    std::string png = ::testing::TempDir() + "zdays_cli.png";
    std::string prefs = ::testing::TempDir() + "zdays_cli_prefs.sqlite3";
    // Removes a picture left by an earlier run, which would otherwise satisfy the signature check.
    std::remove(png.c_str());
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + bin + "' --prefs '" + prefs +
                      "' --frames 5 --screenshot '" + png + "' --size 320x200 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream f(png, std::ios::binary);
    // Zeroed so that a missing file compares unequal. A PNG starts with a non-text byte, so the
    // letters are read from index 1.
    char sig[4] = {};
    f.read(sig, 4);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    std::string err = ::testing::TempDir() + "zdays_nodisplay.txt";
    // Unsetting both variables and forcing the x11 driver leaves SDL no display to open, even on a
    // desktop machine.
    std::string none = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") +
                       bin + "' --prefs '" + prefs + "' --frames 1 2>'" + err + "'";
    int rc = std::system(none.c_str());
    // system() returns a wait status, and the exit code can be taken from it only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    std::ifstream e(err);
    std::string text((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

}  // namespace
}  // namespace zd
