// The zdays program in a window, as a player starts it: the frame pace and the refusal to run
// invisibly when there is no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "desktop/display.h"

namespace {

std::string binary() {
    const char* b = std::getenv("ZDAYS_BIN");
    return b ? b : "";
}

std::string temp(const std::string& name) {
    return ::testing::TempDir() + "zdays_program_" + std::to_string(getpid()) + "_" + name;
}

struct Result {
    int code = -1;
    std::string out, err;
};

Result run_shell(const std::string& cmd_without_redirects) {
    Result r;
    std::string err = temp("stderr.txt");
    FILE* p = popen((cmd_without_redirects + " 2>'" + err + "'").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    return r;
}

// With no vsync (software GL under Xvfb) the loop would otherwise draw as fast as it can.
TEST(DesktopProgram, RealTimeFramesAreCappedAtTheDisplayRate) {
    if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    ZD_REQUIRE_DISPLAY();
    Result r = run_shell("SDL_AUDIODRIVER=dummy timeout 60 '" + binary() + "' --prefs '" +
                         temp("prefs.sqlite3") + "' --scene intro --seconds 2 --size 320x200");
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    const double frames = j["frames"].get<double>();
    const double wall = j["wall_seconds"].get<double>();
    EXPECT_GT(frames, 10) << r.out;
    EXPECT_GE(j["game_seconds"].get<double>(), 2.0) << r.out;
    // 60 frames a second (Xvfb gives no refresh rate), with room for the first frames.
    EXPECT_LE(frames, 66 * wall + 5) << r.out;
}

// Whatever driver SDL would fall back to with no display server (its offscreen one shows
// nothing), the player is told to use --headless instead of waiting for a window.
TEST(DesktopProgram, NoDisplayIsRefusedWithTheHeadlessHint) {
    if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    for (const char* driver : {"", "SDL_VIDEODRIVER=x11 ", "SDL_VIDEODRIVER=wayland "}) {
        Result r = run_shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + driver +
                             "SDL_AUDIODRIVER=dummy timeout 60 '" + binary() + "' --prefs '" +
                             temp("prefs.sqlite3") + "' --scene menu_fps");
        EXPECT_EQ(r.code, 2) << driver << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << driver << r.err;
        EXPECT_TRUE(r.out.empty()) << driver << r.out;
    }
}

}  // namespace
