/*
 * Loads the menu scene when an object tagged Player enters the trigger.
 */
#include "run/exit_to_menu.h"

#include "platform/scene/scene_object.h"
#include "platform/services.h"

namespace zd {

void exit_to_menu::on_trigger_enter(const Contact& c) {
    if (exists(c.other) && c.other->tag == "Player") load_scene("menu_fps");
}

}  // namespace zd
