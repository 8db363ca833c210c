// --record-audio in a window: with a sound device the blocks it plays go to the file; with none
// the same mixer runs at the frames' pace, so a recording never depends on a sound card.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/display.h"

namespace {

// An empty result means the variable is not set, and both tests skip on it.
std::string binary() {
    const char* b = std::getenv("ZDAYS_BIN");
    return b ? b : "";
}

// The process id in the name keeps test programs running at the same time out of each other's
// files.
std::string temp(const std::string& name) {
    return ::testing::TempDir() + "zdays_recwin_" + std::to_string(getpid()) + "_" + name;
}

// The data chunk's size in stereo 16-bit frames and the largest sample; -1 when not a WAV.
struct Heard {
    long frames = -1;
    int peak = 0;
};

// Walks the RIFF chunks from byte 12, after the file header. Each chunk is a four-letter name, a
// little-endian 32-bit size and that many bytes.
Heard read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    Heard h;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return h;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        // The top byte is widened before the shift, because shifted by 24 as an int it would reach
        // the sign bit.
        const std::size_t size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) |
                                 (static_cast<std::size_t>(b[at + 7]) << 24);
        // A data chunk that claims more bytes than the file holds is not counted, so frames stays
        // -1.
        if (std::string(b.begin() + at, b.begin() + at + 4) == "data" &&
            at + 8 + size <= b.size()) {
            h.frames = static_cast<long>(size / 4);
            for (std::size_t i = at + 8; i + 1 < at + 8 + size; i += 2) {
                // The cast to short restores the sign: bytes ff ff make 65535, which becomes -1
                // and counts as a peak of 1.
                const int v = static_cast<short>(b[i] | (b[i + 1] << 8));
                h.peak = std::max(h.peak, std::abs(v));
            }
        }
        // Chunks are padded to an even length, so a chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    return h;
}

TEST(DesktopRecordAudio, TheMenuIsRecordedWithAndWithoutASoundDevice) {
    if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    ZD_REQUIRE_DISPLAY();
    // SDL cannot open a driver of the second name, so that run has no sound device to set the
    // pace.
    for (const char* driver : {"dummy", "no_such_driver"}) {
        SCOPED_TRACE(driver);
        const std::string wav = temp(std::string(driver) + ".wav");
        const std::string cmd = std::string("SDL_AUDIODRIVER=") + driver + " timeout 60 '" +
                                binary() + "' --prefs '" + temp("prefs.sqlite3") +
                                "' --scene menu_fps --frames 90 --size 320x200 --record-audio '" +
                                wav + "' >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        // A run that hangs is ended by timeout with status 124, so it fails here too.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        const Heard h = read_wav(wav);
        std::remove(wav.c_str());
        // 90 frames at 60 a second last 1.5 s, or 72000 sample frames at 48000 Hz; asking for more
        // than 24000 leaves a wide margin.
        EXPECT_GT(h.frames, 48000 / 2) << "about 1.5 s of the menu";
        EXPECT_GT(h.peak, 300) << "the menu's music is in it";
        // No sample may reach full scale, so a mix that clips fails.
        EXPECT_LT(h.peak, 32767);
    }
}

TEST(DesktopRecordAudio, AFileThatCannotBeMadeIsRefusedByName) {
    if (binary().empty()) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
    const std::string err = temp("err.txt");
    // Only the error output is kept, in a file, because the refusal has to name the path.
    const std::string cmd = "SDL_AUDIODRIVER=dummy timeout 60 '" + binary() + "' --prefs '" +
                            temp("prefs.sqlite3") +
                            "' --headless --scene yard --seconds 1 --record-audio "
                            "/no/such/folder/run.wav >/dev/null 2>'" +
                            err + "'";
    const int status = std::system(cmd.c_str());
    // Exactly status 2 is wanted, which tells a refusal from a crash or from the 124 of timeout.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    std::ifstream e(err);
    const std::string text((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    EXPECT_NE(text.find("/no/such/folder/run.wav"), std::string::npos) << text;
}

}  // namespace
