#include "platform/ui/ui.h"

#include <algorithm>

namespace zd {

void UiButton::click() {
    if (!interactable) return;
    // Copy first: a handler may change the list (or load a scene).
    auto handlers = on_click;
    for (auto& h : handlers) h();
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
