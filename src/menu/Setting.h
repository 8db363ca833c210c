// The settings panel: look sensitivity, the text field's two commands (redeem the gift code,
// delete all progress) and the three buttons that open the maker's pages.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/object_ref.h"

namespace zd {

class UiInputField;
class UiSlider;

class Setting : public Behaviour {
  public:
    const char* type_name() const override { return "Setting"; }
    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;

    void start() override;

    int giftcode_count = 0;  // mirror of "giftcode_count"
    std::string giftcode;    // 13 lowercase letters, set by the scene; empty redeems nothing
    Ref<UiInputField> text_field;
    Ref<UiSlider> si_horizontal_sentivity;
    // The phrase that confirms deleting all progress; empty deletes nothing.
    std::string delete_phrase = "ypafmwfaez";
    // The maker's pages; only http(s) links are opened.
    std::string link_fb;
    std::string link_chplay;
    std::string link_steam;

    // The slider takes the stored "sensi".
    void set_value();
    void update_horizontal_sentivity();
    void click_checked();
    void click_delete();
    void click_fb();
    void click_chplay();
    void click_steam();

  private:
    // Whether the field holds exactly `expected`; an empty `expected` never matches.
    bool typed(const std::string& expected) const;
    void sound_click();
};

}  // namespace zd
