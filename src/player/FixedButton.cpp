/*
 * Ties the object's UiButton to Pressed when the behaviour starts, and offers the same two
 * handlers by name through methods().
 */
#include "player/FixedButton.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"

namespace zd {

void FixedButton::methods(MethodVisitor& v) {
    v.method("OnPointerDown", [this] { OnPointerDown(); });
    v.method("OnPointerUp", [this] { OnPointerUp(); });
}

void FixedButton::start() {
    if (auto* b = object().get<UiButton>()) {
        b->on_press.push_back([this] { OnPointerDown(); });
        b->on_release.push_back([this] { OnPointerUp(); });
    }
}

}  // namespace zd
