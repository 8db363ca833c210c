// The police gun: while its holder is shooting it fires a bullet along its own facing every
// `rate_fire` seconds from the muzzle point, with a muzzle flash and a shot of the holder's voice.
#pragma once

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"
#include "run/zombie_pool.h"

namespace zd {

class weapon : public Behaviour, public Renewable {
  public:
    const char* type_name() const override { return "weapon"; }
    void fields(FieldVisitor& v) override;
    std::unique_ptr<KeptState> keep_as_made() override { return keep_copy(*this); }

    void awake() override;
    void update() override;

    Ref<SceneObject> holder;   // the police root (Police_enemy and enemy_sound)
    Ref<SceneObject> headgun;  // the muzzle point
    Vec3 posfire;
    float last_fire = 0;
    float rate_fire = 0;
    ObjectTemplate bullet;
    ObjectTemplate fire_light;
    float bullet_speed = 0;

    void calratefire();
    void create_bullet();
};

}  // namespace zd
