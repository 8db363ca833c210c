/*
 * Loads the menu_fps scene when the handler registered as click_quit is called.
 */
#include "run/credit_manager.h"

#include "platform/scene/fields.h"
#include "platform/services.h"

namespace zd {

void credit_manager::methods(MethodVisitor& v) {
    v.method("click_quit", [this] { click_quit(); });
}

void credit_manager::click_quit() {
    load_scene("menu_fps");
}

}  // namespace zd
