// The components the drawing reads from each object, found once and kept from frame to frame:
// looking a type up among an object's components casts every one of them, and a frame asks each
// object for a dozen types. A scene takes no component off an object while it lives, so an entry
// stays right while the object carries the same components (the same count, the same ones); a
// component added since finds them all again. An entry also keeps its object's handle, so a later
// object at a freed one's address finds its own parts, whatever lies at the old components'
// addresses. The entries of a scene are kept until clear() (call it when the scene changes, and
// now and then as freed objects leave entries behind).
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/animation_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/effects.h"
#include "platform/render/render.h"
#include "platform/render/water.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd::gfx {

struct ObjectParts {
    RigidBody* body = nullptr;
    FlyOver* fly_over = nullptr;
    DropIn* drop_in = nullptr;
    ScreenOverlay* overlay = nullptr;
    RadarMarker* radar = nullptr;
    ScreenFlash* flash = nullptr;
    Camera* camera = nullptr;
    CameraMotion* motion = nullptr;
    Light* light = nullptr;
    MeshRenderer* mesh = nullptr;
    Water* water = nullptr;
    SkinnedMesh* skin = nullptr;
    UiRect* ui = nullptr;
    AnimationController* controller = nullptr;
    std::vector<ParticleEffect*> effects;

    // Per-frame state of the drawing, valid in the frame it was set in.
    unsigned lead_frame = 0, hidden_frame = 0, anim_frame = 0;
    Vec3 lead;  // where the object is drawn away from its place (lead, arrival)
    // The controller of the object or of its nearest ancestor with one.
    const AnimationController* anim = nullptr;

  private:
    friend class PartsIndex;
    ObjectRef owner_;  // the object the entry was found for
    std::vector<const Component*> seen_;
    // The parent's entry, for the parent it had when it was found.
    ObjectRef up_object_;
    ObjectParts* up_ = nullptr;
};

class PartsIndex {
  public:
    // A walk over objects asked for in the same order frame after frame (the scene's objects,
    // the UI tree): each finds its entry where the walk before found it, without a look-up; an
    // object left out or put in since costs a look-up.
    class Walk {
        friend class PartsIndex;
        std::vector<std::pair<const SceneObject*, ObjectParts*>> last_, now_;
        size_t at_ = 0;
        unsigned generation_ = 0;
    };
    // The parts of `o`, found again if its components changed.
    ObjectParts& of(const SceneObject& o);
    // The same, `o` being the walk's next object.
    ObjectParts& of(const SceneObject& o, Walk& walk);
    // Starts the walk again from its first object.
    void begin(Walk& walk) const;
    // The entry of the parent of `o`, whose entry is `p`, or null at a root.
    ObjectParts* parent_of(const SceneObject& o, ObjectParts& p);
    void clear() { parts_.clear(), ++generation_; }
    size_t size() const { return parts_.size(); }

  private:
    ObjectParts& refresh(const SceneObject& o, ObjectParts& p);
    std::unordered_map<const SceneObject*, ObjectParts> parts_;
    unsigned generation_ = 1;  // moves on at clear(): walks taken before it start afresh
};

}  // namespace zd::gfx
