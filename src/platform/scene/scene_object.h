// A scene object: a named, tagged node of the scene with a transform, an active flag, a parent
// and children, and the components it carries.
//
// Destroying an object detaches its components from the engine (physics, hooks), deactivates it
// for good and marks it destroyed; the scene frees it at the end of a later frame (see
// scene.h). Until then a pointer to it stays valid and `exists()` tells whether it is still in
// the game; a reference kept across frames is a handle (`Ref`, platform/scene/object_ref.h),
// which reads back null once the object is freed.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace zd {

class Scene;
class SceneObject;

// An object's tag. It reads as a string; setting it keeps the scene's index of tags, so that a
// search by tag walks only the objects that carry it.
class Tag {
  public:
    explicit Tag(SceneObject& owner) : owner_(&owner) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = other.value_; }
    Tag& operator=(std::string value);
    Tag& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const Tag& t) { return os << t.value_; }

  private:
    SceneObject* owner_;
    std::string value_ = "Untagged";
};

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    Tag tag{*this};
    int layer = 0;  // 0..31

    Scene& scene() const { return *scene_; }
    bool destroyed() const { return destroyed_; }
    // This object's handle: it reads back null once the object is freed.
    ObjectRef ref() const { return ref_; }

    // Activation. An object is active in the game only while it and all its ancestors are active.
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents this object; with keep_world the world pose is kept, otherwise the local one.
    void set_parent(SceneObject* parent, bool keep_world = true);
    // A descendant by a path of names joined by '/', e.g. "Canvas/hp_bar"; null when absent.
    SceneObject* find_child(std::string_view path) const;
    // The path of names from the scene root, e.g. "Player/cam".
    std::string path() const;
    // The path written into `out`, whose room is reused.
    void path_into(std::string& out) const;

    // Local pose, relative to the parent.
    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    Vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    Vec3 euler_angles() const { return rotation().to_euler(); }  // each in [0, 360)
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    // Turns the object so that its forward points at a world point.
    void look_at(Vec3 point);
    Vec3 transform_point(Vec3 local) const;
    Vec3 lossy_scale() const;

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        if constexpr (std::is_convertible_v<T*, Behaviour*>)
            static_cast<Behaviour&>(ref).contact_hooks_ = contact_hooks_of<T>();
        attach(std::move(c));
        return ref;
    }
    // The first component of type T on this object, or null.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of type T on this object or any descendant, depth first.
    template <class T>
    T* get_in_children() const {
        if (T* t = get<T>()) return t;
        for (SceneObject* child : children_)
            if (T* t = child->template get_in_children<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The contact hooks any of this object's behaviours hears (ContactHook bits).
    unsigned char contact_hooks() const { return contact_hooks_; }

    // A counter bumped whenever the world pose of this object changes through the API; the
    // physics layer uses it to notice game code moving an object.
    unsigned pose_version() const { return pose_version_; }

  private:
    friend class Scene;
    friend class Tag;
    void attach(std::unique_ptr<Component> c);
    void mark_destroyed();
    void notify_active_changed(bool was_active);
    void touch_pose();

    Scene* scene_;
    uint64_t serial_ = 0;  // the order of creation in the scene
    ObjectRef ref_;
    uint64_t destroyed_at_step_ = 0;  // the physics steps begun when it was destroyed
    bool active_ = true;
    bool destroyed_ = false;
    bool in_roots_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_{1, 1, 1};
    unsigned pose_version_ = 0;
    unsigned char contact_hooks_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Whether a reference names an object that is still in the game (not null, not destroyed).
inline bool exists(const SceneObject* o) {
    return o && !o->destroyed();
}

}  // namespace zd
