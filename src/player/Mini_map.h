// Marks the minimap camera. It has no fields and does nothing of its own.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class Mini_map : public Behaviour {
  public:
    const char* type_name() const override { return "Mini_map"; }
};

}  // namespace zd
