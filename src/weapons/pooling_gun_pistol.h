// A gun's bullets: a growing set of reusable bullet objects made from the gun's bullet template.
// A shot takes the first resting bullet; the set grows by one only when every bullet is in flight.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class pooling_gun_pistol : public Behaviour {
  public:
    int ammo = 0;           // bullets made at creation
    ObjectTemplate bullet;  // carries an fps_bullet

    const char* type_name() const override { return "pooling_gun_pistol"; }
    void fields(FieldVisitor& v) override;
    void start() override;

    SceneObject* create_ammo();
    SceneObject* get_ammo();

    const std::vector<Ref<SceneObject>>& bullets() const { return pool; }

  private:
    std::vector<Ref<SceneObject>> pool;
};

}  // namespace zd
