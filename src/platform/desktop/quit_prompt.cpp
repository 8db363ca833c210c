/*
 * Asks a modal yes-or-no question and turns keys and taps into an answer. boxes() computes the
 * layout for both tap() and draw(), so what is hit always matches what is seen. While hidden,
 * input gives None and nothing is drawn.
 */
#include "platform/desktop/quit_prompt.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"

namespace zd {

QuitPrompt::Boxes QuitPrompt::boxes(float width, float height) {
    Boxes b;
    // The smaller ratio keeps the panel's proportions in any window shape.
    b.scale = std::min(width / kReferenceWidth, height / kReferenceHeight);
    const float s = b.scale;
    b.panel = {width * 0.5f - 260 * s, height * 0.5f - 110 * s, 520 * s, 220 * s};
    // At scale 1 the 60-high buttons end 26 above the panel's bottom, with a gap of 40 between
    // them.
    const float y = b.panel.y + b.panel.h - 86 * s;
    b.quit = {width * 0.5f - 230 * s, y, 210 * s, 60 * s};
    b.stay = {width * 0.5f + 20 * s, y, 210 * s, 60 * s};
    return b;
}

QuitPrompt::Answer QuitPrompt::answer(Answer a) {
    // Any real answer closes the prompt, so it is returned once; None leaves it open.
    if (a != Answer::None) shown_ = false;
    return a;
}

QuitPrompt::Answer QuitPrompt::key(const std::string& name) {
    if (!shown_) return Answer::None;
    if (name == "escape") return answer(Answer::Stay);
    if (name == "return" || name == "keypad enter") return answer(Answer::Quit);
    return Answer::None;
}

QuitPrompt::Answer QuitPrompt::tap(Vec2 px, float width, float height) {
    if (!shown_) return Answer::None;
    Boxes b = boxes(width, height);
    if (b.quit.contains(px)) return answer(Answer::Quit);
    if (b.stay.contains(px)) return answer(Answer::Stay);
    // A tap beside the buttons is ignored and the question stays.
    return Answer::None;
}

void QuitPrompt::draw(ImDrawList& dl, ImFont* font, float width, float height) const {
    if (!shown_) return;
    Boxes b = boxes(width, height);
    const float s = b.scale;
    if (!font) font = ImGui::GetFont();
    auto rect = [&](const UiBox& r, ImU32 fill) {
        dl.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, fill, 10 * s);
    };
    auto centred = [&](const UiBox& r, const char* vi, float size) {
        // Held in a local string because `text` points into it until the draw call.
        const std::string shown = has_engine() ? engine().language.shown(vi) : std::string(vi);
        const char* text = shown.c_str();
        ImVec2 t = font->CalcTextSizeA(size, 1e9f, 0, text);
        dl.AddText(font, size, {r.x + (r.w - t.x) * 0.5f, r.y + (r.h - t.y) * 0.5f},
                   IM_COL32(255, 255, 255, 255), text);
    };
    // Dims the whole window first; later shapes paint over it.
    dl.AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 150));
    rect(b.panel, IM_COL32(20, 26, 40, 240));
    centred({b.panel.x, b.panel.y + 24 * s, b.panel.w, 60 * s}, kQuestion, 34 * s);
    rect(b.quit, IM_COL32(150, 40, 36, 250));
    centred(b.quit, kQuit, 26 * s);
    rect(b.stay, IM_COL32(51, 77, 115, 250));
    centred(b.stay, kStay, 26 * s);
}

}  // namespace zd
