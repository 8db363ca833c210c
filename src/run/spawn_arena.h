// A marker behaviour of the arena maps: it has no fields and does nothing.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class spawn_arena : public Behaviour {
  public:
    const char* type_name() const override { return "spawn_arena"; }
};

}  // namespace zd
