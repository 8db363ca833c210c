// A bench object for the police gun pose: puts the gun at the fire pose when created and writes a
// line to the log every frame.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class AnimationController;

class Policetest : public Behaviour {
  public:
    const char* type_name() const override { return "Policetest"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<AnimationController> ani;
    Ref<SceneObject> hand;
    Ref<SceneObject> gun;
    Ref<SceneObject> posfire;
    Ref<SceneObject> pos_nonfire;
    float rate_fire = 0;  // when the last line was written

    void setpos();
    void calratefire();
};

}  // namespace zd
