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

#include <type_traits>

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

// The contact hooks a behaviour hears, one bit each; a behaviour's are worked out from its type
// where it is added (contact_hooks_of), so that the physics world can pass over the pairs of
// objects that nothing on either side listens to.
enum ContactHook : unsigned char {
    kHookTriggerEnter = 1 << 0,
    kHookTriggerStay = 1 << 1,
    kHookTriggerExit = 1 << 2,
    kHookCollisionEnter = 1 << 3,
    kHookCollisionStay = 1 << 4,
    kHookCollisionExit = 1 << 5,
    kHooksTrigger = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,
    kHooksCollision = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit,
    kHooksAll = kHooksTrigger | kHooksCollision,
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
    // The contact hooks this behaviour overrides (ContactHook bits); all of them for a behaviour
    // added without its type known.
    unsigned char contact_hooks() const { return contact_hooks_; }

  private:
    friend class Scene;
    friend class SceneObject;
    bool awoken_ = false;
    bool started_ = false;
    unsigned char contact_hooks_ = kHooksAll;
};

// The contact hooks that T overrides: a hook still Behaviour's own is one T does not hear. A hook
// T declares out of reach counts as heard.
template <class T>
constexpr unsigned char contact_hooks_of() {
    using Inherited = void (Behaviour::*)(const Contact&);
    unsigned char hooks = 0;
#define ZD_HOOK_BIT(hook, bit)                                                      \
    if constexpr (requires { &T::hook; }) {                                         \
        if constexpr (!std::is_same_v<decltype(&T::hook), Inherited>) hooks |= bit; \
    } else {                                                                        \
        hooks |= bit;                                                               \
    }
    ZD_HOOK_BIT(on_trigger_enter, kHookTriggerEnter)
    ZD_HOOK_BIT(on_trigger_stay, kHookTriggerStay)
    ZD_HOOK_BIT(on_trigger_exit, kHookTriggerExit)
    ZD_HOOK_BIT(on_collision_enter, kHookCollisionEnter)
    ZD_HOOK_BIT(on_collision_stay, kHookCollisionStay)
    ZD_HOOK_BIT(on_collision_exit, kHookCollisionExit)
#undef ZD_HOOK_BIT
    return hooks;
}

}  // namespace zd
