// The three weapon slots: slot 1 the knife, slot 2 a pistol, slot 3 a long gun. Makes the three
// weapon objects from the saved choices, hangs them in the hand, and keeps only the held one
// visible. The player's weapon reference moves at once; the visible weapon changes over when the
// slot change timer runs out.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class inventory : public Behaviour {
  public:
    std::vector<ObjectTemplate> melee_weapon;      // by "slot1"
    std::vector<ObjectTemplate> secondary_weapon;  // by "slot2"
    std::vector<ObjectTemplate> primary_weapon;    // by "slot3"
    Ref<SceneObject> hand;
    inline static inventory* instance = nullptr;
    Ref<SceneObject> weapon;
    Ref<SceneObject> slot1;
    Ref<SceneObject> slot2;
    Ref<SceneObject> slot3;
    Vec3 vec3_1, vec3_2, vec3_3;
    Vec3 rota3_1, rota3_2, rota3_3;
    float curr_time_change = 0;
    float max_time_change = 0;
    bool is_change = false;
    int number = 0;

    const char* type_name() const override { return "inventory"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void on_detach() override;

    void create_weapon_melee();
    void create_secondary_melee();
    void create_primary_melee();
    void set_weapon_melee(int num);
    void set_secondary_melee(int num);
    void set_primary_melee(int num);
    void set_position_slot2();
    void set_position_slot3();
    void change();
    // Frame step: the copy of the player's weapon reference.
    void copy_weapon();

  private:
    // One slot's object from its list, at the stored index (entry 0 when the stored index names
    // no entry), hung in the hand at the slot's pose and hidden.
    SceneObject* create_slot(const std::vector<ObjectTemplate>& list, const std::string& key,
                             const char* list_name, Vec3 pos, Vec3 rota);
    void hang(SceneObject* o, Vec3 pos, Vec3 rota);
};

}  // namespace zd
