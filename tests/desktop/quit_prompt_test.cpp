// Esc in a menu asks whether to quit; in a run it stays the pause key. The question takes every
// input while it is shown.
#include "platform/desktop/quit_prompt.h"

#include <gtest/gtest.h>

#include "desktop/control_scene.h"
#include "desktop/display.h"
#include "platform/desktop/desktop_session.h"

namespace zd {
namespace {

// Stay and Quit also hide the prompt, so each further answer needs a new show(). None leaves it up
// and waiting.
TEST(QuitPrompt, AnswersByKeyAndByTapOnItsButtons) {
    QuitPrompt p;
    const float w = 1920, h = 1080;
    // The boxes depend on the window size alone, so tap() must get the same w and h for these
    // centres to hit.
    QuitPrompt::Boxes b = QuitPrompt::boxes(w, h);
    EXPECT_EQ(p.key("return"), QuitPrompt::Answer::None);  // not shown: nothing to answer
    EXPECT_EQ(p.tap(b.quit.centre(), w, h), QuitPrompt::Answer::None);

    p.show();
    EXPECT_EQ(p.key("w"), QuitPrompt::Answer::None);
    EXPECT_EQ(p.tap({5, 5}, w, h), QuitPrompt::Answer::None);            // outside the buttons
    EXPECT_EQ(p.tap(b.panel.centre(), w, h), QuitPrompt::Answer::None);  // on the question
    EXPECT_TRUE(p.shown());
    EXPECT_EQ(p.key("escape"), QuitPrompt::Answer::Stay);
    EXPECT_FALSE(p.shown());
    p.show();
    EXPECT_EQ(p.tap(b.stay.centre(), w, h), QuitPrompt::Answer::Stay);
    p.show();
    EXPECT_EQ(p.key("keypad enter"), QuitPrompt::Answer::Quit);
    p.show();
    EXPECT_EQ(p.tap(b.quit.centre(), w, h), QuitPrompt::Answer::Quit);
    EXPECT_FALSE(p.shown());
    // The buttons sit inside the panel and inside the window, apart, at any window shape.
    for (auto [ww, hh] : {std::pair{640.0f, 360.0f}, std::pair{720.0f, 1280.0f}}) {
        QuitPrompt::Boxes q = QuitPrompt::boxes(ww, hh);
        // Two opposite corners inside the panel are enough to place the whole rectangle inside it.
        for (const UiBox& r : {q.quit, q.stay}) {
            EXPECT_TRUE(q.panel.contains({r.x, r.y}) && q.panel.contains({r.x + r.w, r.y + r.h}));
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.w, ww);
        }
        EXPECT_LT(q.quit.x + q.quit.w, q.stay.x);
    }
}

// Fills in the keycode and the pressed state; the scancode, modifiers and window id stay zero.
SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    return e;
}

// SDL copies the event into its queue, so a local may be passed. A failed ASSERT here returns from
// this helper, not from the calling test.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Spends about 100 ms taking in the events a newly opened window brings, so that they don't mix
// with the ones a test pushes.
void settle(DesktopSession& session) {
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(10);
        session.handle_events();
    }
}

TEST(DesktopQuitPrompt, EscInAMenuAsksAndTheAnswerIsKept) {
    ZD_REQUIRE_DISPLAY();
    Engine engine;
    Scene& menu = engine.start_empty_scene("menu");
    SceneObject& canvas = menu.create("Canvas");
    canvas.add<UiRect>().screen = true;
    SceneObject& play = menu.create("btn_play", &canvas);
    test::ControlScene::place(play, {0, 0}, {0, 0}, {0, 0}, {1280, 720}, 1);
    test::Counter clicks;
    test::ControlScene::hook(play.add<UiButton>(), clicks);
    menu.flush_creations();

    DesktopSession session(engine);
    SessionConfig c;
    c.width = 640, c.height = 360, c.audio = false;
    std::string error;
    ASSERT_TRUE(session.open(c, error)) << error;
    session.step(1.0f / 60);
    settle(session);

    push(key(SDLK_ESCAPE, true));
    push(key(SDLK_ESCAPE, false));
    EXPECT_TRUE(session.handle_events());
    EXPECT_TRUE(session.quit_prompt().shown());
    // A touch on the menu's button while the question is up does not reach it.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window: 0.1 of 640x360 is the pixel (64, 36).
    f.tfinger.x = 0.1f, f.tfinger.y = 0.1f;
    push(f);
    // The same event is reused, so the finger lifts where it went down and the pair makes a tap.
    f.type = SDL_FINGERUP;
    push(f);
    session.handle_events();
    // A press that slipped past the question would have this step to reach the counter before it
    // is read.
    session.step(1.0f / 60);
    EXPECT_EQ(clicks.press, 0);
    EXPECT_TRUE(session.quit_prompt().shown());

    push(key(SDLK_ESCAPE, true));  // stay
    EXPECT_TRUE(session.handle_events());
    EXPECT_FALSE(session.quit_prompt().shown());
    EXPECT_FALSE(engine.app.quit_requested());

    // Both keys are queued ahead of a single handle_events() call, so the first must open the
    // question and the second answer it within that one pass. The call then returns false, which
    // tells the caller to stop.
    push(key(SDLK_ESCAPE, true));
    push(key(SDLK_RETURN, true));  // quit
    EXPECT_FALSE(session.handle_events());
    EXPECT_TRUE(engine.app.quit_requested());
}

// The counterpart of the menu test: with a ControlScene running, Esc must reach the engine's input
// and open no question.
TEST(DesktopQuitPrompt, EscInARunIsLeftToTheRun) {
    ZD_REQUIRE_DISPLAY();
    test::ControlScene s;
    DesktopSession session(s.engine);
    SessionConfig c;
    c.width = 640, c.height = 360, c.audio = false;
    std::string error;
    ASSERT_TRUE(session.open(c, error)) << error;
    session.step(1.0f / 60);
    settle(session);
    push(key(SDLK_ESCAPE, true));
    EXPECT_TRUE(session.handle_events());
    EXPECT_FALSE(session.quit_prompt().shown());
    // No key-up was pushed, so the key still counts as held.
    EXPECT_TRUE(s.engine.input.key_held("escape"));
}

}  // namespace
}  // namespace zd
