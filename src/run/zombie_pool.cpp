/*
 * Takes a snapshot of a newly built zombie and uses it to turn the same objects into a later
 * arrival. The pool wraps a template's recipe so that the snapshot is taken right after the
 * template has built its object; when none could be taken, that template falls back to plain
 * copies. A pooled life then runs in a fixed order: the corpse timer puts the zombie to rest, a
 * later physics step makes it ready, and the next arrival renews its handles, puts the kept state
 * back and activates it. Handles of the first life link the restored references to the current
 * parts.
 */
#include "run/zombie_pool.h"

#include <string>
#include <utility>

#include "platform/anim/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/fields.h"
#include "platform/scene/nav_agent.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// As the scene's delayed destruction: a tenth of a millisecond of slack absorbs the float sum
// of frame times.
constexpr float kDueSlack = 1e-4f;

// Colliders and bodies live in the physics world too: they are put back through their setters.
class KeptCollider final : public KeptState {
  public:
    explicit KeptCollider(Collider& c)
        : c_(c),
          size_(c.size()),
          radius_(c.radius()),
          height_(c.height()),
          center_(c.center()),
          trigger_(c.is_trigger()),
          enabled_(c.enabled()) {}
    void put_back(const PooledZombie&) override {
        c_.set_size(size_);
        c_.set_radius(radius_);
        c_.set_height(height_);
        c_.set_center(center_);
        c_.set_trigger(trigger_);
        c_.set_enabled(enabled_);
    }

  private:
    // A reference, not a copy: put_back writes to this very collider, so it must still exist.
    // make_over checks the parts before it calls put_back.
    Collider& c_;
    Vec3 size_;
    float radius_, height_;
    Vec3 center_;
    bool trigger_, enabled_;
};

class KeptBody final : public KeptState {
  public:
    explicit KeptBody(RigidBody& b)
        : b_(b),
          mass_(b.mass()),
          drag_(b.drag),
          gravity_(b.use_gravity()),
          kinematic_(b.is_kinematic()),
          freeze_(b.freeze_rotation()),
          continuous_(b.continuous()),
          velocity_(b.velocity()) {}
    void put_back(const PooledZombie&) override {
        b_.set_mass(mass_);
        b_.drag = drag_;
        b_.set_use_gravity(gravity_);
        b_.set_kinematic(kinematic_);
        b_.set_freeze_rotation(freeze_);
        b_.set_continuous(continuous_);
        b_.set_velocity(velocity_);
    }

  private:
    RigidBody& b_;
    float mass_, drag_;
    bool gravity_, kinematic_, freeze_, continuous_;
    Vec3 velocity_;
};

// An exact match on the dynamic type. A class derived from T does not match, since a KeptCopy of T
// would hold only its T part; such a component ends as unknown and keeps its template out of the
// pool.
template <class T>
bool is(const Component& c) {
    return typeid(c) == typeid(T);
}

// The cast is unchecked, so call this only after is<T> has said yes for the same component.
template <class T>
std::unique_ptr<KeptState> copy_of(Component& c) {
    return std::make_unique<KeptCopy<T>>(static_cast<T&>(c));
}

// What a zombie may carry besides its behaviours; null for a kind the pool cannot put back.
std::unique_ptr<KeptState> keep_component(Component& c, std::vector<AudioSource*>& sources) {
    // Behaviours are settled first, and one that is not Renewable gives null, which makes keep
    // give up on the whole zombie.
    if (Behaviour* b = c.as_behaviour()) {
        auto* r = dynamic_cast<Renewable*>(b);
        return r ? r->keep_as_made() : nullptr;
    }
    if (is<Collider>(c)) return std::make_unique<KeptCollider>(static_cast<Collider&>(c));
    if (is<RigidBody>(c)) return std::make_unique<KeptBody>(static_cast<RigidBody&>(c));
    if (is<AudioSource>(c)) {
        // Also listed apart from its kept copy, so that rest can stop the sound without searching
        // the objects again.
        sources.push_back(static_cast<AudioSource*>(&c));
        return copy_of<AudioSource>(c);
    }
    if (is<AnimationController>(c)) return copy_of<AnimationController>(c);
    if (is<RadarMarker>(c)) return copy_of<RadarMarker>(c);
    if (is<NavAgent>(c)) return copy_of<NavAgent>(c);
    if (is<SkinnedMesh>(c)) return copy_of<SkinnedMesh>(c);
    if (is<MeshRenderer>(c)) return copy_of<MeshRenderer>(c);
    if (is<Light>(c)) return copy_of<Light>(c);
    if (is<UiRect>(c)) return copy_of<UiRect>(c);
    if (is<UiImage>(c)) return copy_of<UiImage>(c);
    if (is<UiText>(c)) return copy_of<UiText>(c);
    return nullptr;
}

// References to the zombie's own parts are held with the handles of its first life: each is
// pointed at the same part (a component: the same kind on the same object, as content files
// resolve them) as it is now. References to anything else are left as they are.
class Rebind final : public FieldSkipper {
  public:
    using FieldSkipper::field;
    explicit Rebind(const PooledZombie& own) : own_(own) {}
    // The kept copy has just been assigned back, so v holds a first-life handle again. part_of
    // turns it into the living part, and the assignment takes that part's current handle.
    void field(const char*, Ref<SceneObject>& v) override {
        if (SceneObject* o = own_.part_of(v.owner())) v = o;
    }
    void field(const char* n, std::vector<Ref<SceneObject>>& v) override {
        for (Ref<SceneObject>& r : v) field(n, r);
    }
    void field(const char*, Ref<UiText>& v) override { carried(v); }
    void field(const char*, Ref<UiImage>& v) override { carried(v); }
    void field(const char*, Ref<UiButton>& v) override { carried(v); }
    void field(const char*, Ref<UiSlider>& v) override { carried(v); }
    void field(const char*, Ref<UiInputField>& v) override { carried(v); }
    void field(const char*, Ref<AudioSource>& v) override { carried(v); }
    void field(const char*, Ref<Light>& v) override { carried(v); }
    void field(const char*, std::vector<Ref<UiImage>>& v) override {
        for (Ref<UiImage>& r : v) carried(r);
    }
    void field(const char*, std::vector<Ref<UiText>>& v) override {
        for (Ref<UiText>& r : v) carried(r);
    }

  private:
    template <class T>
    void carried(Ref<T>& v) {
        // A component reference is matched through the object that owns it, then fetched again by
        // kind from that object.
        if (SceneObject* o = own_.part_of(v.owner())) v = o->get<T>();
    }
    const PooledZombie& own_;
};

}  // namespace

void rebind_fields(Behaviour& b, const PooledZombie& own) {
    Rebind r(own);
    b.fields(r);
}

// ---- one zombie ---------------------------------------------------------------------------

PooledZombie* PooledZombie::keep(SceneObject& root) {
    std::vector<Part> parts;
    std::vector<std::unique_ptr<KeptState>> kept;
    std::vector<AudioSource*> sources;
    // Only the pointer is noted here. The handles, counts and pose are filled in further down,
    // once the whole zombie is known to be keepable.
    const auto part = [&parts](SceneObject* o) {
        Part p;
        p.object = o;
        parts.push_back(p);
    };
    part(&root);
    // Walks by index because part() appends to the vector being read, which could invalidate
    // iterators. Children go to the end, so the order is root, its children, then theirs.
    for (size_t i = 0; i < parts.size(); ++i) {
        SceneObject& o = *parts[i].object;
        for (const std::unique_ptr<Component>& c : o.components()) {
            std::unique_ptr<KeptState> k = keep_component(*c, sources);
            if (!k) return nullptr;
            kept.push_back(std::move(k));
        }
        for (SceneObject* child : o.children()) part(child);
    }
    // Added after the walk, which would have refused this component as unknown, and before the
    // counts are taken. A root built with 4 components therefore records 5, the number unchanged()
    // finds later.
    PooledZombie& z = root.add<PooledZombie>();
    for (Part& p : parts) {
        SceneObject& o = *p.object;
        p.first = p.now = o.ref();
        p.parent = o.parent();
        p.children = o.children().size();
        p.components = o.components().size();
        p.active = o.active_self();
        p.position = o.local_position();
        p.rotation = o.local_rotation();
        p.scale = o.local_scale();
    }
    z.parts_ = std::move(parts);
    z.kept_ = std::move(kept);
    z.sources_ = std::move(sources);
    return &z;
}

SceneObject* PooledZombie::part_of(ObjectRef first_life) const {
    // An unset reference belongs to no part and must stay unset.
    if (first_life == ObjectRef{}) return nullptr;
    for (const Part& p : parts_)
        if (p.first == first_life) return p.object;
    return nullptr;
}

// A zombie that rested when the count was 120 is not ready at 120, but is at 121.
bool PooledZombie::ready(uint64_t steps_begun) const {
    return resting_ && steps_begun > rested_step_ && !object().active_self();
}

void PooledZombie::corpse_for(float seconds) {
    const float now = time_since_start();
    // Only the first call sets the time. Asked at 10.0 with 3 seconds, the corpse is due at 13.0,
    // and a frame at 12.99995 already counts as due thanks to the slack.
    if (corpse_due_ < 0) corpse_due_ = now + seconds;
    if (now + kDueSlack >= corpse_due_) rest();
}

void PooledZombie::rest() {
    // A repeated call must not move rested_step_ forward, which would put off the moment the
    // zombie is ready.
    if (resting_) return;
    for (AudioSource* a : sources_) a->stop();
    object().set_active(false);
    resting_ = true;
    rested_step_ = object().scene().physics().steps_begun();
}

// Every part is still there, under the same parent, with as many children and components.
bool PooledZombie::unchanged() const {
    for (const Part& p : parts_) {
        SceneObject* o = p.now.get();
        // A part that is gone reads back null and differs from p.object, so the test stops before
        // o is followed.
        if (o != p.object || o->destroyed()) return false;
        if (o->parent() != p.parent || o->children().size() != p.children ||
            o->components().size() != p.components)
            return false;
    }
    return true;
}

bool PooledZombie::make_over(Vec3 position, Quat rotation) {
    SceneObject& root = object();
    // These checks come before the first change, so a refused zombie is left as it was.
    if (!resting_ || root.active_self() || !unchanged()) return false;
    if (!root.scene().renew(&root)) return false;
    // The handles must be read again after the renewal; with the old ones, unchanged() would take
    // the parts for destroyed at the next make-over.
    for (Part& p : parts_) p.now = p.object->ref();
    for (const std::unique_ptr<KeptState>& k : kept_) k->put_back(*this);
    // The parts as the template placed them (the root is inactive: nothing is told yet), then the
    // root where the arrival is, as a copy's is placed.
    for (size_t i = 1; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        p.object->set_local_scale(p.scale);
        p.object->set_local_rotation(p.rotation);
        p.object->set_local_position(p.position);
        p.object->set_active(p.active);
    }
    root.set_local_scale(parts_[0].scale);
    root.set_position(position);
    root.set_rotation(rotation);
    corpse_due_ = -1;
    resting_ = false;
    ++lives_;
    // Activation comes last because it runs early creation, which must find the state, pose and
    // life count already in place.
    root.set_active(parts_[0].active);
    return true;
}

void end_corpse_after(SceneObject& o, float seconds) {
    if (PooledZombie* z = o.get<PooledZombie>())
        z->corpse_for(seconds);
    else
        o.scene().destroy(&o, seconds);
}

// ---- the pools ----------------------------------------------------------------------------

ZombiePool::Kind& ZombiePool::kind_of(const ObjectTemplate& t) {
    // The returned reference points into kinds_ and holds only until another kind is added.
    for (Kind& k : kinds_)
        if (k.name == t.name) return k;
    Kind k;
    k.name = t.name;
    k.recipe = ObjectTemplate(t.name, [build = t.build](SceneObject& root) {
        (*build)(root);
        // Runs after the template's own build, so the snapshot covers all it made. A null result
        // is not handled here: take notices the absent PooledZombie.
        PooledZombie::keep(root);
    });
    kinds_.push_back(std::move(k));
    return kinds_.back();
}

SceneObject* ZombiePool::take(Scene& s, const ObjectTemplate& t, Vec3 position, Quat rotation) {
    if (!t) return nullptr;
    Kind& k = kind_of(t);
    if (!k.pooled) return s.instantiate(t, position, rotation);
    const uint64_t step = s.physics().steps_begun();
    for (size_t i = 0; i < k.copies.size(); ++i) {
        Copy& c = k.copies[i];
        SceneObject* o = c.object;
        if (!exists(o)) {  // destroyed by something else: forgotten
            // Erasing at index 2 moves the next copy into 2, so i drops to 1 and the loop's
            // increment returns to 2. At index 0 the unsigned value wraps around and the increment
            // brings it back to 0.
            k.copies.erase(k.copies.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        // Still in play, a corpse, or rested too recently: it keeps its place in the list.
        if (!c.life->ready(step)) continue;
        if (!c.life->make_over(position, rotation)) {
            // Changed since it was made: it goes, and is forgotten.
            s.destroy(o);
            k.copies.erase(k.copies.begin() + static_cast<std::ptrdiff_t>(i--));
            continue;
        }
        // Without the new handle, the next search would read this entry as null and forget a
        // zombie that is still there.
        c.object = o;  // its handle in the new life
        ++made_over_;
        return o;
    }
    // No copy was ready, so the pool grows by one.
    SceneObject* o = s.instantiate(k.recipe, position, rotation);
    if (!o) return nullptr;
    if (PooledZombie* life = o->get<PooledZombie>())
        k.copies.push_back({o, life});
    else
        k.pooled = false;  // something on it cannot be put back: never pooled
    return o;
}

size_t ZombiePool::held(const ObjectTemplate& t) const {
    for (const Kind& k : kinds_)
        if (k.name == t.name) {
            size_t n = 0;
            // Entries whose object is gone stay listed until take next passes them, so they are
            // skipped here rather than counted.
            for (const Copy& c : k.copies) n += exists(c.object.get()) ? 1 : 0;
            return n;
        }
    return 0;
}

}  // namespace zd
