/*
 * Fills a bar over max_time seconds, then loads the map that Menu_manager::numb_scene selects; the
 * same number picks the background. The bar follows elapsed time alone, as the load is requested
 * only at the end.
 */
#include "run/loading_scene.h"

#include "menu/Menu_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/ui/ui.h"

namespace zd {

void loading_scene::fields(FieldVisitor& v) {
    v.field("bar", bar);
    v.field("text_loading", text_loading);
    v.field("curr_time", curr_time);
    v.field("max_time", max_time);
    v.field("panel", panel);
    v.field("image_panel", image_panel);
}

void loading_scene::start() {
    set_background();
    curr_time = 0;
}

void loading_scene::update() {
    count_time();
    show_bar();
    show_text();
    check_done();
}

void loading_scene::set_background() {
    const int n = Menu_manager::numb_scene;
    // A number with no picture in the list leaves the panel's background as it was.
    if (n < 0 || n >= static_cast<int>(image_panel.size())) return;
    const UiImage* picture = image_panel[static_cast<std::size_t>(n)];
    UiImage* background = exists(panel) ? panel->get<UiImage>() : nullptr;
    if (picture && background) background->picture = picture->picture;
}

void loading_scene::count_time() {
    curr_time += delta_time();
}

void loading_scene::show_bar() {
    if (bar) bar->fill_amount = curr_time / max_time;
}

void loading_scene::show_text() {
    // The fraction is cut, not rounded: 1 second of 3 shows 33%.
    if (text_loading) text_loading->text = label(trunc_to_int(curr_time / max_time * 100)) + "%";
}

void loading_scene::check_done() {
    if (curr_time < max_time) return;
    // Held at the maximum so that the bar and the percentage do not keep climbing while this scene
    // is still up.
    curr_time = max_time;
    switch (Menu_manager::numb_scene) {
        case 2:
            load_scene("map_island");
            break;
        case 1:
            load_scene("Maingameplay");
            break;
        case 0:
            load_scene("training");
            break;
        default:
            break;  // no such map: the screen stays
    }
}

}  // namespace zd
