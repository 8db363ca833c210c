// The supply spawner: one per gameplay scene. It scatters resource pick-ups over fixed places at
// the start of a run and again after every rest period, drops the supply case at one of its drop
// points when a rest begins, and measures every frame how far that case lies from the player.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/object_template.h"

namespace zd {

class spawn_re : public Behaviour {
  public:
    ~spawn_re() override;
    const char* type_name() const override { return "spawn_re"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;
    void on_detach() override;

    std::vector<ObjectTemplate> resource;
    std::vector<Ref<SceneObject>> position;
    int random_spawn_or_not = 0;  // the last placement draw, 1 to 9
    int random_re = 0;            // the last resource kind drawn
    Ref<SceneObject> a;           // the resource placed last
    static inline spawn_re* instance = nullptr;
    ObjectTemplate weaponcase;
    std::vector<Ref<SceneObject>> position_weaponcase;
    int quality_weapon_case = 0;  // supply cases now waiting: 0 or 1
    Ref<SceneObject> b;           // the supply case placed last
    float dis_weapoon_case = 0;

    void set_resource();
    void detele_resource();
    void set_weapon_case();
    // The resources and cases this spawner has placed, collected ones included; each scatter
    // drops those the scene has freed since the one before.
    const std::vector<Ref<SceneObject>>& placed_resources() const { return ob; }
    const std::vector<Ref<SceneObject>>& placed_cases() const { return list_weaponcase; }

  private:
    std::vector<Ref<SceneObject>> ob;
    std::vector<Ref<SceneObject>> list_weaponcase;
};

}  // namespace zd
