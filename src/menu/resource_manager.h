// The run's resource display: how many of each resource this run has collected so far.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class UiText;

class resource_manager : public Behaviour {
  public:
    const char* type_name() const override { return "resource_manager"; }
    void fields(FieldVisitor& v) override;

    void update() override;

    UiText* text_potion1 = nullptr;
    UiText* text_potion2 = nullptr;
    UiText* text_pill = nullptr;
    UiText* text_dna = nullptr;

    // Shows the run tallies of the four resources.
    void showtext();
};

}  // namespace zd
