/*
 * Clamps joystick axes to -1..1 and counts a key as pressed only if it was not held.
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
    if (!held_.count(k)) pressed_.insert(k);
    held_.insert(k);
}

}  // namespace zd
