// The settings panel's option controls: the language, the look, the accessibility switches.
// Each control changes the player's options file at once (and the language on the screen at
// once); the saved progress is not touched. Display and options only: the game's rules do not
// read anything here.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiSlider;
class UiText;

class option_switches : public Behaviour {
  public:
    Ref<UiText> text_language;  // the language button's label
    Ref<UiText> text_invert;    // the switches' labels: "Bật" or "Tắt"
    Ref<UiText> text_shake;
    Ref<UiText> text_flashes;
    Ref<UiText> text_captions;
    Ref<UiText> text_colours;
    Ref<UiSlider> s_aim_look;
    Ref<UiSlider> s_stick_look;

    const char* type_name() const override { return "option_switches"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void click_language();
    void click_invert();
    void click_shake();
    void click_flashes();
    void click_captions();
    void click_colours();
    void update_aim_look();
    void update_stick_look();
    // Opens the control layout editor, in a scene of its own that shows the run's controls.
    void click_layout();
    // Shows the options as they stand.
    void show();
};

}  // namespace zd
