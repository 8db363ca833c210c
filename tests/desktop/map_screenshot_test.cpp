// The three maps drawn in a real window from where the player starts: each picture differs
// clearly from the other two (the HUD is the same on all of them; the places are not).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop/display.h"
#include "game/game_behaviours.h"
#include "platform/desktop/desktop_session.h"
#include "platform/engine.h"

namespace zd {
namespace {

constexpr int kW = 320, kH = 180, kCols = 16, kRows = 9;

// The picture in a coarse grid of mean colours: what a glance at a thumbnail takes in.
using Signature = std::vector<std::array<double, 3>>;

Signature signature(const Image& img) {
    Signature s(kCols * kRows, {0, 0, 0});
    std::vector<int> n(s.size(), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const size_t cell =
                static_cast<size_t>((y * kRows / img.height) * kCols + x * kCols / img.width);
            const uint32_t c = img.rgb(x, y);
            s[cell][0] += c >> 16, s[cell][1] += (c >> 8) & 255, s[cell][2] += c & 255;
            ++n[cell];
        }
    for (size_t i = 0; i < s.size(); ++i)
        for (double& v : s[i]) v /= std::max(n[i], 1);
    return s;
}

// Mean difference of the grid's colours, 0 to 255.
double difference(const Signature& a, const Signature& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(a[i][c] - b[i][c]);
    return sum / (3.0 * static_cast<double>(a.size()));
}

Signature shoot(const char* scene) {
    Engine engine;
    EXPECT_GT(register_game_scenes(engine), 0);
    EXPECT_TRUE(engine.load_scene_now(scene)) << scene;
    DesktopSession session(engine);
    SessionConfig c;
    c.width = kW, c.height = kH, c.audio = false;
    std::string error;
    EXPECT_TRUE(session.open(c, error)) << error;
    if (!error.empty()) return {};
    for (int i = 0; i < 20; ++i) {
        session.handle_events();
        session.step(1.0f / 30);
        if (i + 1 < 20) session.present();
    }
    Image img = session.capture();
    session.present();
    return signature(img);
}

TEST(DesktopMapScreenshots, EachMapLooksUnlikeTheOthers) {
    ZD_REQUIRE_DISPLAY();
    const char* maps[] = {"Maingameplay", "map_island", "training"};
    std::vector<Signature> shots;
    for (const char* m : maps) {
        shots.push_back(shoot(m));
        ASSERT_EQ(shots.back().size(), static_cast<size_t>(kCols * kRows)) << m;
    }
    // The same map drawn twice is nearly the same picture; two maps are far apart.
    const double same = difference(shots[0], shoot(maps[0]));
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j) {
            const double d = difference(shots[i], shots[j]);
            EXPECT_GT(d, 4.0) << maps[i] << " and " << maps[j] << " look alike (" << d << ")";
            EXPECT_GT(d, 4 * same) << maps[i] << " and " << maps[j];
        }
}

}  // namespace
}  // namespace zd
