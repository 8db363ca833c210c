// The mutant panel of the main menu: four perks, each bought once with its own resource (rage
// with first potions, revive with second potions, regeneration with pills, invisibility with
// DNA) and equipped by pressing its button again. The equipped perk is saved in "pick_chac" and
// copied into perk::number_chac for the next runs.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"

namespace zd {

class UiText;
class Mutant;
struct MutantOffer;

class mutant_manager : public Behaviour {
  public:
    const char* type_name() const override { return "mutant_manager"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;
    void update() override;

    // The four perk cards; each carries a Mutant holding the prices.
    SceneObject* rage = nullptr;
    SceneObject* revive = nullptr;
    SceneObject* regen = nullptr;
    SceneObject* invi = nullptr;
    UiText* text_potion1 = nullptr;  // price or ownership of rage
    UiText* text_potion2 = nullptr;  // of revive
    UiText* text_pill = nullptr;     // of regeneration
    UiText* text_dna = nullptr;      // of invisibility
    // Equip state by perk number - 1: rage, regeneration, invisibility, revive.
    std::vector<UiText*> text_stat_buy;

    // Buy the perk when it is not owned yet, equip it when it is.
    void click_buy_rage();
    void click_buy_revive();
    void click_buy_regen();
    void click_buy_invi();
    // Price or "owned" on each perk, and which perk is equipped.
    void set_price();

  private:
    void buy_or_equip(const MutantOffer& o);
    void show_price(const MutantOffer& o, UiText* label_to);
};

}  // namespace zd
