// The supply spawner: one per gameplay scene. It scatters resource pick-ups over fixed places at
// the start of a run and again after every rest period, drops the supply case at one of its drop
// points when a rest begins, and measures every frame how far that case lies from the player.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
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
    std::vector<SceneObject*> position;
    int random_spawn_or_not = 0;  // the last placement draw, 1 to 9
    int random_re = 0;            // the last resource kind drawn
    SceneObject* a = nullptr;     // the resource placed last
    static inline spawn_re* instance = nullptr;
    ObjectTemplate weaponcase;
    std::vector<SceneObject*> position_weaponcase;
    int quality_weapon_case = 0;  // supply cases now waiting: 0 or 1
    SceneObject* b = nullptr;     // the supply case placed last
    float dis_weapoon_case = 0;

    void set_resource();
    void detele_resource();
    void set_weapon_case();
    // Every resource this spawner has placed, collected ones included.
    const std::vector<SceneObject*>& placed_resources() const { return ob; }
    const std::vector<SceneObject*>& placed_cases() const { return list_weaponcase; }

  private:
    std::vector<SceneObject*> ob;
    std::vector<SceneObject*> list_weaponcase;
};

}  // namespace zd
