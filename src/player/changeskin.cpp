/*
 * Repeats the selection check on every update, so a change of the chosen skin or its ownership
 * reaches the body without any event.
 */
#include "player/changeskin.h"

#include "menu/skin_manager.h"
#include "platform/render/render.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "progress/prefs_keys.h"
#include "progress/stored_ranges.h"

namespace zd {

void changeskin::fields(FieldVisitor& v) {
    v.field("skin", skin);
    v.field("model_player", model_player);
}

void changeskin::update() {
    const int n = skin_manager::numberchac;
    // An empty list fails here too, leaving the body unchanged.
    if (n < 0 || n >= static_cast<int>(skin.size())) return;
    if (prefs_keys::read_progress(prefs(), prefs_keys::isbuy(n)) != 1) return;
    wear_skin(model_player, skin[static_cast<size_t>(n)]);
}

}  // namespace zd
