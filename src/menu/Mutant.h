// One perk card of the mutant panel: its prices in the four resources and the card's own
// purchase, which charges all four at once. The panel reads the card's price in the one resource
// of its perk.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class Mutant : public Behaviour {
  public:
    const char* type_name() const override { return "Mutant"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    int potion1 = 0;
    int potion2 = 0;
    int pill = 0;
    int dna = 0;
    bool isbuy = false;  // the card's own purchase succeeded
    int num = 0;         // perk number: 1 rage, 2 regeneration, 3 invisibility, 4 revive
    bool is_pick = false;

    // Buys the card with all four resources, each of which must exceed its price; pressed again
    // once bought, it marks the card as picked.
    void click_buy();
    // A picked card makes its perk the equipped one.
    void check_pick();
};

}  // namespace zd
