// The upgrade panel of the main menu: five permanent bonuses bought with money. All five share
// one price that grows by half the base price with every purchase, whichever bonus is bought.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class up_stat_manager : public Behaviour {
  public:
    const char* type_name() const override { return "up_stat_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    Ref<UiText> text_curr_dmg;
    Ref<UiText> text_curr_sp;
    Ref<UiText> text_curr_hp;
    Ref<UiText> text_curr_stamina;
    Ref<UiText> text_curr_hungry;
    int price = 0;  // base price of one upgrade
    float rate_price = 0;
    std::vector<Ref<UiText>> text_cost;
    int dmg_bullet = 0;
    int hp_box = 0;
    int power_battery = 0;
    int dmg_genade = 0;
    int ammo_box = 0;

    void click_up_dmg();
    void click_up_hp();
    void click_up_stamina();
    void click_up_hurry();
    void click_up_sp();
    void save_stat();
    void show();
    void show_cost();
    void reload_rate();

    // The price of the next upgrade, whichever it is.
    int current_price() const;
    static float stored_rate_price();

  private:
    void buy(int& level, const char* key, int step);
};

}  // namespace zd
