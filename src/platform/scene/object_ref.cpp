/*
 * Recycles slots of the shared handle table and turns object or component pointers into handles.
 */
#include "platform/scene/object_ref.h"

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace zd {

namespace {
// Freed slots, the latest last: the next object takes the slot freed last.
std::vector<uint32_t> g_free_slots;
}  // namespace

ObjectRef ObjectSlots::take(SceneObject* o) {
    auto& slots = detail::object_slots;
    uint32_t index;
    if (!g_free_slots.empty()) {
        index = g_free_slots.back();
        g_free_slots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = o;
    return ObjectRef(index, slots[index].generation);
}

void ObjectSlots::give_back(ObjectRef r) {
    if (r.index_ == 0) return;
    detail::ObjectSlot& s = detail::object_slots[r.index_];
    // A second give-back of the same handle stops here, so its index is not listed free twice.
    if (s.generation != r.generation_) return;
    s.object = nullptr;
    // Handles made at generation 1 no longer match 2, even once take() refills the slot.
    ++s.generation;
    g_free_slots.push_back(r.index_);
}

ObjectRef ref_of(const SceneObject* o) {
    return o ? o->ref() : ObjectRef{};
}

ObjectRef ref_of(const Component* c) {
    // Before attachment, object() would dereference null.
    return c && c->attached() ? c->object().ref() : ObjectRef{};
}

}  // namespace zd
