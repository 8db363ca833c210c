// Scripted window input for the session tests: key events pushed into SDL's queue, frames drawn
// and read back, and a wait for the window system's own first events.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/desktop_session.h"

namespace zd::test {

inline SDL_Event key_event(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    return e;
}

inline void push_event(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A key pressed and let go, handled by the session.
inline void tap_key(DesktopSession& session, SDL_Keycode k) {
    push_event(key_event(k, true));
    push_event(key_event(k, false));
    session.handle_events();
}

// The window system's events of a new window (mapping, focus) arrive a little later and a focus
// change lets go of every control: let them through before the scripted input.
inline void settle_window(DesktopSession& session) {
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(10);
        session.handle_events();
    }
}

// `frames` frames of `dt` drawn in the window, and the picture of the last one (taken before it
// is shown, as a frame is read back).
inline Image shoot(DesktopSession& session, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        session.handle_events();
        session.step(dt);
        if (i + 1 < frames) session.present();
    }
    Image img = session.capture();
    session.present();
    return img;
}

}  // namespace zd::test
