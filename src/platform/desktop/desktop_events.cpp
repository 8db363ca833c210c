// Window events into the touch layer, the bindings, the engine's keys and the pointer.
#include <algorithm>
#include <cctype>

#include "platform/desktop/desktop_session.h"

namespace zd {

namespace {

// The left mouse button, while the pointer is free, is reported to touch_ as a finger with this
// id. The down, move and up calls must all use it, or touch_ could not match them to one another.
constexpr int64_t kMouseFinger = -1000;
// The bindings' pause action, and how many frames the game may take to show a pause.
constexpr const char* kPauseControl = "btn_pause";
// Counted down once per step after the panel closes. If the pointer has not appeared after 10
// steps, the wait lapses and no second tap is made.
constexpr int kResumeFrames = 10;

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which the
// bytes of a non-ASCII key name can be.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives the button names the bindings and the panel share. The side buttons keep SDL's numbers, so
// SDL_BUTTON_X1, which is 4, becomes "x4".
std::string mouse_name(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "left";
        case SDL_BUTTON_RIGHT:
            return "right";
        case SDL_BUTTON_MIDDLE:
            return "middle";
        default:
            // Built in two steps: GCC 12 warns wrongly about "x" + string at -O3.
            std::string n = "x";
            n += std::to_string(button);
            return n;
    }
}

// Removes one whole code point, not one byte: continuation bytes (10xxxxxx) are popped until the
// lead byte has gone too. For "é" (C3 A9), A9 & C0 is 80, so the loop goes on; C3 & C0 is C0, so
// it stops. An empty string stays empty.
void erase_last_utf8(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

// SDL gives mouse positions in window units, while the layout is in drawable pixels. With a pixel
// ratio of 2, (100, 50) becomes (200, 100).
Vec2 DesktopSession::mouse_px(int x, int y) const {
    float r = window_.pixel_ratio();
    return {static_cast<float>(x) * r, static_cast<float>(y) * r};
}

bool DesktopSession::handle_events() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Closing the window quits, whatever the scene shows.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        handle(e);
    }
    // Read after the queue is drained, so a quit requested while handling these events counts in
    // this same call.
    return open && !engine_.app.quit_requested();
}

// Input is swallowed even when it answers nothing, so that a click or key does not act on the
// scene under the question. Window and device events return false and go on through handle(),
// which still has to see a lost focus or an unplugged pad.
bool DesktopSession::handle_quit_prompt(const SDL_Event& e) {
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    QuitPrompt::Answer a = QuitPrompt::Answer::None;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) a = quit_prompt_.key(lower(SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. The finger
            // event already gives the tap, so without this test one touch would answer twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                a = quit_prompt_.tap(mouse_px(e.button.x, e.button.y), static_cast<float>(w),
                                     static_cast<float>(h));
            break;
        case SDL_FINGERDOWN:
            // Finger positions run from 0 to 1 across the window: x = 0.5 on a 1280 pixel wide
            // drawable is 640.
            a = quit_prompt_.tap({e.tfinger.x * w, e.tfinger.y * h}, static_cast<float>(w),
                                 static_cast<float>(h));
            break;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            break;
        default:
            return false;
    }
    if (a == QuitPrompt::Answer::Quit) engine_.app.quit();
    return true;
}

bool DesktopSession::handle_rebind(const SDL_Event& e) {
    bool changed = false;
    switch (e.type) {
        case SDL_KEYDOWN:
            // The F2 press that opened the panel repeats while it is held; dropping repeats keeps
            // it from reaching the panel as a new key.
            if (!e.key.repeat) changed = rebind_.key(lower(SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                changed = rebind_.mouse(mouse_name(e.button.button));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const char* n = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                changed = rebind_.gamepad(lower(n));
            break;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            break;
        default:
            return false;
    }
    if (changed) apply_rebinding();
    // The panel was shown when this event arrived, so being hidden now means the event closed it.
    // Only a pause made by pause_for_rebind() starts the countdown to resume.
    if (!rebind_.shown() && paused_for_rebind_) {
        paused_for_rebind_ = false;
        resume_frames_ = kResumeFrames;
    }
    return true;
}

void DesktopSession::pause_for_rebind() {
    paused_for_rebind_ = false;
    // Cancels a countdown left from an earlier closing, which would otherwise tap pause while the
    // panel is open again, since step() runs it regardless of the panel.
    resume_frames_ = 0;
    // Only a run being played: the game shows the pointer itself while paused, dead or in a menu.
    if (!bindings_->any_resolved() || engine_.app.pointer_visible()) return;
    // Stays false when tap() reports no success, and closing the panel then leaves the game's
    // state alone.
    paused_for_rebind_ = bindings_->tap(kPauseControl);
}

void DesktopSession::resume_after_rebind() {
    if (resume_frames_ <= 0) return;
    // The game takes the pause in its next frame and then shows the pointer: until it does, a
    // second tap would fold into the first.
    if (engine_.app.pointer_visible()) {
        bindings_->tap(kPauseControl);
        resume_frames_ = 0;
    } else {
        // Giving up is deliberate: if the pause never showed, a late tap could pause a run that is
        // still going.
        --resume_frames_;
    }
}

// A failed save is only reported; the new bindings take effect for this launch either way.
void DesktopSession::apply_rebinding() {
    std::string error;
    const std::string path = user_bindings_path();
    if (path.empty())
        report_error(
            "no configuration folder (HOME is not set): the new bindings last this launch");
    else if (!save_bindings_file(path, rebind_.config(), error))
        report_error(error + "; the new bindings last this launch");
    bindings_config_ = rebind_.config();
    bindings_ = std::make_unique<Bindings>(bindings_config_);
    // With no scene loaded there is nothing to resolve in, and on_scene() does it at the next
    // load.
    if (scene_) bindings_->resolve(*scene_);
}

// The quit question has first claim on an event, then the bindings panel, then the normal
// handling. A handler that returns false passes the event on to the next.
void DesktopSession::handle(const SDL_Event& e) {
    if (quit_prompt_.shown() && handle_quit_prompt(e)) return;
    if (rebind_.shown() && handle_rebind(e)) return;
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    switch (e.type) {
        case SDL_FINGERDOWN:
            touch_.finger_down(static_cast<int64_t>(e.tfinger.fingerId),
                               {e.tfinger.x * w, e.tfinger.y * h});
            break;
        case SDL_FINGERMOTION:
            touch_.finger_move(static_cast<int64_t>(e.tfinger.fingerId),
                               {e.tfinger.x * w, e.tfinger.y * h});
            break;
        case SDL_FINGERUP:
            touch_.finger_up(static_cast<int64_t>(e.tfinger.fingerId),
                             {e.tfinger.x * w, e.tfinger.y * h});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) handle_mouse_button(e.button);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A locked pointer has no useful position, so its relative motion turns the look. A
            // free one matters only while the left button is down, as a dragged finger; plain
            // hovering is dropped.
            if (locked_)
                bindings_->mouse_motion(static_cast<float>(e.motion.xrel) * window_.pixel_ratio(),
                                        static_cast<float>(e.motion.yrel) * window_.pixel_ratio(),
                                        layout_.scale);
            else if (mouse_finger_)
                touch_.finger_move(kMouseFinger, mouse_px(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(e.key);
            break;
        case SDL_TEXTINPUT:
            // Text is taken from here rather than from key presses because SDL has already applied
            // the keyboard layout and composed characters, as UTF-8.
            if (UiInputField* f = touch_.focused_field()) f->text += e.text.text;
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus do not arrive here, so held
            // controls would stick. The mouse flag is cleared along with the finger that
            // cancel_all() drops.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                touch_.cancel_all(true);
                bindings_->release_all();
                mouse_finger_ = false;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, but in the removal and axis events it is an
            // instance id. The map is therefore keyed by the instance id, or removal would not
            // find the pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                bindings_->release_all();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                bindings_->gamepad_button(lower(n), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // An axis event carries one axis, but a stick needs both, so the current values of
            // both sticks and triggers are read from the pad each time.
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
            if (!pad) break;
            auto axis = [pad](SDL_GameControllerAxis a) {
                return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
            };
            bindings_->gamepad_stick("left", axis(SDL_CONTROLLER_AXIS_LEFTX),
                                     axis(SDL_CONTROLLER_AXIS_LEFTY));
            bindings_->gamepad_stick("right", axis(SDL_CONTROLLER_AXIS_RIGHTX),
                                     axis(SDL_CONTROLLER_AXIS_RIGHTY));
            const SDL_GameControllerAxis triggers[2] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                                        SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
            const char* names[2] = {"lefttrigger", "righttrigger"};
            for (int i = 0; i < 2; ++i) {
                float v = axis(triggers[i]);
                // Two thresholds keep a trigger resting near one limit from flickering: it presses
                // above 0.5 and releases at 0.3 or below. At 0.45 it is still up on the way in and
                // still held on the way out.
                bool held = trigger_held_[i] ? v > 0.3f : v > 0.5f;
                // Only changes are sent, because each small movement of any axis comes through
                // here.
                if (held != trigger_held_[i]) bindings_->gamepad_button(names[i], held);
                trigger_held_[i] = held;
            }
            break;
        }
        default:
            break;
    }
}

// The order of the tests decides who gets a key: fullscreen first, then a focused text field, then
// the panel and the quit question, and last the game.
void DesktopSession::handle_key(const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    if (down && k.keysym.sym == SDLK_F11) {
        if (!k.repeat) window_.toggle_fullscreen();
        return;
    }
    if (UiInputField* f = touch_.focused_field()) {
        // Typing goes to the field, not to the controls.
        if (!down) return;
        // Repeats are filtered only further down, so holding Backspace goes on erasing.
        if (k.keysym.sym == SDLK_BACKSPACE) erase_last_utf8(f->text);
        if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) {
            // Handlers and text are copied before the focus is cleared, so the calls do not depend
            // on the field should a handler change or remove it.
            auto handlers = f->on_end_edit;
            std::string text = f->text;
            touch_.clear_focus();
            for (auto& h : handlers) h(text);
        }
        // Esc leaves the field without running its on_end_edit handlers; the text typed so far
        // stays.
        if (k.keysym.sym == SDLK_ESCAPE) touch_.clear_focus();
        return;
    }
    if (k.repeat) return;
    // F2 opens the bindings panel, the pointer freed and every held control let go.
    if (down && k.keysym.sym == SDLK_F2) {
        touch_.cancel_all(true);
        bindings_->release_all();
        mouse_finger_ = false;
        if (locked_) {
            locked_ = false;
            engine_.app.set_pointer_locked(false);
            // Must match what the app was just told. Otherwise sync_pointer() would take the
            // session's own change for a request by the game.
            app_locked_seen_ = false;
        }
        // The panel starts from the bindings in use, and apply_rebinding() reads the edited set
        // back from it.
        rebind_.show(bindings_config_);
        pause_for_rebind();
        return;
    }
    // Esc where the scene gives it no use (no bound controls: menus, intro, results) asks
    // whether to quit.
    if (down && k.keysym.sym == SDLK_ESCAPE && !locked_ && !bindings_->any_resolved()) {
        touch_.cancel_all(true);
        mouse_finger_ = false;
        quit_prompt_.show();
        return;
    }
    std::string name = lower(SDL_GetKeyName(k.keysym.sym));
    if (name.empty()) return;
    // There is no return here: Esc frees the pointer and still reaches the game and its bindings
    // as a key.
    if (down && k.keysym.sym == SDLK_ESCAPE && locked_) {
        locked_ = false;
        engine_.app.set_pointer_locked(false);
        app_locked_seen_ = false;
    }
    if (down)
        engine_.input.press(name);
    else
        engine_.input.release(name);
    bindings_->key(name, down);
}

void DesktopSession::handle_mouse_button(const SDL_MouseButtonEvent& b) {
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    // While locked, every button can be a bound control. While free, only the left one counts,
    // acting as a finger on the UI.
    if (locked_) {
        bindings_->mouse_button(mouse_name(b.button), down);
        return;
    }
    if (b.button != SDL_BUTTON_LEFT) return;
    Vec2 p = mouse_px(b.x, b.y);
    if (down) {
        // A click on the look area (or on nothing) of a scene with mouse look locks the pointer,
        // unless the game shows the pointer (the pause panel) or the controls are being arranged:
        // then the click stays a click, on the panel's buttons or the editor's handles.
        SceneObject* t = touch_.target_at(p);
        if (bindings_->has_look() && !engine_.app.pointer_visible() && !touch_.editing() &&
            (!t || (t->get<TouchArea>() && !t->get<VirtualJoystick>()))) {
            locked_ = true;
            engine_.app.set_pointer_locked(true);
            app_locked_seen_ = true;
            // Switches SDL to relative mode at once instead of after the next engine frame. The
            // click that locks is used up here and presses nothing.
            sync_pointer();
            return;
        }
        mouse_finger_ = true;
        touch_.finger_down(kMouseFinger, p);
    } else if (mouse_finger_) {
        // A release is passed on only when its press was, so letting go of the click that locked
        // the pointer sends no stray finger up.
        mouse_finger_ = false;
        touch_.finger_up(kMouseFinger, p);
    }
}

// Brings the session's lock, the app's two pointer flags and SDL into line. The app's flags are
// compared with the values last seen, so only a change acts: after Esc frees the pointer, a game
// that merely keeps it hidden does not lock it again.
void DesktopSession::sync_pointer() {
    // The game's own requests (hide and lock at the start of a run, free on death) win.
    bool app_locked = engine_.app.pointer_locked();
    if (app_locked != app_locked_seen_) {
        app_locked_seen_ = app_locked;
        if (locked_ != app_locked) {
            // Once unlocked, mouse releases no longer go to bindings_, so buttons held until now
            // must be let go here.
            if (!app_locked) bindings_->release_all();
            locked_ = app_locked;
        }
    }
    // The game showing the pointer (pause panel, death) frees it so the mouse can click.
    bool app_visible = engine_.app.pointer_visible();
    if (app_visible && !app_visible_seen_ && locked_) {
        bindings_->release_all();
        locked_ = false;
        engine_.app.set_pointer_locked(false);
        app_locked_seen_ = false;
    }
    // Hiding it (a run starts or resumes) hands the mouse to the look, as a click would.
    if (!app_visible && app_visible_seen_ && !locked_ && bindings_->has_look()) {
        locked_ = true;
        engine_.app.set_pointer_locked(true);
        app_locked_seen_ = true;
    }
    // Starts out true, so a game already hiding the pointer at the first sync counts as having
    // just hidden it.
    app_visible_seen_ = app_visible;
    if (locked_ && mouse_finger_) {
        // A lock in the middle of a drag ends the mouse's finger, at a point outside the window so
        // that the release is over no element.
        touch_.finger_up(kMouseFinger, {-1, -1});
        mouse_finger_ = false;
    }
    // This runs every frame, so SDL's own state is asked first and set only when it differs.
    if (static_cast<bool>(SDL_GetRelativeMouseMode()) != locked_)
        SDL_SetRelativeMouseMode(locked_ ? SDL_TRUE : SDL_FALSE);
    bool visible = engine_.app.pointer_visible() && !locked_;
    if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != visible)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    // SDL sends SDL_TEXTINPUT only while text input is active, so it follows the focus: on with a
    // focused field, off without one.
    if (touch_.focused_field() && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!touch_.focused_field() && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace zd
