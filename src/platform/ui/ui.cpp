#include "platform/ui/ui.h"

#include <algorithm>

namespace zd {

namespace {
void run_all(std::vector<std::function<void()>> handlers) {
    // Runs a copy: a handler may change the list (or load a scene).
    for (auto& h : handlers) h();
}
}  // namespace

void UiButton::click() {
    if (interactable) run_all(on_click);
}

void UiButton::press() {
    if (!interactable || held_) return;
    held_ = true;
    run_all(on_press);
}

void UiButton::release() {
    if (!held_) return;
    held_ = false;
    run_all(on_release);
}

void UiSlider::set_value(float v) {
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (v == value_) return;
    value_ = v;
    auto handlers = on_value_changed;
    for (auto& h : handlers) h(v);
}

void UiSlider::set_value_silently(float v) {
    value_ = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
}

}  // namespace zd
