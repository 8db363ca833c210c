// The navigation agent: only its height and base offset are used by the game.
#pragma once

#include "platform/scene/component.h"

namespace zd {

class NavAgent : public Component {
  public:
    float height = 2;
    float base_offset = 0;
};

}  // namespace zd
