#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zd {

namespace {
// Runs the list as it stands: it is taken out of its place while it runs, so a handler may change
// that place (or load a scene) without touching what runs; handlers added meanwhile are kept
// after the list. Moving the list copies no handler, so a press allocates nothing.
void run_all(std::vector<std::function<void()>>& place) {
    std::vector<std::function<void()>> running = std::move(place);
    place.clear();
    for (auto& h : running) h();
    for (auto& h : place) running.push_back(std::move(h));
    place = std::move(running);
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
