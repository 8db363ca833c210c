// The desktop's own "quit the game?" question, asked when Esc is pressed in a scene that gives
// Esc no other use (the menus, the intro, the results): Enter or the quit button quits, Esc or
// the stay button goes back. Drawn over everything; while it is shown, it takes every key,
// click and touch. A plain class: its buttons are placed from the window size alone, so taps
// can be tested without a window.
#pragma once

#include <imgui.h>

#include <string>

#include "platform/desktop/ui_layout.h"

namespace zd {

class QuitPrompt {
  public:
    enum class Answer { None, Quit, Stay };

    bool shown() const { return shown_; }
    void show() { shown_ = true; }
    // A key went down (lower-case SDL names: "escape", "return", "keypad enter").
    Answer key(const std::string& name);
    // A click or touch at window pixel `px` in a window of that size.
    Answer tap(Vec2 px, float width, float height);
    void draw(ImDrawList& dl, ImFont* font, float width, float height) const;

    // The question and the buttons (Vietnamese, as the rest of the game).
    static constexpr const char* kQuestion = "Thoát khỏi trò chơi?";
    static constexpr const char* kQuit = "Thoát";
    static constexpr const char* kStay = "Ở lại";

    struct Boxes {
        UiBox panel, quit, stay;
        float scale = 1;
    };
    static Boxes boxes(float width, float height);

  private:
    Answer answer(Answer a);
    bool shown_ = false;
};

}  // namespace zd
