// The player's base statistics, set in the scene; the player reads them at creation and its
// running and aiming speeds are derived from `speed_run` every frame. Nothing changes them.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {

class Player_Stat : public Behaviour {
  public:
    const char* type_name() const override { return "Player_Stat"; }
    void fields(FieldVisitor& v) override;

    float hp = 0;         // maximum health
    float stamina = 0;    // maximum stamina
    int dmg = 0;          // base melee damage
    float speed_run = 0;  // base speed; movement divides it by 100
    float hungry = 0;     // maximum hunger
};

}  // namespace zd
