#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace zd {

namespace {
uint64_t g_scenes_made = 0;
}

Scene::Scene(std::string name)
    : name_(std::move(name)), id_(++g_scenes_made), physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // Detach every component (bodies leave the physics world) before anything is freed.
    for (auto& o : objects_) o->mark_destroyed();
    for (auto& o : objects_) ObjectSlots::give_back(o->ref_);
    behaviours_.clear();
    objects_.clear();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.serial_ = next_serial_++;
    o.ref_ = ObjectSlots::take(&o);
    index_tag(&o);
    if (parent) {
        o.set_parent(parent, false);
    } else {
        roots_.push_back(&o);
        o.in_roots_ = true;
    }
    return o;
}

SceneObject* Scene::instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation) {
    if (!t) return nullptr;
    // While the count is above zero, activation and nested instantiate() calls run no awake(), so
    // the hooks first see the whole tree at its final pose.
    ++building_;
    SceneObject& root = create(t.name);
    (*t.build)(root);
    root.set_position(position);
    root.set_rotation(rotation);
    --building_;
    if (!initial_build_) flush_creations();
    return &root;
}

void Scene::destroy(SceneObject* object, float delay) {
    if (!exists(object)) return;
    if (delay <= 0) {
        destroy_now(object);
        return;
    }
    float due = (has_engine() ? engine().clock.time_since_start() : 0.0f) + delay;
    for (auto& d : delayed_)
        if (d.object == object->ref()) {
            d.due = std::min(d.due, due);
            return;
        }
    delayed_.push_back({object->ref(), due});
}

bool Scene::renew(SceneObject* o) {
    if (!exists(o) || &o->scene() != this || o->active_in_hierarchy()) return false;
    std::vector<SceneObject*>& subtree = renew_walk_;
    subtree.clear();
    subtree.push_back(o);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children_) subtree.push_back(c);
    // New serials, parents before children: the subtree is the newest of the scene.
    const uint64_t first = next_serial_;
    for (SceneObject* s : subtree) {
        unindex_tag(s, s->tag.str());
        s->serial_ = next_serial_++;
        index_tag(s);
        // The slot given back is the one taken next: same index, a later generation.
        ObjectSlots::give_back(s->ref_);
        s->ref_ = ObjectSlots::take(s);
    }
    for (SceneObject* s : subtree)
        for (auto& c : s->components_) c->on_renewed();
    const auto renewed = [first](const SceneObject& x) { return x.serial_ >= first; };
    // The objects after all others, in their order.
    size_t kept = 0;
    for (std::unique_ptr<SceneObject>& p : objects_) {
        if (renewed(*p))
            renew_objects_.push_back(std::move(p));
        else
            objects_[kept++] = std::move(p);
    }
    for (std::unique_ptr<SceneObject>& p : renew_objects_) objects_[kept++] = std::move(p);
    renew_objects_.clear();
    if (o->in_roots_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
        roots_.push_back(o);
    }
    // Their behaviours wait for their creation hooks, in the order they were added.
    std::erase_if(pending_awake_, [&](Behaviour* b) { return renewed(b->object()); });
    for (Behaviour* b : behaviours_) {
        if (!renewed(b->object()) || b->object().destroyed()) continue;
        b->awoken_ = false;
        b->started_ = false;
        pending_awake_.push_back(b);
    }
    renewed_from_ = std::min(renewed_from_, first);
    if (calling_hooks_ == 0) move_renewed_last();
    return true;
}

void Scene::move_renewed_last() {
    if (renewed_from_ == UINT64_MAX) return;
    const uint64_t first = renewed_from_;
    renewed_from_ = UINT64_MAX;
    const auto later = [first](Behaviour* b) { return b->object().serial_ >= first; };
    const auto to_end = [&](std::vector<Behaviour*>& list) {
        std::vector<Behaviour*>& room = renew_behaviours_;
        room.clear();
        size_t kept = 0;
        for (Behaviour* b : list) {
            if (later(b))
                room.push_back(b);
            else
                list[kept++] = b;
        }
        std::copy(room.begin(), room.end(), list.begin() + static_cast<std::ptrdiff_t>(kept));
    };
    to_end(behaviours_);
    for (TypeIndex& t : types_) to_end(t.list);
}

void Scene::destroy_now(SceneObject* o) {
    if (!exists(o)) return;
    std::vector<SceneObject*> subtree{o};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children_) subtree.push_back(c);
    swept_ = false;
    for (SceneObject* s : subtree) {
        if (s->destroyed_) continue;  // destroyed before, and hung here since
        ++awaiting_free_;
        s->destroyed_at_step_ = physics_->steps_begun();
        s->mark_destroyed();
        unindex_tag(s, s->tag.str());
    }
    if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    } else if (o->in_roots_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
        o->in_roots_ = false;
    }
}

void Scene::on_behaviour_added(Behaviour* b) {
    behaviours_.push_back(b);
    pending_awake_.push_back(b);
    for (TypeIndex& t : types_)
        if (t.matches(b)) t.list.push_back(b);
}

const std::vector<Behaviour*>& Scene::of_type(const void* key, bool (*matches)(Behaviour*)) const {
    for (const TypeIndex& t : types_)
        if (t.key == key) return t.list;
    TypeIndex t{key, matches, {}};
    for (Behaviour* b : behaviours_)
        if (matches(b)) t.list.push_back(b);
    types_.push_back(std::move(t));
    return types_.back().list;
}

void Scene::on_tag_changed(SceneObject* o, const std::string& old_tag) {
    if (o->destroyed_) return;
    unindex_tag(o, old_tag);
    index_tag(o);
}

void Scene::index_tag(SceneObject* o) {
    auto it = tagged_.find(o->tag.str());
    if (it == tagged_.end()) it = tagged_.emplace(o->tag.str(), std::vector<SceneObject*>{}).first;
    auto& list = it->second;
    // Nearly always the newest object: the place is found from the back.
    auto at = list.end();
    while (at != list.begin() && (*(at - 1))->serial_ > o->serial_) --at;
    list.insert(at, o);
}

void Scene::unindex_tag(SceneObject* o, std::string_view tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    auto& list = it->second;
    auto at = std::find(list.rbegin(), list.rend(), o);
    if (at != list.rend()) list.erase(std::next(at).base());
}

void Scene::on_parent_changed(SceneObject* o, SceneObject* /*old_parent*/) {
    if (o->in_roots_ && o->parent_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
        o->in_roots_ = false;
    }
    // The destroyed_ test keeps a dead object from returning to the roots when it loses its
    // parent.
    if (!o->parent_ && !o->destroyed_ && !o->in_roots_) {
        roots_.push_back(o);
        o->in_roots_ = true;
    }
}

void Scene::on_activated(SceneObject*) {
    if (building_ == 0 && !initial_build_) flush_creations();
}

void Scene::awaken(Behaviour* b) {
    // Set before the call, so a flush started from inside awake() cannot run the hook again.
    b->awoken_ = true;
    b->awake();
}

void Scene::flush_creations() {
    if (building_ > 0) return;
    initial_build_ = false;
    // An awake hook may create objects (or activate others): keep going until none is due.
    bool progressed = true;
    while (progressed) {
        progressed = false;
        // The due ones leave the list, in order; those still waiting keep their order in it.
        // A nested flush (from an awake hook) finds the room taken and makes its own.
        std::vector<Behaviour*> due = std::move(due_room_);
        due.clear();
        size_t kept = 0;
        for (Behaviour* b : pending_awake_) {
            if (b->object().destroyed()) continue;
            if (b->object().active_in_hierarchy())
                due.push_back(b);
            else
                pending_awake_[kept++] = b;
        }
        pending_awake_.resize(kept);
        for (Behaviour* b : due)
            if (!b->awoken_ && b->object().active_in_hierarchy()) {
                awaken(b);
                progressed = true;
            } else if (!b->awoken_) {
                pending_awake_.push_back(b);
            }
        if (due.capacity() > due_room_.capacity()) due_room_ = std::move(due);
    }
}

void Scene::run_late_creations() {
    move_renewed_last();
    flush_creations();
    ++calling_hooks_;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->awoken_ && !b->started_ && b->object().active_in_hierarchy()) {
            b->started_ = true;
            b->start();
        }
    }
    --calling_hooks_;
    move_renewed_last();
}

void Scene::run_frame_hooks() {
    size_t n = behaviours_.size();  // behaviours added during the frame wait for the next one
    ++calling_hooks_;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->object().active_in_hierarchy()) b->update();
    }
    --calling_hooks_;
    move_renewed_last();
    sweep_behaviours();
}

void Scene::sweep_behaviours() {
    if (swept_) return;
    swept_ = true;
    auto gone = [](Behaviour* b) { return b->object().destroyed(); };
    std::erase_if(behaviours_, gone);
    std::erase_if(pending_awake_, gone);
    for (TypeIndex& t : types_) std::erase_if(t.list, gone);
}

void Scene::free_destroyed() {
    // Until another physics step begins, what waits was destroyed since the last free's step.
    const uint64_t step = physics_->steps_begun();
    if (awaiting_free_ == 0 || step == freed_at_step_) return;
    freed_at_step_ = step;
    auto due = [&](const SceneObject& o) { return o.destroyed_ && o.destroyed_at_step_ < step; };
    // Normally a destroyed subtree goes whole. An object hung under a destroyed one after its
    // destruction goes with it (destroyed now, freed with the next free); one destroyed and then
    // hung under another that stays leaves that one's children.
    std::vector<SceneObject*> orphans;
    for (auto& p : objects_) {
        SceneObject& o = *p;
        if (!due(o)) continue;
        if (o.parent_ && !due(*o.parent_)) {
            auto& sib = o.parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
            o.parent_ = nullptr;
        }
        for (SceneObject* child : o.children_)
            if (!due(*child)) orphans.push_back(child);
    }
    for (SceneObject* child : orphans) {
        destroy_now(child);
        if (child->parent_) {
            auto& sib = child->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
            child->parent_ = nullptr;
        }
    }
    sweep_behaviours();
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return !exists(d.object.get()); });
    // Freed in one pass that keeps the living in creation order; the slots are given back
    // before any destructor runs, so every handle reads back null from the first one.
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        std::unique_ptr<SceneObject>& o = objects_[i];
        if (due(*o)) {
            ObjectSlots::give_back(o->ref_);
            freeing_.push_back(std::move(o));
        } else {
            objects_[kept++] = std::move(o);
        }
    }
    objects_.resize(kept);
    awaiting_free_ -= freeing_.size();
    freeing_.clear();
}

void Scene::run_due_destructions(float now) {
    std::vector<SceneObject*> due;
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [&](const DelayedDestroy& d) {
                                      // A tenth of a millisecond of slack absorbs the float sum of
                                      // frame times.
                                      SceneObject* o = d.object.get();
                                      if (d.due > now + 1e-4f && exists(o)) return false;
                                      if (o) due.push_back(o);
                                      return true;
                                  }),
                   delayed_.end());
    for (SceneObject* o : due) destroy_now(o);
}

std::vector<SceneObject*> Scene::find_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    find_with_tag(tag, out);
    return out;
}

void Scene::find_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    out.clear();
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy()) out.push_back(o);
}

// "a/b/c" picks the first root named "a" and passes "b/c" to its find_child(); a later root with
// the same name is not tried. Inactive roots match too.
SceneObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_)
        if (r->name == first)
            return slash == std::string_view::npos ? r : r->find_child(path.substr(slash + 1));
    return nullptr;
}

std::vector<SceneObject*> Scene::live_objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

}  // namespace zd
