// The run's resource display: how many of each resource this run has collected so far.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiText;

class resource_manager : public Behaviour {
  public:
    const char* type_name() const override { return "resource_manager"; }
    void fields(FieldVisitor& v) override;

    void update() override;

    Ref<UiText> text_potion1;
    Ref<UiText> text_potion2;
    Ref<UiText> text_pill;
    Ref<UiText> text_dna;

    // Shows the run tallies of the four resources.
    void showtext();
};

}  // namespace zd
