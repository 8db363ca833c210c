// A scripted minute in the yard (the bot plays, seed 1), recorded with --record-audio and measured
// as a listener would judge it: headroom, the limiter idle, weight in the blasts, never dead air.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zd {
namespace {

// Plays one headless minute of the game with its sound recorded, reads the WAV back, and measures
// what a listener would notice. The suite set-up launches the program once, read_wav fills the one
// shared Recording, and the four tests only read it. Samples alternate left and right, so frame i
// sits at 2 * i and 2 * i + 1, and a marker pairs a frame position with a clip label. Without
// ZDAYS_BIN the tests skip; if the run or the read failed, they fail before their bodies start.
struct Recording {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::vector<std::pair<long, std::string>> markers;
    long frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// Little-endian, as RIFF stores its numbers. The top byte is cast before the shift because a value
// of 128 or more, moved up 24 bits as an int, would run into the sign bit.
std::uint32_t u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads a RIFF WAV: fmt, data, and the cue points with their labels.
bool read_wav(const std::string& path, Recording& r) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    std::map<std::uint32_t, long> cues;
    std::map<std::uint32_t, std::string> labels;
    // Walks the chunks after the 12-byte RIFF header. Each has a four-letter id, a four-byte size
    // and a body; ids not handled below are stepped over.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const unsigned char* h = b.data() + at;
        const std::size_t size = u32(h + 4);
        // A chunk that claims more bytes than the file holds means a truncated recording.
        if (at + 8 + size > b.size()) return false;
        const unsigned char* body = h + 8;
        if (!std::memcmp(h, "fmt ", 4)) {
            r.channels = body[2] | (body[3] << 8);
            r.rate = static_cast<int>(u32(body + 4));
            r.bits = body[14] | (body[15] << 8);
        } else if (!std::memcmp(h, "data", 4)) {
            r.samples.resize(size / 2);
            std::memcpy(r.samples.data(), body, r.samples.size() * 2);
        } else if (!std::memcmp(h, "cue ", 4)) {
            // The body is a count followed by 24-byte records: the cue id comes first, its frame
            // position four bytes later.
            for (std::uint32_t k = 0; k < u32(body); ++k)
                cues[u32(body + 4 + 24 * k)] = u32(body + 8 + 24 * k);
        } else if (!std::memcmp(h, "LIST", 4) && !std::memcmp(body, "adtl", 4)) {
            // Sub-chunks start after the four letters "adtl". In a "labl" one, the cue id follows
            // the 8-byte header and the zero-ended text follows the id.
            for (std::size_t p = 4; p + 8 <= size;) {
                const std::size_t s = u32(body + p + 4);
                if (!std::memcmp(body + p, "labl", 4))
                    labels[u32(body + p + 8)] =
                        std::string(reinterpret_cast<const char*>(body + p + 12));
                p += 8 + s + (s % 2);
            }
        }
        // Bodies of odd size carry one padding byte that the size leaves out: a body of 5 bytes
        // moves the walk on by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    // Joins the two maps on the cue id, so markers come out in id order; a cue without a label
    // gets an empty name.
    for (const auto& [id, frame] : cues) r.markers.push_back({frame, labels[id]});
    return r.rate > 0 && r.channels == 2 && r.bits == 16;
}

// Share of a stretch's energy under 200 Hz: two cascaded 2nd-order low-passes.
float low_share(const Recording& r, long from, long frames) {
    struct Lowpass {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        Lowpass(double hz, double rate) {
            const double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / (2 * 0.7071);
            const double a0 = 1 + alpha, c = std::cos(w);
            b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0, a1 = -2 * c / a0;
            a2 = (1 - alpha) / a0;
        }
        // z1 and z2 carry the filter's memory from one sample to the next, so samples must be fed
        // in order and each pass needs its own fresh object.
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    Lowpass first(200, r.rate), second(200, r.rate);
    double all = 0, low = 0;
    for (long i = from; i < from + frames && i < r.frames(); ++i) {
        // Averages the two channels and scales to about -1..1 in one step: 65534 is 2 * 32767.
        const double x = (r.samples[2 * i] + r.samples[2 * i + 1]) / 65534.0;
        const double y = second.run(first.run(x));
        all += x * x;
        low += y * y;
    }
    return all > 0 ? static_cast<float>(low / all) : 0.0f;
}

class RecordedYardMinute : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const char* bin = std::getenv("ZDAYS_BIN");
        if (!bin) return;
        const std::string dir = testing::TempDir();
        // The process id keeps test processes running side by side from writing to the same files.
        const std::string tag = std::to_string(getpid());
        wav_ = dir + "zdays_yard_minute_" + tag + ".wav";
        const std::string cmd = "'" + std::string(bin) +
                                "' --headless --scene yard --seconds 60 --seed 1 --bot --prefs '" +
                                dir + "zdays_yard_minute_" + tag + ".sqlite3' --record-audio '" +
                                wav_ + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        // The order matters: the WAV is read only after a normal exit with code 0, and it is
        // deleted afterwards whatever the outcome.
        ran_ = WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_wav(wav_, rec_);
        std::remove(wav_.c_str());
    }
    void SetUp() override {
        if (!std::getenv("ZDAYS_BIN")) GTEST_SKIP() << "ZDAYS_BIN is not set (run through ctest)";
        ASSERT_TRUE(ran_) << "the recorded run failed or wrote no WAV file";
    }
    static inline Recording rec_;
    static inline bool ran_ = false;
    static inline std::string wav_;
};

TEST_F(RecordedYardMinute, LastsTheMinuteAndMarksEveryClip) {
    // Exact to the frame: at a rate of 48000, for instance, it must be 2880000.
    EXPECT_EQ(rec_.frames(), 60L * rec_.rate);
    int shots = 0, blasts = 0;
    for (const auto& [frame, clip] : rec_.markers) {
        EXPECT_GE(frame, 0);
        EXPECT_LE(frame, rec_.frames());
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        shots += clip.rfind("shot_", 0) == 0;
        blasts += clip.rfind("explosion", 0) == 0;
    }
    EXPECT_GT(shots, 10);
    EXPECT_GE(blasts, 1);
}

TEST_F(RecordedYardMinute, KeepsItsHeadroomAndTheLimiterIdle) {
    int peak = 0;
    long limited = 0;
    // This comes to 24575; fewer than one sample in a thousand may be louder than that.
    const int knee = static_cast<int>(0.75 * 32767);  // where the mixer's limiter starts to bend
    for (std::int16_t s : rec_.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        limited += std::abs(static_cast<int>(s)) > knee;
    }
    EXPECT_LT(peak, 32767) << "a sample at full scale";
    EXPECT_LE(20 * std::log10(peak / 32767.0), -1.0) << "peak above -1 dBFS";
    EXPECT_LT(static_cast<double>(limited) / rec_.samples.size(), 0.001)
        << limited << " samples limited";
}

TEST_F(RecordedYardMinute, BlastsHaveTheirLowEnd) {
    for (const auto& [frame, clip] : rec_.markers) {
        if (clip.rfind("explosion", 0) != 0) continue;
        // Measures the first 150 ms from the marker, for example 7200 frames at 48000 Hz.
        const float share = low_share(rec_, frame, rec_.rate * 15 / 100);
        EXPECT_GT(share, 0.35f) << clip << " at " << frame / static_cast<float>(rec_.rate) << " s";
    }
}

TEST_F(RecordedYardMinute, NeverFallsIntoDigitalSilence) {
    long run = 0, longest = 0;
    for (long i = 0; i < rec_.frames(); ++i) {
        // A frame is silent only when both channels are exactly zero; one non-zero sample on
        // either side restarts the count.
        run = rec_.samples[2 * i] == 0 && rec_.samples[2 * i + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 2L * rec_.rate) << "silent for " << longest / rec_.rate << " s";
}

}  // namespace
}  // namespace zd
