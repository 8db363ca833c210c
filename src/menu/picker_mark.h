// Shows in the weapon picker what is chosen: a gun button takes the "on" colour while its gun is
// the one equipped in its slot (the stored slot key holds its index), a tab while its list is the
// one shown. Display only: it changes nothing that is saved.
#pragma once

#include "platform/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiImage;

class picker_mark : public Behaviour {
  public:
    int slot = 0;             // 2 or 3: a gun button of that slot; 0: a tab
    int index = 0;            // the gun's index in its slot, or the tab's list (0 or 1)
    Ref<SceneObject> picker;  // the picker (its fps_menu), for a tab
    Color color_on{0.18f, 0.5f, 0.25f, 0.95f};
    Color color_off{0.16f, 0.2f, 0.26f, 0.95f};

    const char* type_name() const override { return "picker_mark"; }
    void fields(FieldVisitor& v) override;
    void update() override;
    // Whether the button stands for what is chosen now.
    bool chosen() const;
};

}  // namespace zd
