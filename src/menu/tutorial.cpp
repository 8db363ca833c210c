/*
 * Pages through the tutorial pictures. The click handlers only move count within the list, and
 * update redraws from it every frame, so the picture and notes follow on the next update.
 */
#include "menu/tutorial.h"

#include "menu/Music_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui.h"

namespace zd {

void tutorial::fields(FieldVisitor& v) {
    v.field("image_tutorial", image_tutorial);
    v.field("arr_sprite_tutorial", arr_sprite_tutorial);
    v.field("page_notes", page_notes);
    v.field("count", count);
}

void tutorial::methods(MethodVisitor& v) {
    v.method("click_next", [this] { click_next(); });
    v.method("click_back", [this] { click_back(); });
}

void tutorial::update() {
    change_image();
}

void tutorial::sound_click() {
    if (auto* music = object().get<Music_manager>()) music->sound_click();
}

void tutorial::click_next() {
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and the step is
    // refused. Three pages stop at count 2.
    if (count < static_cast<int>(arr_sprite_tutorial.size()) - 1) {
        ++count;
        sound_click();
    }
}

void tutorial::click_back() {
    if (count > 0) {
        --count;
        sound_click();
    }
}

void tutorial::change_image() {
    if (!image_tutorial || count < 0 || count >= static_cast<int>(arr_sprite_tutorial.size()))
        return;
    // An empty page entry keeps the previous picture, while the notes below still switch.
    if (const UiImage* page = arr_sprite_tutorial[static_cast<std::size_t>(count)])
        image_tutorial->picture = page->picture;
    for (std::size_t i = 0; i < page_notes.size(); ++i) {
        SceneObject* notes = page_notes[i];
        const bool shown = static_cast<int>(i) == count;
        if (notes && notes->active_self() != shown) notes->set_active(shown);
    }
}

}  // namespace zd
