// One gun offered for money in the weapon panel: a buy button showing the price, an equip button
// once the gun is owned, and the gun's statistics sheet. Equipping writes the gun's index into its
// slot's key, which the loadout turns into the gun when a run starts.
#pragma once

#include <string>

#include "menu/gun_sheet.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class shop : public Behaviour {
  public:
    const char* type_name() const override { return "shop"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<UiText> text_gun;  // the statistics sheet
    // The gun shown: carries gun_pistol and its pooling_gun_pistol, whose bullet template carries
    // fps_bullet.
    Ref<SceneObject> gun;
    int num = 0;               // the gun's index in its slot's loadout list
    int is_gun_buy = 0;        // 1 once bought
    int is_gun_select = 0;     // 1 once equipped
    Ref<SceneObject> but_buy;  // its child label shows the price
    Ref<SceneObject> but_select;
    int cost = 0;
    int numslot = 0;  // 2 secondary, 3 primary

    // Statistics sheet, price label, and the buy or equip button.
    void show_but();
    void click_buy();
    void click_select();

  private:
    void show_sheet();
    // The shown gun's bullet, read once per bullet template.
    const void* bullet_read_ = nullptr;
    bool bullet_ok_ = false;
    float bullet_dmg_ = 0;
    int bullet_hits_ = 0;
    // The sheet as last written, and what it was written from.
    std::string sheet_;
    bool sheet_shown_ = false;
    GunStats sheet_stats_;
    int sheet_bonus_ = 0;
};

}  // namespace zd
