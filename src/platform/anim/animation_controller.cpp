/*
 * Stores an animation controller's named parameters and triggers, and gives each effective change
 * a fresh version number. Setters and trigger calls go through bump(), so a reader such as the
 * animator can compare version() instead of every value. Each trigger keeps a pending flag for
 * readers that consume it and a firing count for readers that compare counts, and neither disturbs
 * the other. Reading a name that was never set adds nothing.
 */
#include "platform/anim/animation_controller.h"

#include <atomic>

#include "platform/services.h"

namespace zd {

namespace {
// Relaxed order is enough: only the uniqueness of the numbers matters, and no other data is
// published through this counter.
std::atomic<unsigned> changes{0};

template <class M>
typename M::mapped_type lookup(const M& m, const std::string& k) {
    // Uses find rather than operator[], so a read cannot insert; a missing name gives false, 0 or
    // 0.0.
    auto it = m.find(k);
    return it == m.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

namespace {
template <class M>
void take_keeping_room(M& mine, const M& theirs) {
    // Names missing from the source are reset rather than erased, which keeps their map nodes
    // allocated.
    for (auto& [name, value] : mine) {
        auto it = theirs.find(name);
        value = it == theirs.end() ? typename M::mapped_type{} : it->second;
    }
    // try_emplace skips the names already copied above and adds only the new ones.
    for (const auto& [name, value] : theirs) mine.try_emplace(name, value);
}
}  // namespace

AnimationController& AnimationController::operator=(const AnimationController& o) {
    if (this == &o) return *this;
    Component::operator=(o);
    rig = o.rig;
    version_ = o.version_;
    take_keeping_room(bools_, o.bools_);
    take_keeping_room(ints_, o.ints_);
    take_keeping_room(floats_, o.floats_);
    for (Trigger& t : triggers_) {
        const Trigger* theirs = o.find(t.name);
        t.pending = theirs && theirs->pending;
        t.fired = theirs ? theirs->fired : 0;
        t.fired_at = theirs ? theirs->fired_at : 0;
    }
    for (const Trigger& t : o.triggers_)
        if (!find(t.name)) triggers_.push_back(t);
    return *this;
}

void AnimationController::bump() {
    // fetch_add returns the count before the addition, so the first change yields 1, and 0 is left
    // for a controller with no change yet.
    version_ = changes.fetch_add(1, std::memory_order_relaxed) + 1;
}

AnimationController::AnimationController() {
    triggers_.reserve(8);
}

const AnimationController::Trigger* AnimationController::find(const std::string& name) const {
    for (const Trigger& t : triggers_)
        if (t.name == name) return &t;
    return nullptr;
}

AnimationController::Trigger& AnimationController::entry(const std::string& name) {
    for (Trigger& t : triggers_)
        if (t.name == name) return t;
    // May reallocate the list, so references and pointers from earlier lookups must not be kept
    // across this call.
    triggers_.push_back({name});
    return triggers_.back();
}

void AnimationController::set_trigger(const std::string& name) {
    bump();
    Trigger& t = entry(name);
    t.pending = true;
    // Counts even while the trigger is still pending, so a second firing before anyone consumes
    // the first is still noticed.
    ++t.fired;
    t.fired_at = time_since_start();
}
void AnimationController::reset_trigger(const std::string& name) {
    // As any parameter: lowering one that was never raised still names it (a change).
    const Trigger* t = find(name);
    if (t && !t->pending) return;
    entry(name).pending = false;
    bump();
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
    const Trigger* t = find(n);
    return t && t->pending;
}
int AnimationController::fired(const std::string& n) const {
    const Trigger* t = find(n);
    return t ? t->fired : 0;
}
bool AnimationController::consume_trigger(const std::string& n) {
    const Trigger* t = find(n);
    if (!t || !t->pending) return false;
    entry(n).pending = false;
    bump();
    return true;
}
float AnimationController::since_trigger(const std::string& n) const {
    const Trigger* t = find(n);
    // Tests the count and not the time, because a trigger may truly have fired at time 0.
    return t && t->fired ? time_since_start() - t->fired_at : 1e9f;
}

}  // namespace zd
