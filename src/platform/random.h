// The one seedable random source of the game (PCG32). Deterministic for a given seed.
#pragma once

#include <cstdint>

namespace zd {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next_u32();
    // An integer in [lo, hi): the upper bound is excluded. Returns lo when hi <= lo.
    int range(int lo, int hi);
    // A float in [lo, hi]: both bounds included.
    float range(float lo, float hi);
    // A float in [0, 1].
    float value();

  private:
    uint64_t state_ = 0, inc_ = 0;
};

}  // namespace zd
