// The UI font keeps Vietnamese diacritics legible at small sizes: each size band has its own
// rasterisation, so an 11 px text shows its accents as a 40 px one does.
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "platform/desktop/ui_draw.h"

namespace zd {
namespace {

struct Atlas {
    Atlas() {
        ImGui::CreateContext();
        painter.load_font(warning);
        ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
    ~Atlas() { ImGui::DestroyContext(); }
    // The share of a glyph's ink that lies above or below the plain letter `a` of the same
    // font: the accents of the letter.
    double accent_share(ImFont* f, ImWchar letter) const {
        const ImFontGlyph* plain = f->FindGlyph('a');
        const ImFontGlyph* g = f->FindGlyph(letter);
        if (!plain || !g || g->Codepoint != letter) return -1;
        const float scale_y = (g->V1 - g->V0) * height / (g->Y1 - g->Y0);
        const int x0 = static_cast<int>(g->U0 * width), x1 = static_cast<int>(g->U1 * width);
        const int y0 = static_cast<int>(g->V0 * height), y1 = static_cast<int>(g->V1 * height);
        // Rows of the atlas above the plain letter's top and below its foot, in this glyph's box.
        const int top_row = y0 + static_cast<int>((plain->Y0 - g->Y0) * scale_y);
        const int foot_row = y0 + static_cast<int>((plain->Y1 - g->Y0) * scale_y + 0.5f);
        double outside = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                double ink = pixels[y * width + x] / 255.0;
                all += ink;
                if (y < top_row || y >= foot_row) outside += ink;
            }
        return all > 0 ? outside / all : -1;
    }
    UiPainter painter;
    std::string warning;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

TEST(DesktopUiText, SmallTextsKeepTheirDiacritics) {
    Atlas atlas;
    ASSERT_TRUE(atlas.warning.empty()) << atlas.warning;
    // What an 11 px text and a 40 px title are drawn from.
    ImFont* small = atlas.painter.font_for(11);
    ImFont* large = atlas.painter.font_for(40);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_LE(small->FontSize, 14) << "small texts are drawn from a large rasterisation";
    // One letter of each accent family the game's texts use.
    const std::vector<ImWchar> letters = {0x00E0, 0x00E1, 0x1EA3, 0x00E3, 0x1EA1, 0x00E2,
                                          0x1EA7, 0x1EA5, 0x0103, 0x1EB1, 0x1EAF, 0x1EB5};
    for (ImWchar c : letters) {
        double s = atlas.accent_share(small, c), l = atlas.accent_share(large, c);
        ASSERT_GE(l, 0) << "glyph U+" << std::hex << c << " missing at 40 px";
        ASSERT_GE(s, 0) << "glyph U+" << std::hex << c << " missing at 11 px";
        // The accent keeps its weight: at least half of its share at 40 px (a text scaled down
        // from the 40 px atlas loses the thin strokes first).
        EXPECT_GT(s, 0.5 * l) << "U+" << std::hex << c << ": accent share " << s << " at 11 px, "
                              << l << " at 40 px";
    }
}

}  // namespace
}  // namespace zd
