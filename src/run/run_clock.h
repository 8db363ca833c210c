// Long-running sums of frame times (the run clock, the boss timer). A float sum of 0.02 s frames
// drifts by a quarter of a second every quarter hour; these sums are kept in whole nanoseconds
// instead, each frame time taken as the decimal it was meant to be (0.02f counts as 0.02), so a
// run of exact frames reads exact seconds after any number of hours.
#pragma once

namespace zd {

// `seconds` plus one frame of `dt` seconds. A negative or non-finite `dt` adds nothing.
double add_frame_time(double seconds, float dt);

}  // namespace zd
