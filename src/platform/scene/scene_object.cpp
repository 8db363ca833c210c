/*
 * Keeps an object's place in the tree, its pose, its activity and its components in step with the
 * scene. Only local poses are stored; world values are worked out by walking up the parents on
 * each call. Every pose change ends in touch_pose, which tells the components of the whole
 * subtree. Activity changes are told only when the effective state flips, so callers read
 * active_in_hierarchy before they change anything and pass it to notify_active_changed.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace zd {

Tag& Tag::operator=(std::string value) {
    if (value == value_) return *this;
    // The new value is in place before the scene is told, and the old one is passed along.
    std::string old = std::move(value_);
    value_ = std::move(value);
    owner_->scene_->on_tag_changed(owner_, old);
    return *this;
}

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::active_in_hierarchy() const {
    if (destroyed_) return false;
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::set_active(bool active) {
    if (destroyed_ || active_ == active) return;
    bool was = active_in_hierarchy();
    active_ = active;
    notify_active_changed(was);
}

void SceneObject::notify_active_changed(bool was_active) {
    bool now = active_in_hierarchy();
    if (now == was_active) return;
    // Children inherit the change unless they are inactive themselves.
    // A hook may show or hide other objects: that walk works above this one's entries.
    std::vector<SceneObject*>& stack = scene_->active_walk_;
    // A depth rather than a pointer, since nested pushes may reallocate the vector. A hook that
    // hides another object while 3 entries wait starts at base 3 and stops when 3 are left.
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An inactive child was already off in effect, so its whole subtree is skipped. The
        // starting object is exempt because its own flag is false when it is being hidden.
        if (o != this && !o->active_) continue;
        for (auto& c : o->components_) c->on_active_changed(now);
        for (SceneObject* ch : o->children_) stack.push_back(ch);
    }
    // Runs after the walk, once the components of the subtree have been told.
    if (now) scene_->on_activated(this);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Activity and world pose are read through the parent chain, so they must be taken before
    // parent_ changes.
    bool was = active_in_hierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    SceneObject* old = parent_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    scene_->on_parent_changed(this, old);
    if (keep_world) {
        // World scale 6 under a parent scale of 2 stores 3; an axis where the parent is 0 keeps
        // the world value instead of dividing by zero.
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
        local_scale_ = {ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y,
                        ps.z ? ws.z / ps.z : ws.z};
        set_rotation(wr);
        set_position(wp);
    }
    // Needed when keep_world is false: no setter ran, yet the world pose may have moved.
    touch_pose();
    notify_active_changed(was);
}

SceneObject* SceneObject::find_child(std::string_view path) const {
    const SceneObject* cur = this;
    // An empty path gives this object itself. At each level the first live child with the name is
    // taken, with no return to a later one of the same name.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    std::string p;
    path_into(p);
    return p;
}

// Root first, "/" between names: the length first, then each name into its place from the end.
void SceneObject::path_into(std::string& out) const {
    size_t length = name.size();
    for (const SceneObject* o = parent_; o; o = o->parent_) length += o->name.size() + 1;
    out.resize(length);
    size_t end = length;
    // For "Player/cam" the length is 10: "cam" goes in at 7, the slash at 6, "Player" at 0.
    for (const SceneObject* o = this; o; o = o->parent_) {
        end -= o->name.size();
        out.replace(end, o->name.size(), o->name);
        if (end > 0) out[--end] = '/';
    }
}

// Depth first, the last child first (the order the engine has always told them in), with no
// allocation: a pose changes many times a frame.
void SceneObject::touch_pose() {
    ++pose_version_;
    for (auto& c : components_) c->on_pose_changed();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->touch_pose();
}

void SceneObject::set_local_position(Vec3 p) {
    local_position_ = p;
    touch_pose();
}
void SceneObject::set_local_rotation(Quat q) {
    local_rotation_ = q;
    touch_pose();
}
void SceneObject::set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch_pose();
}

Vec3 SceneObject::lossy_scale() const {
    Vec3 s = local_scale_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->local_scale_.x, s.y * o->local_scale_.y, s.z * o->local_scale_.z};
    return s;
}

Vec3 SceneObject::transform_point(Vec3 local) const {
    Vec3 p = local;
    for (const SceneObject* o = this; o; o = o->parent_) {
        Vec3 s = o->local_scale_;
        // Scale, then rotation, then translation at each level; another order gives a different
        // point.
        p = o->local_rotation_ * Vec3{p.x * s.x, p.y * s.y, p.z * s.z} + o->local_position_;
    }
    return p;
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat SceneObject::rotation() const {
    Quat q = local_rotation_;
    for (const SceneObject* o = parent_; o; o = o->parent_) q = o->local_rotation_ * q;
    return q;
}

void SceneObject::set_position(Vec3 p) {
    if (!parent_) {
        set_local_position(p);
        return;
    }
    // Undoes the parent's translation, then rotation, then scale. Under an unrotated root at x 10
    // with scale 2, world x 16 becomes local 3.
    Vec3 rel = parent_->rotation().inverse() * (p - parent_->position());
    Vec3 s = parent_->lossy_scale();
    set_local_position(
        {s.x ? rel.x / s.x : rel.x, s.y ? rel.y / s.y : rel.y, s.z ? rel.z / s.z : rel.z});
}

void SceneObject::set_rotation(Quat q) {
    set_local_rotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void SceneObject::look_at(Vec3 point) {
    Vec3 dir = point - position();
    // Too close to give a direction, so the rotation is kept.
    if (length(dir) < 1e-6f) return;
    set_rotation(Quat::look_rotation(dir));
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    if (Behaviour* b = raw->as_behaviour()) contact_hooks_ |= b->contact_hooks();
    components_.push_back(std::move(c));
    // A destroyed object still owns the component, but it is never attached or announced to the
    // scene.
    if (destroyed_) return;
    raw->on_attach();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->on_behaviour_added(b);
}

void SceneObject::mark_destroyed() {
    if (destroyed_) return;
    // Detaching comes before the flag, so on_detach still sees the object as not destroyed.
    for (auto& c : components_) c->on_detach();
    destroyed_ = true;
}

}  // namespace zd
