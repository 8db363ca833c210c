// A scene: the objects of one map or menu, their behaviours' hooks, and the physics world they
// live in. Objects are created into the scene, copied from templates, destroyed now or after a
// delay; everything ends with the scene.
//
// A destroyed object is freed at the end of the first frame in which a physics step has run
// since its destruction (that step tells the objects it touched that the contact ended), and its
// slot and memory go to the objects made after. Handles to it (`Ref`, `ObjectRef`) read back
// null from then on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_template.h"
#include "platform/scene/scene_object.h"

namespace zd {

class PhysicsWorld;

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // A number no other scene of this program has had (another scene may live at this address).
    uint64_t id() const { return id_; }
    PhysicsWorld& physics() { return *physics_; }

    // A new empty object. Its behaviours' creation hooks run at the next `flush_creations()`
    // (the engine calls it after building a scene, and `instantiate` calls it at once).
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // A copy of a template at a world position and rotation. Its early creation hooks run at once;
    // its late creation hooks run before its first frame, which is the next frame.
    SceneObject* instantiate(const ObjectTemplate& t, Vec3 position, Quat rotation = {});
    // Destroys an object and its children now (their hooks stop at once) or after `delay` seconds
    // of scaled time. A second request keeps the earlier time.
    void destroy(SceneObject* object, float delay = 0);
    // Makes a resting object over as one made now, for a pool that gives a copy of a template
    // another life. The object must be inactive in the hierarchy. It and its subtree take new
    // handles (handles to their earlier life read back null, as a freed object's do, and a delayed
    // destruction asked for that life no longer comes), they come after every other object in
    // creation order (the objects, the roots, the searches by tag) and their behaviours after
    // every other behaviour (the hooks, the searches by type), and those behaviours wait for
    // their creation hooks again: early creation when the object is next activated, late creation
    // before its first frame after that. What the object and its components hold is the caller's
    // to put back. False, and nothing changes, for a null, destroyed or active object.
    bool renew(SceneObject* object);

    // Runs the early creation hooks of every behaviour created since the last flush whose object
    // is active, all of them before any late hook is due.
    void flush_creations();

    // Queries; destroyed objects are never returned. Each walks only the objects of its tag or
    // the behaviours of its type, in the order they were made.
    template <class T>
    T* find_behaviour() const {
        for (Behaviour* b : of_type(&type_key<T>, &is_a<T>))
            if (!b->object().destroyed()) return static_cast<T*>(b);
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_behaviours() const {
        std::vector<T*> out;
        for (Behaviour* b : of_type(&type_key<T>, &is_a<T>))
            if (!b->object().destroyed()) out.push_back(static_cast<T*>(b));
        return out;
    }
    // The active objects with the tag.
    std::vector<SceneObject*> find_with_tag(std::string_view tag) const;
    // The same into `out` (cleared first), for a search made every frame: a list kept by the
    // caller allocates nothing once it has grown.
    void find_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // An object by its path from the root ("Player/cam/anchor"), or null.
    SceneObject* find(std::string_view path) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every live object, parents before their children in creation order.
    std::vector<SceneObject*> live_objects() const;
    // Objects in memory: the live ones and the destroyed ones not freed yet.
    size_t object_count() const { return objects_.size(); }

  private:
    // The engine's frame steps, through SceneSteps (platform/scene/scene_steps.h).
    friend class SceneSteps;
    void run_late_creations();
    void run_frame_hooks();
    void run_due_destructions(float now);
    void free_destroyed();
    // Takes destroyed objects' behaviours out of the lists of hooks and searches.
    void sweep_behaviours();

    // Bookkeeping of SceneObject's changes.
    friend class SceneObject;
    void on_behaviour_added(Behaviour* b);
    void on_parent_changed(SceneObject* o, SceneObject* old_parent);
    void on_activated(SceneObject* o);
    friend class Tag;
    void on_tag_changed(SceneObject* o, const std::string& old_tag);

    // The index of tags: the objects of each tag in creation order, destroyed ones taken out.
    void index_tag(SceneObject* o);
    void unindex_tag(SceneObject* o, std::string_view tag);

    // The index of behaviour types, made on a type's first search and kept as behaviours are
    // added; destroyed ones leave it with `behaviours_`.
    template <class T>
    static inline const char type_key = 0;
    template <class T>
    static bool is_a(Behaviour* b) {
        return dynamic_cast<T*>(b) != nullptr;
    }
    struct TypeIndex {
        const void* key;
        bool (*matches)(Behaviour*);
        std::vector<Behaviour*> list;
    };
    const std::vector<Behaviour*>& of_type(const void* key, bool (*matches)(Behaviour*)) const;

    void destroy_now(SceneObject* o);
    void awaken(Behaviour* b);
    // Puts the behaviours of objects renewed since the last call after all others, keeping the
    // order within each group; while a frame's hooks are being called it waits for their end.
    void move_renewed_last();

    std::string name_;
    uint64_t id_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    uint64_t next_serial_ = 0;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> tagged_;
    mutable std::deque<TypeIndex> types_;  // a deque: a list handed out stays where it is
    bool swept_ = true;                    // no object destroyed since the lists were swept
    size_t awaiting_free_ = 0;             // destroyed objects still in memory
    uint64_t freed_at_step_ = 0;           // the physics steps begun at the last free
    std::vector<std::unique_ptr<SceneObject>> freeing_;  // the room of a free, kept
    std::vector<Behaviour*> pending_awake_;
    std::vector<Behaviour*> due_room_;  // the room of a flush's due list, kept
    // The objects a change of activity still has to tell, shared by nested changes (each works
    // above the depth it found), so showing or hiding an object builds no list.
    std::vector<SceneObject*> active_walk_;
    struct DelayedDestroy {
        ObjectRef object;
        float due;
    };
    std::vector<DelayedDestroy> delayed_;
    int building_ = 0;       // >0 while a template is being filled in
    int calling_hooks_ = 0;  // >0 while the creation or frame hooks are being called
    // The first serial given by `renew` since the behaviours were last put in order (none: max).
    uint64_t renewed_from_ = UINT64_MAX;
    std::vector<SceneObject*> renew_walk_;                     // the room of a renewal, kept
    std::vector<std::unique_ptr<SceneObject>> renew_objects_;  // the same
    std::vector<Behaviour*> renew_behaviours_;                 // the same
    bool initial_build_ = true;  // until the first flush, the scene is still being built
};

}  // namespace zd
