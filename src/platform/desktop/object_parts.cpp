/*
 * Finds an object's components by type once and hands out the kept entry until its components
 * change. Every way in ends in refresh(), which checks the entry and rebuilds it if needed. A Walk
 * only saves the map look-up, by remembering the order of the last pass, and needs begin() before
 * each pass.
 */
#include "platform/desktop/object_parts.h"

namespace zd::gfx {

namespace {

// The first component of a type wins; a filled slot skips the cast.
template <class T>
void take(Component* c, T*& slot) {
    if (!slot)
        if (auto* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

ObjectParts& PartsIndex::refresh(const SceneObject& o, ObjectParts& p) {
    const auto& comps = o.components();
    bool same = p.owner_ == o.ref() && p.seen_.size() == comps.size();
    for (size_t i = 0; same && i < comps.size(); ++i) same = p.seen_[i] == comps[i].get();
    if (same) return p;
    // Moved out so that their memory outlives the reset below, which also drops the per-frame
    // state and the parent link.
    std::vector<const Component*> seen = std::move(p.seen_);
    std::vector<ParticleEffect*> effects = std::move(p.effects);
    seen.clear(), effects.clear();
    p = ObjectParts{};
    for (const auto& owned : comps) {
        Component* c = owned.get();
        seen.push_back(c);
        take(c, p.body), take(c, p.fly_over), take(c, p.drop_in), take(c, p.overlay);
        take(c, p.radar), take(c, p.flash), take(c, p.camera), take(c, p.motion);
        take(c, p.light), take(c, p.mesh), take(c, p.water), take(c, p.skin), take(c, p.ui),
            take(c, p.controller);
        if (auto* e = dynamic_cast<ParticleEffect*>(c)) effects.push_back(e);
    }
    p.owner_ = o.ref();
    p.seen_ = std::move(seen);
    p.effects = std::move(effects);
    return p;
}

ObjectParts& PartsIndex::of(const SceneObject& o) {
    return refresh(o, parts_[&o]);
}

void PartsIndex::begin(Walk& w) const {
    // After a clear() the remembered pointers are dead, so both lists end up empty.
    if (w.generation_ != generation_) w.now_.clear();
    std::swap(w.last_, w.now_);
    w.now_.clear();
    w.at_ = 0;
    w.generation_ = generation_;
}

ObjectParts& PartsIndex::of(const SceneObject& o, Walk& w) {
    ObjectParts* p = nullptr;
    const size_t n = w.last_.size();
    if (w.generation_ == generation_) {
        if (w.at_ < n && w.last_[w.at_].first == &o)
            p = w.last_[w.at_++].second;
        else if (w.at_ + 1 < n && w.last_[w.at_ + 1].first == &o)  // one left out since
            p = w.last_[w.at_ + 1].second, w.at_ += 2;
    }
    // Here at_ stays put, so after an object put in, the next one still matches.
    if (!p) p = &parts_[&o];
    w.now_.push_back({&o, p});
    return refresh(o, *p);
}

ObjectParts* PartsIndex::parent_of(const SceneObject& o, ObjectParts& p) {
    SceneObject* up = o.parent();
    if (!up) return nullptr;
    // Map entries don't move as the map grows, so the pointer can be kept.
    if (p.up_object_ != up->ref()) p.up_ = &of(*up), p.up_object_ = up->ref();
    return &refresh(*up, *p.up_);
}

}  // namespace zd::gfx
