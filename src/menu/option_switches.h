// The settings panel's option controls: the language, the look, the accessibility switches.
// Each control changes the player's options file at once (and the language on the screen at
// once); the saved progress is not touched. Display and options only: the game's rules do not
// read anything here.
#pragma once

#include "platform/scene/behaviour.h"

namespace zd {

class UiSlider;
class UiText;

class option_switches : public Behaviour {
  public:
    UiText* text_language = nullptr;  // the language button's label
    UiText* text_invert = nullptr;    // the switches' labels: "Bật" or "Tắt"
    UiText* text_shake = nullptr;
    UiText* text_flashes = nullptr;
    UiText* text_captions = nullptr;
    UiText* text_colours = nullptr;
    UiSlider* s_aim_look = nullptr;
    UiSlider* s_stick_look = nullptr;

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
