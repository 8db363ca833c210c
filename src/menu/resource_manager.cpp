/*
 * Copies the run's four tallies from endgame to their labels every frame, so code that collects a
 * resource need not notify the display.
 */
#include "menu/resource_manager.h"

#include "platform/scene/fields.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "run/endgame.h"

namespace zd {

namespace {
// An unset label is skipped, so a scene may show fewer than four resources.
void show(UiText* to, int count) {
    if (to) to->text = label(count);
}
}  // namespace

void resource_manager::fields(FieldVisitor& v) {
    v.field("text_potion1", text_potion1);
    v.field("text_potion2", text_potion2);
    v.field("text_pill", text_pill);
    v.field("text_dna", text_dna);
}

void resource_manager::update() {
    showtext();
}

void resource_manager::showtext() {
    show(text_potion1, endgame::potion1);
    show(text_potion2, endgame::potion2);
    show(text_pill, endgame::pill);
    show(text_dna, endgame::dna);
}

}  // namespace zd
