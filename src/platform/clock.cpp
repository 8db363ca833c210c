#include "platform/clock.h"

namespace zd {

void Clock::begin_frame(float unscaled) {
    if (unscaled < 0) unscaled = 0;
    unscaled_delta_ = unscaled;
    delta_ = unscaled * scale_;
    time_ += delta_;
    unscaled_time_ += unscaled;
    accumulator_ += delta_;
    ++frames_;
}

int Clock::take_fixed_steps(int max_steps) {
    int n = 0;
    // A small tolerance so that a 0.02 s frame gives exactly one step despite rounding.
    while (accumulator_ >= kFixedStep - 1e-6f && n < max_steps) {
        accumulator_ -= kFixedStep;
        ++n;
    }
    // A frame too slow to catch up drops the rest rather than spiralling.
    if (n == max_steps && accumulator_ > kFixedStep) accumulator_ = 0;
    if (accumulator_ < 0) accumulator_ = 0;
    return n;
}

}  // namespace zd
