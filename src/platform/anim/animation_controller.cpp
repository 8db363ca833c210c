#include "platform/anim/animation_controller.h"

#include <atomic>

#include "platform/services.h"

namespace zd {

namespace {
std::atomic<unsigned> changes{0};

template <class M>
typename M::mapped_type lookup(const M& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

void AnimationController::bump() {
    version_ = changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

void AnimationController::set_trigger(const std::string& name) {
    bump();
    pending_[name] = true;
    ++fired_[name];
    fired_at_[name] = time_since_start();
}
bool AnimationController::get_bool(const std::string& n) const {
    return lookup(bools_, n);
}
int AnimationController::get_int(const std::string& n) const {
    return lookup(ints_, n);
}
float AnimationController::get_float(const std::string& n) const {
    return lookup(floats_, n);
}
bool AnimationController::trigger_pending(const std::string& n) const {
    return lookup(pending_, n);
}
int AnimationController::fired(const std::string& n) const {
    return lookup(fired_, n);
}
bool AnimationController::consume_trigger(const std::string& n) {
    auto it = pending_.find(n);
    if (it == pending_.end() || !it->second) return false;
    it->second = false;
    bump();
    return true;
}
float AnimationController::since_trigger(const std::string& n) const {
    auto it = fired_at_.find(n);
    return it == fired_at_.end() ? 1e9f : time_since_start() - it->second;
}

}  // namespace zd
