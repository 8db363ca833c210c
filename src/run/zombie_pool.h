// Zombies that come back. A dead zombie of the run, once its time as a corpse is up, rests
// (inactive) in its template's pool instead of being destroyed, and the next zombie of that
// template to arrive is a resting one made over as new rather than a new copy: once the run is
// warm, an arrival makes no objects and reads no content.
//
// A zombie made over is a new copy of its template in all that play sees:
// - each of its components and behaviours holds again what the template gave it (a copy of each
//   is kept when the zombie is first made, before its early creation), and their references to
//   the zombie's own parts point at those parts again;
// - its objects stand where the template put them, shown or hidden as the template had them; the
//   root stands at the arrival's pose;
// - it takes new handles: what was kept of its earlier life (a target, a delayed destruction)
//   reads back null, as for a destroyed zombie;
// - it comes after every other object and behaviour, as a new one does, and its behaviours'
//   creation hooks run again as a new copy's do: early creation at its arrival, late creation
//   before its first frame, which is the next one;
// - its body is still, its colliders as the template made them, its sounds stopped.
// A zombie whose parts changed since it was made (an object or component added or taken away)
// is destroyed rather than made over. A template that carries something the pool cannot put back
// (a behaviour that is not Renewable, a component kind it does not know) is never pooled: its
// corpses are destroyed as before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class AudioSource;
class PooledZombie;
class Scene;
class SceneObject;

// What a component or behaviour held when its zombie was first made, to be put back.
class KeptState {
  public:
    virtual ~KeptState() = default;
    virtual void put_back(const PooledZombie& own) = 0;
};

// Points a behaviour's references to the zombie's own parts (its fields, as content files set
// them) at those parts as they are now.
void rebind_fields(Behaviour& b, const PooledZombie& own);

// A copy of a component or behaviour as its template made it, put back by assignment.
template <class T>
class KeptCopy final : public KeptState {
  public:
    explicit KeptCopy(T& live) : live_(live), made_(live) {}
    void put_back(const PooledZombie& own) override {
        live_ = made_;
        if constexpr (std::is_base_of_v<Behaviour, T>) rebind_fields(live_, own);
    }

  private:
    T& live_;
    T made_;
};

// A behaviour a pooled zombie may carry: it keeps a copy of itself as its template made it.
// A class opts in by returning keep_copy(*this) from its own keep_as_made().
class Renewable {
  public:
    virtual ~Renewable() = default;
    // Null when this object cannot be put back (a class built on a Renewable one that does not
    // keep its own copy).
    virtual std::unique_ptr<KeptState> keep_as_made() = 0;
};

// A copy of `b` when it is exactly a T (never a slice of a class built on T), else null.
template <class T>
std::unique_ptr<KeptState> keep_copy(T& b) {
    if (typeid(b) != typeid(T)) return nullptr;
    return std::make_unique<KeptCopy<T>>(b);
}

// On the root of a pooled zombie: what its template made, and where it is in its lives.
class PooledZombie : public Component {
  public:
    // Keeps what the template made of `root` and marks it pooled; called as the template's recipe
    // ends, before any creation hook. Null (nothing added) when something on it cannot be put
    // back.
    static PooledZombie* keep(SceneObject& root);

    bool resting() const { return resting_; }
    // Resting since before the latest physics step began: the physics has seen it leave (its
    // contacts ended) and a frame was drawn without it (its figure starts anew).
    bool ready(uint64_t steps_begun) const;
    // The corpse's time, asked every frame of it: it goes back to rest `seconds` after the first
    // asking (a later one keeps the first time), in the frame a delayed destruction would come.
    void corpse_for(float seconds);
    // Back to rest at once: inactive, its sounds stopped.
    void rest();
    // Makes the resting zombie over as new at the pose and activates it (its early creation
    // runs). False, and nothing is changed, when its parts changed since it was made.
    bool make_over(Vec3 position, Quat rotation);
    // Lives begun: 1 for a new zombie, one more each time it is made over.
    int lives() const { return lives_; }

    // The object that had `first_life` as its handle in the zombie's first life, or null.
    SceneObject* part_of(ObjectRef first_life) const;

  private:
    struct Part {
        SceneObject* object = nullptr;
        ObjectRef first;  // its handle in the first life: the kept copies' references hold it
        ObjectRef now;    // its handle in this life: a part destroyed since reads back null
        SceneObject* parent = nullptr;
        size_t children = 0;
        size_t components = 0;
        bool active = true;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    bool unchanged() const;

    std::vector<Part> parts_;  // the root first, parents before children
    std::vector<std::unique_ptr<KeptState>> kept_;
    std::vector<AudioSource*> sources_;
    float corpse_due_ = -1;  // scaled time; negative while it is not a corpse
    bool resting_ = false;
    uint64_t rested_step_ = 0;
    int lives_ = 1;
};

// The run director's zombies, one pool per template name.
class ZombiePool {
  public:
    // A zombie of `t` at the pose: a ready resting one made over as new when the pool has one
    // (the first in the order they were made), otherwise a new copy. Null for an empty template.
    SceneObject* take(Scene& s, const ObjectTemplate& t, Vec3 position, Quat rotation);
    // The zombies of `t` the pool holds, resting or not.
    size_t held(const ObjectTemplate& t) const;
    // Arrivals that were a zombie made over.
    int made_over() const { return made_over_; }

  private:
    struct Copy {
        Ref<SceneObject> object;  // its handle changes with each life
        PooledZombie* life = nullptr;
    };
    struct Kind {
        // Templates are told apart by name, as content files name them (once in a scene): a
        // director's list names a template as often as it likes, each a recipe of its own.
        std::string name;
        ObjectTemplate recipe;  // the template's, then the pool's keeping
        bool pooled = true;     // false once a copy could not be kept
        std::vector<Copy> copies;
    };
    Kind& kind_of(const ObjectTemplate& t);

    std::vector<Kind> kinds_;
    int made_over_ = 0;
};

// The end of a corpse's time, asked every frame of it: `seconds` after the first asking (a later
// one keeps the first time), a pooled zombie goes back to rest, and anything else is destroyed.
void end_corpse_after(SceneObject& o, float seconds);

}  // namespace zd
