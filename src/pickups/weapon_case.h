// The supply case dropped at the start of a rest: it holds one random gun, primary or secondary,
// fixed when the case is made. Walking into it swaps that gun into its slot for the rest of the
// run (the old gun of the slot and its ammunition are gone) and takes it in hand.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_template.h"

namespace zd {

class weapon_case : public Behaviour {
  public:
    const char* type_name() const override { return "weapon_case"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void on_collision_enter(const Contact& c) override;

    std::vector<ObjectTemplate> secondary_weapon;
    std::vector<ObjectTemplate> primary_weapon;
    float rate_weapon = 0;  // above 0.5 a primary gun, otherwise a secondary one
    float min = 0;
    float max = 0;

    void create_primary_melee();
    void create_secondary_melee();
};

}  // namespace zd
