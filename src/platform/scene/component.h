// The base of everything a scene object carries: behaviours, bodies, colliders, UI elements...
#pragma once

namespace zd {

class SceneObject;
class Behaviour;

class Component {
  public:
    virtual ~Component() = default;
    SceneObject& object() const { return *object_; }
    // Whether the component is on an object yet (it is from `add` on).
    bool attached() const { return object_ != nullptr; }

    // Called once when the component is added to its object, and once when the object is
    // destroyed or its scene unloads. Engine components (colliders, bodies) register here.
    virtual void on_attach() {}
    virtual void on_detach() {}
    // The object's active state in the hierarchy changed.
    virtual void on_active_changed(bool /*active*/) {}
    // The object's world pose changed through the API (its own or an ancestor's move).
    virtual void on_pose_changed() {}
    // The object was made over as one made now (Scene::renew): a component with a place in an
    // order of creation (a collider's or body's serial in the physics) takes the newest.
    virtual void on_renewed() {}
    // This component as a behaviour, or null: cheaper than a cast on hot paths (contact delivery).
    virtual Behaviour* as_behaviour() { return nullptr; }

  private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
};

}  // namespace zd
