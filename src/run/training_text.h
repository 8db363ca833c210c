// A text board of the training ground: keeps facing the player while standing upright.
#pragma once

#include "platform/math.h"
#include "platform/scene/behaviour.h"

namespace zd {

class training_text : public Behaviour {
  public:
    const char* type_name() const override { return "training_text"; }
    void fields(FieldVisitor& v) override;

    void update() override;

    Vec3 vec;  // the point the board looks at

    void face_player();
};

}  // namespace zd
