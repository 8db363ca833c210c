// A gun's bullets: reusable bullet objects made from the gun's bullet template, kept in the
// scene's stock of that template (effect_pool.h), shared by every gun of the kind. A shot takes
// the first resting bullet; the stock grows by one only when every bullet is in flight.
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

    SceneObject* get_ammo();

    // The bullets of the stock this gun shoots from, in the order they were made.
    const std::vector<Ref<SceneObject>>& bullets() const;
};

}  // namespace zd
