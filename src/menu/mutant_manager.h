// The mutant panel of the main menu: four perks, each bought once with its own resource (rage
// with first potions, revive with second potions, regeneration with pills, invisibility with
// DNA) and equipped by pressing its button again. The equipped perk is saved in "pick_chac" and
// copied into perk::number_chac for the next runs.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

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
    Ref<SceneObject> rage;
    Ref<SceneObject> revive;
    Ref<SceneObject> regen;
    Ref<SceneObject> invi;
    Ref<UiText> text_potion1;  // price or ownership of rage
    Ref<UiText> text_potion2;  // of revive
    Ref<UiText> text_pill;     // of regeneration
    Ref<UiText> text_dna;      // of invisibility
    // Equip state by perk number - 1: rage, regeneration, invisibility, revive.
    std::vector<Ref<UiText>> text_stat_buy;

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
