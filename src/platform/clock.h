// The game clock. Scaled time is what gameplay timers count; unscaled time is the real duration
// of frames (the run clock and rest countdown use it). The global time scale changes only the
// scaled clock. The headless runtime steps a fixed frame time that a test chooses.
#pragma once

namespace zd {

class Clock {
  public:
    static constexpr float kFixedStep = 0.02f;  // seconds of scaled time per physics step

    float delta_time() const { return in_fixed_step_ ? kFixedStep : delta_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    float time_since_start() const { return static_cast<float>(time_); }
    float unscaled_time_since_start() const { return static_cast<float>(unscaled_time_); }
    float time_scale() const { return scale_; }
    void set_time_scale(float s) { scale_ = s < 0 ? 0 : s; }
    long frame_count() const { return frames_; }

    // How far the current frame lies between the last two physics states, 0..1 (rendering).
    float fixed_alpha() const { return accumulator_ / kFixedStep; }

  private:
    // The engine's frame loop alone moves the clock.
    friend class Engine;
    // Begins a frame of `unscaled` real seconds.
    void begin_frame(float unscaled);
    void set_in_fixed_step(bool f) { in_fixed_step_ = f; }
    // Fixed steps due this frame (scaled time accumulated), at most max_steps.
    int take_fixed_steps(int max_steps);

    float delta_ = 0, unscaled_delta_ = 0;
    double time_ = 0, unscaled_time_ = 0;  // summed in double so long runs keep their precision
    float scale_ = 1;
    float accumulator_ = 0;
    long frames_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace zd
