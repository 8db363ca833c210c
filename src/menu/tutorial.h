// The tutorial panel of the main menu: pages through the tutorial pictures. A page may have
// notes: an object laid over its picture (the words of a page that needs them, translated where
// they are drawn), shown only while that page is.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiImage;

class tutorial : public Behaviour {
  public:
    const char* type_name() const override { return "tutorial"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void update() override;

    Ref<UiImage> image_tutorial;
    // The pages, each given by an image that holds its picture (hidden holders in the scene).
    std::vector<Ref<UiImage>> arr_sprite_tutorial;
    // Each page's notes, in the pages' order (none, or fewer than the pages: no notes).
    std::vector<Ref<SceneObject>> page_notes;
    int count = 0;

    void click_next();
    void click_back();
    void change_image();

  private:
    void sound_click();
};

}  // namespace zd
