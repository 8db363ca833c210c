/*
 * Renders a line-up of twelve animated figures under one lamp and writes the picture to
 * /tmp/gallery.png. A table gives each figure's rig, mesh, colour and animation state, and a loop
 * turns every row into a scene object. A desktop session then steps the scene until the poses are
 * under way and captures the last frame. The checks cover only the display and the opening of the
 * session; nothing compares the picture.
 */
#include <gtest/gtest.h>
#include "desktop/display.h"
#include "platform/desktop/desktop_session.h"
namespace zd {
TEST(DesktopGallery, Figures) {
    ASSERT_EQ(test::ensure_display(), "");
    Engine engine;
    engine.render.ambient_intensity = 0.3f;
    engine.render.fog_density = 0.04f;
    Scene* scene = &engine.start_empty_scene("g");
    auto& ground = scene->create("ground").add<MeshRenderer>();
    ground.shape = MeshShape::Plane; ground.size = {60, 1, 60}; ground.material.color = {0.16f, 0.19f, 0.14f, 1};
    SceneObject& lamp = scene->create("lamp"); lamp.set_position({0, 4, 4}); auto& l = lamp.add<Light>(); l.intensity = 1.6f; l.range = 16;
    SceneObject& cam = scene->create("cam"); cam.set_position({0, 1.6f, -3}); cam.set_euler_angles({10, 0, 0}); cam.add<Camera>();
    // An empty flag leaves the figure in its rest pose. The number n goes to both run_numb and
    // die_numb, so one field picks the variant of either animation.
    struct F { const char* rig; const char* mesh; const char* flag; int n; Color c; };
    F fs[] = {{"zombie","zombie","",0,{0.3f,0.5f,0.3f,1}}, {"zombie","zombie","iswalk",0,{0.3f,0.5f,0.3f,1}}, {"zombie","zombie","isrun",0,{0.45f,0.45f,0.45f,1}},
              {"zombie","zombie","isrun",1,{0.5f,0.4f,0.3f,1}}, {"zombie","zombie","isrun",2,{0.3f,0.5f,0.3f,1}}, {"zombie","zombie","isatk",0,{0.3f,0.5f,0.3f,1}},
              {"police","police","",0,{0.2f,0.25f,0.5f,1}}, {"boss","gorilla","",0,{0.3f,0.28f,0.3f,1}}, {"boss","piggy","",0,{0.8f,0.5f,0.5f,1}},
              {"boss","foxy","",0,{0.8f,0.45f,0.2f,1}}, {"zombie","zombie","isdie",0,{0.3f,0.5f,0.3f,1}}, {"zombie","zombie","isdie",2,{0.3f,0.5f,0.3f,1}}};
    int i = 0;
    for (F& f : fs) {
        SceneObject& z = scene->create("z");
        // Six figures to a row: for i = 7 the remainder 1 gives x = -3.3, and the whole quotient 1
        // gives the second row at z = 6.5.
        z.set_position({-5.5f + (i % 6) * 2.2f, 0, 3 + (i / 6) * 3.5f});
        z.set_euler_angles({0, 200, 0});
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        auto& sk = z.add<SkinnedMesh>(); sk.mesh = f.mesh; sk.material.color = f.c; sk.height = f.rig == std::string("boss") ? 2.4f : 1.8f;
        auto& a = z.add<AnimationController>(); a.rig = f.rig;
        // The attack is a trigger, while the other states are booleans that stay set.
        if (std::string(f.flag) == "isatk") a.set_trigger("isatk"); else if (*f.flag) a.set_bool(f.flag, true);
        a.set_int("run_numb", f.n); a.set_int("die_numb", f.n);
        ++i;
    }
    scene->flush_creations();
    DesktopSession session(engine);
    SessionConfig c; c.audio = false; std::string error;
    ASSERT_TRUE(session.open(c, error));
    // Forty steps make two thirds of a second of animation. The last one is stepped but not
    // presented, which leaves that frame to capture().
    for (int k = 0; k < 40; ++k) { session.handle_events(); session.step(1.0f / 60); if (k < 39) session.present(); }
    write_png("/tmp/gallery.png", session.capture(), error);
}
}
