/*
 * Prepares audio clips on a worker thread: add() queues new names and run() has the mixer make
 * them one by one in order. Destruction waits for the clip in hand and drops the rest of the
 * queue.
 */
#include "platform/desktop/clip_warmup.h"

#include "platform/audio/mixer.h"

namespace zd {

// thread_ is declared last, so the other members exist before run() starts.
ClipWarmup::ClipWarmup(Mixer& mixer) : mixer_(mixer), thread_([this] { run(); }) {}

ClipWarmup::~ClipWarmup() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ClipWarmup::add(const std::vector<std::string>& names) {
    {
        std::lock_guard lock(mutex_);
        for (const std::string& n : names)
            if (seen_.insert(n).second) queue_.push_back(n);
    }
    wake_.notify_all();
}

void ClipWarmup::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipWarmup::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::string name = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked during synthesis so that add() need not wait for it; busy_ tells wait_idle()
        // that work continues.
        lock.unlock();
        mixer_.clip_seconds(name);  // synthesises and caches
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace zd
