// Window events travel through the session to the same controls the touch layer drives.
#include <gtest/gtest.h>

#include "desktop/control_scene.h"
#include "desktop/display.h"
#include "platform/desktop/desktop_session.h"

namespace zd {
namespace {

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    return e;
}

// The window system's own events of a new window (mapping, focus) arrive a little later and a
// focus change lets go of every control: let them through before the scripted input.
void settle(DesktopSession& session) {
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(10);
        session.handle_events();
    }
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

TEST(DesktopSessionEvents, KeysAndFingersReachTheControls) {
    ZD_REQUIRE_DISPLAY();
    test::ControlScene s;
    DesktopSession session(s.engine);
    SessionConfig c;
    c.width = 640, c.height = 360, c.audio = false;
    std::string error;
    ASSERT_TRUE(session.open(c, error)) << error;
    session.step(1.0f / 60);  // lays the controls out
    settle(session);

    push(key(SDLK_w, true));
    push(key(SDLK_SPACE, true));
    push(finger(SDL_FINGERDOWN, 3, 1100.0f / 1280, 540.0f / 720));  // the fire control
    push(finger(SDL_FINGERDOWN, 4, 900.0f / 1280, 300.0f / 720));   // the look area
    session.handle_events();
    push(finger(SDL_FINGERMOTION, 4, 940.0f / 1280, 300.0f / 720));
    session.handle_events();
    session.step(1.0f / 60);
    EXPECT_FLOAT_EQ(s.move->vertical, 1);
    EXPECT_TRUE(s.engine.input.key_held("w"));
    EXPECT_EQ(s.jump_count.press, 1);
    EXPECT_EQ(s.fire_count.press, 1);
    EXPECT_NEAR(s.look->drag.x, 40, 0.5f);  // reference pixels

    push(key(SDLK_SPACE, false));
    push(key(SDLK_w, false));
    push(finger(SDL_FINGERUP, 3, 1100.0f / 1280, 540.0f / 720));
    session.handle_events();
    session.step(1.0f / 60);
    EXPECT_EQ(s.jump_count.click, 1);
    EXPECT_EQ(s.fire_count.release, 1);
    EXPECT_FALSE(s.move->pressed);
    EXPECT_FLOAT_EQ(s.look->drag.x, 0);  // the look finger rests
}

TEST(DesktopSessionEvents, TypingFillsTheTappedTextField) {
    ZD_REQUIRE_DISPLAY();
    test::ControlScene s;
    SceneObject& code = s.scene->create("code", s.scene->find("Canvas"));
    test::ControlScene::place(code, {0, 0}, {0, 0}, {20, 100}, {300, 50}, 3);
    auto& field = code.add<UiInputField>();
    std::string entered;
    field.on_end_edit.push_back([&](const std::string& t) { entered = t; });
    s.scene->flush_creations();
    DesktopSession session(s.engine);
    SessionConfig c;
    c.width = 640, c.height = 360, c.audio = false;
    std::string error;
    ASSERT_TRUE(session.open(c, error)) << error;
    session.step(1.0f / 60);

    push(finger(SDL_FINGERDOWN, 1, 100.0f / 1280, 120.0f / 720));
    push(finger(SDL_FINGERUP, 1, 100.0f / 1280, 120.0f / 720));
    session.handle_events();
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "mãx", sizeof t.text.text);
    push(t);
    push(key(SDLK_BACKSPACE, true));
    push(key(SDLK_w, true));  // typed keys do not drive the controls
    session.handle_events();
    EXPECT_EQ(field.text, "mã");
    session.step(1.0f / 60);
    EXPECT_FALSE(s.move->pressed);
    push(key(SDLK_RETURN, true));
    session.handle_events();
    EXPECT_EQ(entered, "mã");
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

TEST(DesktopSessionEvents, PointerFollowsTheGamesRequests) {
    ZD_REQUIRE_DISPLAY();
    test::ControlScene s;
    DesktopSession session(s.engine);
    SessionConfig c;
    c.width = 640, c.height = 360, c.audio = false;
    std::string error;
    ASSERT_TRUE(session.open(c, error)) << error;
    session.step(1.0f / 60);
    EXPECT_FALSE(s.engine.app.pointer_locked());

    s.engine.app.set_pointer_visible(false);  // a run starts: the mouse looks
    session.step(1.0f / 60);
    EXPECT_TRUE(s.engine.app.pointer_locked());
    push(key(SDLK_ESCAPE, true));  // Esc frees the pointer
    session.handle_events();
    EXPECT_FALSE(s.engine.app.pointer_locked());

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 450, click.button.y = 100;  // on the look area: takes the pointer again
    push(click);
    session.handle_events();
    EXPECT_TRUE(s.engine.app.pointer_locked());
    s.engine.app.set_pointer_visible(true);  // pause panel or death: free it to click
    session.step(1.0f / 60);
    EXPECT_FALSE(s.engine.app.pointer_locked());
    SDL_Event up = click;
    up.type = SDL_MOUSEBUTTONUP;
    push(click), push(up);  // while the pointer shows, a click on the look area stays a click
    session.handle_events();
    session.step(1.0f / 60);
    EXPECT_FALSE(s.engine.app.pointer_locked());
}

}  // namespace
}  // namespace zd
