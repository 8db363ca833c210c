// Page events into the touch layer, the bindings, the engine's keys and the pointer.
#include <emscripten/html5.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/web/web_session.h"

namespace zd {

namespace {

constexpr int64_t kMouseFinger = -1000;

// The key names the bindings use (lower case, as the desktop names them): letters and digits by
// their place on the keyboard (W A S D stay put on any layout), the rest by name.
std::string key_name(const EmscriptenKeyboardEvent& k) {
    const std::string code = k.code;
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0)
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(code[3]))));
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return code.substr(5);
    static const std::pair<const char*, const char*> named[] = {{"Space", "space"},
                                                                {"ShiftLeft", "left shift"},
                                                                {"ShiftRight", "right shift"},
                                                                {"ControlLeft", "left ctrl"},
                                                                {"ControlRight", "right ctrl"},
                                                                {"AltLeft", "left alt"},
                                                                {"AltRight", "right alt"},
                                                                {"Escape", "escape"},
                                                                {"Enter", "return"},
                                                                {"NumpadEnter", "keypad enter"},
                                                                {"Backspace", "backspace"},
                                                                {"Tab", "tab"},
                                                                {"ArrowUp", "up"},
                                                                {"ArrowDown", "down"},
                                                                {"ArrowLeft", "left"},
                                                                {"ArrowRight", "right"},
                                                                {"CapsLock", "capslock"}};
    for (auto& [dom, name] : named)
        if (code == dom) return name;
    std::string key = k.key;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool is_browser_key(const EmscriptenKeyboardEvent& k) {
    // Reload, devtools, zoom and the like stay the browser's.
    if (k.ctrlKey || k.metaKey) return true;
    return k.code[0] == 'F' && k.code[1] >= '0' && k.code[1] <= '9';
}

void erase_last_utf8(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

bool one_character(const char* key) {
    size_t n = std::strlen(key);
    if (n == 0) return false;
    unsigned char c = static_cast<unsigned char>(key[0]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    return n == len && c >= 0x20;
}

std::string mouse_name(unsigned short button) {
    switch (button) {
        case 0:
            return "left";
        case 1:
            return "middle";
        case 2:
            return "right";
        default: {
            std::string n = "x";
            n += std::to_string(button);
            return n;
        }
    }
}

}  // namespace

bool WebSession::on_touch(int type, const EmscriptenTouchEvent& e) {
    touch_user_ = true;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        const Vec2 p = css_to_px(t.targetX, t.targetY);
        const int64_t id = t.identifier;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                touch_.finger_down(id, p);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                touch_.finger_move(id, p);
                break;
            default:  // end, cancel
                touch_.finger_up(id, p);
                break;
        }
    }
    return true;  // no emulated mouse events, no scrolling or zooming
}

bool WebSession::on_mouse(int type, const EmscriptenMouseEvent& e) {
    const Vec2 p = css_to_px(e.targetX, e.targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (locked_)
            bindings_->mouse_motion(static_cast<float>(e.movementX) * px_per_css_,
                                    static_cast<float>(e.movementY) * px_per_css_, layout_.scale);
        else if (mouse_finger_)
            touch_.finger_move(kMouseFinger, p);
        return locked_;
    }
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (down) mouse_user_ = true;
    if (locked_) {
        bindings_->mouse_button(mouse_name(e.button), down);
        return true;
    }
    if (e.button != 0) return false;
    if (down) {
        // A click on the look area (or on nothing) of a scene with mouse look locks the pointer,
        // unless the game shows it for clicking (the pause panel) or the layout editor is open.
        SceneObject* t = touch_.target_at(p);
        if (bindings_->has_look() && !engine_.app.pointer_visible() && !touch_.editing() &&
            (!t || (t->get<TouchArea>() && !t->get<VirtualJoystick>()))) {
            engine_.app.set_pointer_locked(true);
            app_locked_seen_ = true;
            want_lock(true);
            return true;
        }
        mouse_finger_ = true;
        touch_.finger_down(kMouseFinger, p);
    } else if (mouse_finger_) {
        mouse_finger_ = false;
        touch_.finger_up(kMouseFinger, p);
    }
    return true;
}

bool WebSession::on_key(int type, const EmscriptenKeyboardEvent& k) {
    if (is_browser_key(k)) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (UiInputField* f = touch_.focused_field()) {
        // Typing goes to the field, not to the controls.
        if (!down) return true;
        const std::string code = k.code;
        if (code == "Backspace") {
            erase_last_utf8(f->text);
        } else if (code == "Enter" || code == "NumpadEnter") {
            auto handlers = f->on_end_edit;
            std::string text = f->text;
            touch_.clear_focus();
            for (auto& h : handlers) h(text);
        } else if (code == "Escape") {
            touch_.clear_focus();
        } else if (one_character(k.key)) {
            f->text += k.key;
        }
        return true;
    }
    if (k.repeat) return true;
    std::string name = key_name(k);
    if (name.empty()) return false;
    if (down)
        engine_.input.press(name);
    else
        engine_.input.release(name);
    bindings_->key(name, down);
    return true;
}

void WebSession::on_pointer_lock(bool active) {
    locked_ = active;
    if (active && !want_lock_) {
        // A request the browser held until the next click or key came true after the game
        // stopped wanting it (a pause in between): the pointer is given back at once, or the
        // panel's buttons could not be clicked.
        emscripten_exit_pointerlock();
        return;
    }
    if (active || !want_lock_) return;
    // The browser let the pointer go (Esc is taken by the browser for this): free it as Esc
    // does on the desktop, and let the game hear the Esc.
    want_lock_ = false;
    bindings_->release_all();
    engine_.app.set_pointer_locked(false);
    app_locked_seen_ = false;
    if (!hidden_) escape_pending_ = true;
}

void WebSession::on_hidden(bool hidden) {
    hidden_ = hidden;
    if (hidden) {
        on_blur();
        if (want_lock_) {
            want_lock_ = false;
            engine_.app.set_pointer_locked(false);
            app_locked_seen_ = false;
        }
        if (locked_) emscripten_exit_pointerlock();
    }
    audio_.set_running(!hidden);
}

void WebSession::on_blur() {
    touch_.cancel_all(true);
    bindings_->release_all();
    mouse_finger_ = false;
}

void WebSession::want_lock(bool lock) {
    want_lock_ = lock;
    if (lock && !locked_)
        emscripten_request_pointerlock("#canvas", EM_TRUE);  // waits for the next click if needed
    else if (!lock && locked_)
        emscripten_exit_pointerlock();
}

void WebSession::sync_pointer() {
    // The game's own requests (hide and lock at the start of a run, free on death) win.
    bool app_locked = engine_.app.pointer_locked();
    if (app_locked != app_locked_seen_) {
        app_locked_seen_ = app_locked;
        if (want_lock_ != app_locked) {
            if (!app_locked) bindings_->release_all();
            want_lock(app_locked && mouse_user_);
        }
    }
    // The game showing the pointer (pause panel, death) frees it so the mouse can click.
    bool app_visible = engine_.app.pointer_visible();
    if (app_visible && !app_visible_seen_ && want_lock_) {
        bindings_->release_all();
        want_lock(false);
        engine_.app.set_pointer_locked(false);
        app_locked_seen_ = false;
    }
    // Hiding it (a run starts or resumes) hands the mouse to the look, as a click would; fingers
    // need no pointer.
    if (!app_visible && app_visible_seen_ && !want_lock_ && bindings_->has_look() && mouse_user_ &&
        !hidden_) {
        want_lock(true);
        engine_.app.set_pointer_locked(true);
        app_locked_seen_ = true;
    }
    app_visible_seen_ = app_visible;
    if (want_lock_ && mouse_finger_) {
        touch_.finger_up(kMouseFinger, {-1, -1});
        mouse_finger_ = false;
    }
}

}  // namespace zd
