// Behaviours: the game's own classes, carried by scene objects and called by the engine.
//
// Hooks, in the order the engine calls them for one object:
//   awake()  early creation: once, when the object first becomes active in its scene
//   start()  late creation: once, before the object's first frame
//   update() frame: once per frame while the object is active
// Contact hooks run from the fixed physics step: trigger enter / stay / exit when a trigger
// volume is involved, collision enter / stay / exit for solid contacts. An inactive or destroyed
// object runs no hook.
#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace zd {

class Collider;
class FieldVisitor;
class MethodVisitor;

// What a contact hook learns about the other side of the contact.
struct Contact {
    SceneObject* other = nullptr;
    Collider* other_collider = nullptr;
    Vec3 point;   // a contact point in world space (the other object's position for triggers)
    Vec3 normal;  // pointing from the other object toward this one
};

class Behaviour : public Component {
  public:
    // The name of the class as content files spell it, e.g. "gamemanager".
    virtual const char* type_name() const = 0;
    // Lists the tunable fields that content files may set by name.
    virtual void fields(FieldVisitor& /*v*/) {}
    // Lists the handlers that content files may bind to buttons and sliders.
    virtual void methods(MethodVisitor& /*v*/) {}

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_trigger_enter(const Contact&) {}
    virtual void on_trigger_stay(const Contact&) {}
    virtual void on_trigger_exit(const Contact&) {}
    virtual void on_collision_enter(const Contact&) {}
    virtual void on_collision_stay(const Contact&) {}
    virtual void on_collision_exit(const Contact&) {}

    Behaviour* as_behaviour() final { return this; }

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  private:
    friend class Scene;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace zd
