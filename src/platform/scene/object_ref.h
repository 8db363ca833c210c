// Handles to scene objects and to what they carry, kept across frames.
//
// A scene frees an object at the end of a frame some time after it is destroyed, and reuses its
// memory. A behaviour that keeps another object (a target, a muzzle point, the label it writes
// to) keeps a handle instead of a pointer: the handle names the object's slot and the slot's
// generation, and reads back null once that object is freed, whatever lives in the slot since.
// Between its destruction and the end of the frame an object still reads back, destroyed
// (`exists()` tells).
//
// `Ref<T>` reads and writes like a `T*`: it is made from a pointer, turns back into one, and
// answers `->`. Within one frame a raw pointer is fine.
//
// The slot table serves every scene of the program (one thread runs the game): a handle into a
// scene that has ended reads back null too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd {

class SceneObject;
class Component;

namespace detail {
struct ObjectSlot {
    SceneObject* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never handed out: a handle with index 0 is the null handle.
inline std::vector<ObjectSlot> object_slots{ObjectSlot{}};
}  // namespace detail

// The handle of one scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    SceneObject* get() const {
        if (index_ == 0) return nullptr;
        const detail::ObjectSlot& s = detail::object_slots[index_];
        return s.generation == generation_ ? s.object : nullptr;
    }
    bool alive() const { return get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;

  private:
    friend class ObjectSlots;
    ObjectRef(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// The table's two operations, for the scene alone.
class ObjectSlots {
  public:
    // A slot for a new object: a freed one when there is one.
    static ObjectRef take(SceneObject* o);
    // Frees the object's slot: every handle to it reads back null from now on.
    static void give_back(ObjectRef r);
    // Slots in the table, taken or free (a measure of the table's memory).
    static size_t size() { return detail::object_slots.size() - 1; }
};

ObjectRef ref_of(const SceneObject* o);
ObjectRef ref_of(const Component* c);

// A handle to a scene object (T = SceneObject) or to a component of one (a behaviour, a body, a
// UI element...): null once the object that carries it is freed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : owner_(p ? ref_of(p) : ObjectRef{}), ptr_(p) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return owner_.alive() ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    ObjectRef owner() const { return owner_; }

  private:
    ObjectRef owner_;
    T* ptr_ = nullptr;
};

}  // namespace zd
