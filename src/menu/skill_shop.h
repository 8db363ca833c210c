// One skill on offer in the main menu's skill panel: a buy button showing the price, and an
// equip button offered once the skill is bought. The equipped skill's number is what the next
// run plays with.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class skill_shop : public Behaviour {
  public:
    const char* type_name() const override { return "skill_shop"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    int num = 0;               // the skill, 1 to 7
    int is_skill_buy = 0;      // 1 once bought; loaded from the store
    int is_skill_select = 0;   // 1 once equipped during this menu visit
    Ref<SceneObject> but_buy;  // its child label shows the price
    Ref<SceneObject> but_select;
    int cost = 0;

    void show_but();
    void click_buy();
    void click_select();
};

}  // namespace zd
