#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/physics.h"

namespace zd {

Scene::Scene(std::string name)
    : name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    // Detach every component (bodies leave the physics world) before anything is freed.
    for (auto& o : objects_) o->mark_destroyed();
    behaviours_.clear();
    objects_.clear();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.serial_ = next_serial_++;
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
        if (d.object == object) {
            d.due = std::min(d.due, due);
            return;
        }
    delayed_.push_back({object, due});
}

void Scene::destroy_now(SceneObject* o) {
    if (!exists(o)) return;
    std::vector<SceneObject*> subtree{o};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children_) subtree.push_back(c);
    swept_ = false;
    for (SceneObject* s : subtree) {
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
    if (!o->parent_ && !o->destroyed_ && !o->in_roots_) {
        roots_.push_back(o);
        o->in_roots_ = true;
    }
}

void Scene::on_activated(SceneObject*) {
    if (building_ == 0 && !initial_build_) flush_creations();
}

void Scene::awaken(Behaviour* b) {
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
        std::vector<Behaviour*> due;
        std::vector<Behaviour*> keep;
        for (Behaviour* b : pending_awake_) {
            if (b->object().destroyed()) continue;
            (b->object().active_in_hierarchy() ? due : keep).push_back(b);
        }
        pending_awake_ = std::move(keep);
        for (Behaviour* b : due)
            if (!b->awoken_ && b->object().active_in_hierarchy()) {
                awaken(b);
                progressed = true;
            } else if (!b->awoken_) {
                pending_awake_.push_back(b);
            }
    }
}

void Scene::run_late_creations() {
    flush_creations();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->awoken_ && !b->started_ && b->object().active_in_hierarchy()) {
            b->started_ = true;
            b->start();
        }
    }
}

void Scene::run_frame_hooks() {
    size_t n = behaviours_.size();  // behaviours added during the frame wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->object().active_in_hierarchy()) b->update();
    }
    if (swept_) return;
    swept_ = true;
    auto gone = [](Behaviour* b) { return b->object().destroyed(); };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), gone),
                      behaviours_.end());
    for (TypeIndex& t : types_)
        t.list.erase(std::remove_if(t.list.begin(), t.list.end(), gone), t.list.end());
}

void Scene::run_due_destructions(float now) {
    std::vector<SceneObject*> due;
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [&](const DelayedDestroy& d) {
                                      // A tenth of a millisecond of slack absorbs the float sum of
                                      // frame times.
                                      if (d.due > now + 1e-4f && exists(d.object)) return false;
                                      due.push_back(d.object);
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
