/*
 * Holds the keys and control presses of the current frame, and the releases put off until it has
 * been played. Presses gather until end_frame clears them, while a held key stays until its own
 * release. Controls are kept as handles and compared as such, with at most one waiting release for
 * each.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace zd {

void VirtualJoystick::set(float h, float v) {
    horizontal = std::clamp(h, -1.0f, 1.0f);
    vertical = std::clamp(v, -1.0f, 1.0f);
    pressed = true;
}

void InputState::press(const std::string& k) {
    // A key already down does not count as pressed again, so repeated press calls while it is held
    // give one press.
    if (!held_.count(k)) pressed_.insert(k);
    held_.insert(k);
}

void InputState::end_frame() {
    pressed_.clear();
    pressed_controls_.clear();
    // A release may press or release other controls (or hold another back): act on a copy.
    auto due = std::move(held_releases_);
    // A moved-from vector has no promised content, so it is emptied before the callbacks run; a
    // release they hold back then waits for the next end_frame.
    held_releases_.clear();
    for (auto& [control, release] : due)
        if (exists(control.get())) release();
}

void InputState::mark_pressed(const SceneObject* control) {
    const ObjectRef r = ref_of(control);
    if (!pressed_this_frame(control)) pressed_controls_.push_back(r);
}

bool InputState::pressed_this_frame(const SceneObject* control) const {
    if (!control) return false;
    const ObjectRef r = ref_of(control);
    return std::find(pressed_controls_.begin(), pressed_controls_.end(), r) !=
           pressed_controls_.end();
}

void InputState::hold_release(const SceneObject* control, std::function<void()> release) {
    const ObjectRef r = ref_of(control);
    for (auto& held : held_releases_)
        if (held.first == r) {
            // The newer callback takes over the older one's place in the order.
            held.second = std::move(release);
            return;
        }
    held_releases_.emplace_back(r, std::move(release));
}

bool InputState::cancel_held_release(const SceneObject* control) {
    const ObjectRef r = ref_of(control);
    auto it = std::find_if(held_releases_.begin(), held_releases_.end(),
                           [r](const auto& held) { return held.first == r; });
    if (it == held_releases_.end()) return false;
    held_releases_.erase(it);
    return true;
}

void InputState::drop_held_releases() {
    held_releases_.clear();
    pressed_controls_.clear();
}

}  // namespace zd
