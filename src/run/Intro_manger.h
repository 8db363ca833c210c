// The intro: hands over to the main menu 45 seconds after the application started, or at once
// on the skip button, which a tap on the screen shows for a while.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class Intro_manger : public Behaviour {
  public:
    const char* type_name() const override { return "Intro_manger"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void update() override;

    float max_time_fade = 0;  // seconds the skip button stays after a tap
    float curr_time_fade = 0;
    Ref<SceneObject> button_skip;
    bool is_click = false;

    // Seconds after the application started at which the menu takes over.
    static constexpr float intro_length = 45;

    void click_creen();
    void click_skip();
    void check_time();
    void check_click();
};

}  // namespace zd
