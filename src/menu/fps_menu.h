// The loadout picker of the weapon panel: one button per gun that writes the gun's index into its
// slot's key, and two tabs switching between the secondary and the primary list. It owns no gun
// check: every gun of the lists can be picked.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class fps_menu : public Behaviour {
  public:
    const char* type_name() const override { return "fps_menu"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<SceneObject> panel_secondary;
    Ref<SceneObject> panel_primary;
    int num = 0;  // 0 shows the secondary list, 1 the primary list

    // Secondary slot ("slot2").
    void click_scot_s2();
    void click_eagle_s2();
    // Primary slot ("slot3").
    void click_smg_s3();
    void click_ak47_3();
    void click_shotgun_3();
    void click_m60_s4();
    void click_m700_s4();
    void click_secondary();
    void click_primary();
    // Shows the list the tabs chose.
    void check_num();

  private:
    void pick(const char* key, int value);
};

}  // namespace zd
