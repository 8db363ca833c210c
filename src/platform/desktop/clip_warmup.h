// Synthesising a long clip (music, the rotor) the first time it plays would stall that frame, so
// the desktop looks for the clips a scene names (sources and behaviours' clip fields) and makes
// them on a background thread ahead of time.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/scene_clips.h"

namespace zd {

class Mixer;

class ClipWarmup {
  public:
    explicit ClipWarmup(Mixer& mixer);
    ~ClipWarmup();
    ClipWarmup(const ClipWarmup&) = delete;
    ClipWarmup& operator=(const ClipWarmup&) = delete;

    // Queues the names not queued before.
    void add(const std::vector<std::string>& names);
    // Blocks until the queue is empty (tests).
    void wait_idle();

  private:
    void run();
    Mixer& mixer_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    std::set<std::string> seen_;
    bool stop_ = false, busy_ = false;
    std::thread thread_;
};

}  // namespace zd
