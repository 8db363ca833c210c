#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zd {

namespace {
void run_all(std::vector<std::function<void()>> handlers) {
    // Runs a copy: a handler may change the list (or load a scene).
    for (auto& h : handlers) h();
}
}  // namespace

UiButton::Observer UiButton::observer;

void UiButton::click() {
    if (observer) observer(*this, Action::click);
    if (interactable) run_all(on_click);
}

void UiButton::press() {
    if (observer) observer(*this, Action::press);
    if (!interactable || held_) return;
    held_ = true;
    run_all(on_press);
}

void UiButton::release() {
    if (observer) observer(*this, Action::release);
    if (!held_) return;
    held_ = false;
    run_all(on_release);
}

namespace {

// The slider's range as given, or 0..1 where the content gave a bound that is not a number.
void range_of(const UiSlider& s, float& lo, float& hi) {
    lo = std::isfinite(s.min_value) ? s.min_value : 0.0f;
    hi = std::isfinite(s.max_value) ? s.max_value : 1.0f;
    if (lo > hi) std::swap(lo, hi);
}

}  // namespace

// A value that is not a finite number (a damaged saved setting) is refused: the slider keeps
// the value it has, and the drawing never sees NaN. std::clamp would let NaN through.
void UiSlider::set_value(float v) {
    if (!std::isfinite(v)) return;
    float lo, hi;
    range_of(*this, lo, hi);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    auto handlers = on_value_changed;
    for (auto& h : handlers) h(v);
}

void UiSlider::set_value_silently(float v) {
    if (!std::isfinite(v)) return;
    float lo, hi;
    range_of(*this, lo, hi);
    value_ = std::clamp(v, lo, hi);
}

}  // namespace zd
