// The colour-blind-safe palette: every pair of HUD colours a player must tell apart (the stacked
// health, stamina and hunger bars, the bar against its trail and its ground, the hit and kill
// marks, the blows' arcs against the way to the supply case, the radar's dots against each other
// and the radar) stays clearly apart for a viewer without red or without green cones. The
// colours are the ones the yard's content and the painter use.
//
// The simulation is the one of Machado, Oliveira and Fernandes (2009) at full severity, applied
// in linear RGB; differences are CIEDE2000 in CIELAB (D65), on the night the HUD is drawn over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/game_behaviours.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/palette.h"
#include "platform/ui/ui.h"
#include "run/gamemanager.h"

namespace zd {
namespace {

struct Rgb {
    double r, g, b;
};

double to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double to_srgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

enum class Vision { normal, protanopia, deuteranopia };

Rgb seen(Rgb c, Vision v) {
    static const double kProtan[3][3] = {{0.152286, 1.052583, -0.204868},
                                         {0.114503, 0.786281, 0.099216},
                                         {-0.003882, -0.048116, 1.051998}};
    static const double kDeutan[3][3] = {{0.367322, 0.860646, -0.227968},
                                         {0.280085, 0.672501, 0.047413},
                                         {-0.011820, 0.042940, 0.968881}};
    if (v == Vision::normal) return c;
    const double(&m)[3][3] = v == Vision::protanopia ? kProtan : kDeutan;
    const double l[3] = {to_linear(c.r), to_linear(c.g), to_linear(c.b)};
    double o[3];
    for (int i = 0; i < 3; ++i) o[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
    return {to_srgb(o[0]), to_srgb(o[1]), to_srgb(o[2])};
}

struct Lab {
    double L, a, b;
};

Lab to_lab(Rgb c) {
    const double r = to_linear(c.r), g = to_linear(c.g), b = to_linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double rad) {
    return rad * 180 / M_PI;
}
double radians(double deg) {
    return deg * M_PI / 180;
}

double ciede2000(Lab p, Lab q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = q.L - p.L, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double Lm = (p.L + q.L) / 2, Cm = (c1p + c2p) / 2;
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hm /= 2;
        else
            hm = hm < 360 ? (hm + 360) / 2 : (hm - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hm - 30)) + 0.24 * std::cos(radians(2 * hm)) +
                     0.32 * std::cos(radians(3 * hm + 6)) - 0.20 * std::cos(radians(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double cm7p = std::pow(Cm, 7);
    const double rc = 2 * std::sqrt(cm7p / (cm7p + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
    const double sc = 1 + 0.045 * Cm, sh = 1 + 0.015 * Cm * t;
    const double rt = -std::sin(radians(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Published pairs of the CIEDE2000 formula (Sharma, Wu and Dalal, 2005) keep the math honest.
TEST(SafePaletteMath, Ciede2000MatchesItsPublishedPairs) {
    const struct {
        Lab p, q;
        double expect;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const auto& c : cases) EXPECT_NEAR(ciede2000(c.p, c.q), c.expect, 1e-4);
    // Without red cones a pure red looks darker, a pure green about as bright as before.
    EXPECT_LT(to_lab(seen({1, 0, 0}, Vision::protanopia)).L, to_lab({1, 0, 0}).L - 10);
    EXPECT_NEAR(to_lab(seen({0.5, 0.5, 0.5}, Vision::deuteranopia)).L, to_lab({0.5, 0.5, 0.5}).L,
                0.5);
}

// Differences under this are hard to tell at a glance in the middle of a fight.
constexpr double kApart = 20;
const Rgb kNight{0.05, 0.06, 0.09};

Rgb over_night(Color c) {
    const double a = std::clamp(static_cast<double>(c.a), 0.0, 1.0);
    return {c.r * a + kNight.r * (1 - a), c.g * a + kNight.g * (1 - a),
            c.b * a + kNight.b * (1 - a)};
}

class SafePalette : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(register_game_scenes(engine), 0);
        ASSERT_TRUE(engine.load_scene_now("yard"));
        engine.frame(0.02f);
        gamemanager* gm = engine.scene()->find_behaviour<gamemanager>();
        ASSERT_NE(gm, nullptr);
        // The first and the last enemies the yard sends are a zombie and a police officer.
        ASSERT_FALSE(gm->enemy.empty());
        zombie = engine.scene()->instantiate(gm->enemy.front(), {0, -50, 0});
        police = engine.scene()->instantiate(gm->enemy.back(), {3, -50, 0});
        ASSERT_TRUE(zombie && zombie->get<RadarMarker>());
        ASSERT_TRUE(police && police->get<RadarMarker>());
        ASSERT_EQ(police->tag, "police");
    }

    // The colour drawn for the element at `path` (an image, else a text) in the palette.
    Color element(const std::string& path, bool safe) {
        SceneObject* o = engine.scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        if (auto* i = o->get<UiImage>()) return shown_color(i->color, i->safe_color, safe);
        if (auto* t = o->get<UiText>()) return shown_color(t->color, t->safe_color, safe);
        ADD_FAILURE() << path << " has no colour";
        return {};
    }
    Color marker(SceneObject* o, bool safe) {
        const RadarMarker* m = o->get<RadarMarker>();
        return shown_color(m->color, m->safe_color, safe);
    }

    struct Pair {
        const char* what;
        std::function<Color(bool)> a, b;
    };
    std::vector<Pair> pairs() {
        auto el = [this](std::string path) {
            return [this, path](bool safe) { return element(path, safe); };
        };
        auto fb = [](Color FeedbackColours::*c) {
            return [c](bool safe) { return feedback_colours(safe).*c; };
        };
        const std::string hud = "Canvas/hud/";
        return {
            {"health and stamina bars", el(hud + "hp_bg/hp"), el(hud + "stamina/bar")},
            {"health and hunger bars", el(hud + "hp_bg/hp"), el(hud + "hunger_bg/hunger")},
            {"stamina and hunger bars", el(hud + "stamina/bar"), el(hud + "hunger_bg/hunger")},
            {"health and its lost trail", el(hud + "hp_bg/hp"), el(hud + "hp_bg/hp_lost")},
            {"health on its ground", el(hud + "hp_bg/hp"), el(hud + "hp_bg")},
            {"hunger on its ground", el(hud + "hunger_bg/hunger"), el(hud + "hunger_bg")},
            {"stamina number and its ground", el(hud + "stamina/text"), el(hud + "hunger_bg")},
            {"hit and kill marks", fb(&FeedbackColours::hit), fb(&FeedbackColours::kill)},
            {"blow arcs and the way to the case", fb(&FeedbackColours::damage),
             fb(&FeedbackColours::objective)},
            {"kill mark and the way to the case", fb(&FeedbackColours::kill),
             fb(&FeedbackColours::objective)},
            {"zombie and police dots", [this](bool s) { return marker(zombie, s); },
             [this](bool s) { return marker(police, s); }},
            {"zombie dot on the radar", [this](bool s) { return marker(zombie, s); },
             el("Canvas/run_hud/map")},
            {"police dot on the radar", [this](bool s) { return marker(police, s); },
             el("Canvas/run_hud/map")},
        };
    }

    Engine engine;
    SceneObject* zombie = nullptr;
    SceneObject* police = nullptr;
};

TEST_F(SafePalette, EveryPairStaysApartWithoutRedOrGreenCones) {
    const struct {
        const char* name;
        Vision v;
    } visions[] = {{"normal", Vision::normal},
                   {"protanopia", Vision::protanopia},
                   {"deuteranopia", Vision::deuteranopia}};
    for (const Pair& p : pairs())
        for (const auto& v : visions) {
            const double d = ciede2000(to_lab(seen(over_night(p.a(true)), v.v)),
                                       to_lab(seen(over_night(p.b(true)), v.v)));
            EXPECT_GE(d, kApart) << p.what << " under " << v.name;
        }
}

TEST_F(SafePalette, TheGamesOwnColoursAreWhatTheOptionFixes) {
    // The game's own green stamina and orange hunger are the pair a viewer without green cones
    // can barely tell apart: the measure sees the fault, and the safe palette mends it.
    auto apart = [&](const char* what, bool safe, Vision v) {
        for (const Pair& p : pairs())
            if (std::string(p.what) == what)
                return ciede2000(to_lab(seen(over_night(p.a(safe)), v)),
                                 to_lab(seen(over_night(p.b(safe)), v)));
        ADD_FAILURE() << what;
        return 0.0;
    };
    EXPECT_LT(apart("stamina and hunger bars", false, Vision::deuteranopia), kApart);
    EXPECT_GE(apart("stamina and hunger bars", true, Vision::deuteranopia), kApart);
    EXPECT_GE(apart("stamina and hunger bars", false, Vision::normal), kApart);
}

}  // namespace
}  // namespace zd
