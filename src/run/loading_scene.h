// The loading screen between the menu and a map: a bar and a percentage that measure the time
// spent against `max_time`, then the map the menu chose is loaded.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiImage;
class UiText;

class loading_scene : public Behaviour {
  public:
    const char* type_name() const override { return "loading_scene"; }
    void fields(FieldVisitor& v) override;

    void start() override;
    void update() override;

    Ref<UiImage> bar;
    Ref<UiText> text_loading;
    float curr_time = 0;
    float max_time = 0;
    Ref<SceneObject> panel;  // the background, an image
    // One background per map number (0 training, 1 town, 2 island), each given by an image that
    // holds its picture.
    std::vector<Ref<UiImage>> image_panel;

    void set_background();
    void count_time();
    void show_bar();
    void show_text();
    void check_done();
};

}  // namespace zd
