// A UI element that remembers whether a pointer is down on it. Nothing in the game reads it; the
// controls act through their press and release handlers instead.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/fields.h"

namespace zd {

class FixedButton : public Behaviour {
  public:
    const char* type_name() const override { return "FixedButton"; }
    void methods(MethodVisitor& v) override;
    // Hooks itself to the press and release of the button on its own object.
    void start() override;

    bool Pressed = false;

    void OnPointerDown() { Pressed = true; }
    void OnPointerUp() { Pressed = false; }
};

}  // namespace zd
