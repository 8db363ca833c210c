// The recorded music: each loop runs from its end into its start without a step, and a stream
// decoded block by block gives the same samples as the whole file decoded at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "platform/audio/vorbis.h"

namespace zd {
namespace {

// Loads recorded music from the content folder and checks the decoded samples for a smooth loop
// point, for equal results from block-wise and whole-file decoding, and for errors that name the
// file. This helper reports a failed load but still returns the null clip, so its callers test the
// pointer before decoding. Decoded samples are interleaved stereo throughout.
std::shared_ptr<const EncodedClip> music(const std::string& name) {
    std::string error;
    auto clip = read_vorbis_file(content_dir() + "/audio/music/" + name + ".ogg", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

TEST(Music, LoopsMeetWithoutAStepAtTheLoopPoint) {
    for (std::string name : {"music_menu", "music_rest", "music_fight"}) {
        SCOPED_TRACE(name);
        auto clip = music(name);
        if (!clip) continue;
        const std::vector<float> s = decode_all(clip);
        ASSERT_EQ(s.size(), 2 * static_cast<std::size_t>(clip->frames));
        const std::size_t frames = s.size() / 2;
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float> steps;
            for (std::size_t i = 1; i < frames; ++i)
                steps.push_back(std::fabs(s[2 * i + ch] - s[2 * (i - 1) + ch]));
            std::sort(steps.begin(), steps.end());
            // The median step is only printed; the limit is the 99th percentile on the next line.
            // The jump from the last frame to the first may be no larger than a step the music
            // itself seldom exceeds.
            const float typical = steps[steps.size() / 2];
            const float big = steps[steps.size() * 99 / 100];
            const float seam = std::fabs(s[ch] - s[2 * (frames - 1) + ch]);
            EXPECT_LE(seam, big) << "channel " << ch << ", typical step " << typical;
            // Loud on both sides of the seam: the loop is one piece, not two fades.
            float level_end = 0, level_start = 0;
            // A tenth of a second, for example 4410 frames at 44100 Hz.
            const std::size_t window = static_cast<std::size_t>(clip->sample_rate) / 10;
            for (std::size_t i = 0; i < window; ++i) {
                level_start += s[2 * i + ch] * s[2 * i + ch];
                level_end += s[2 * (frames - 1 - i) + ch] * s[2 * (frames - 1 - i) + ch];
            }
            EXPECT_GT(std::sqrt(level_start / window), 0.01f);
            EXPECT_GT(std::sqrt(level_end / window), 0.01f);
            // These are sums of squares, so a factor of 4 is a factor of 2 in amplitude, about 6
            // dB either way.
            EXPECT_LT(level_start / level_end, 4.0f);
            EXPECT_GT(level_start / level_end, 0.25f);
        }
    }
}

TEST(Music, AStreamReadInBlocksMatchesTheWholeFileAndRewinds) {
    auto clip = music("music_menu");
    ASSERT_TRUE(clip);
    const std::vector<float> whole = decode_all(clip);
    VorbisStream stream(clip);
    ASSERT_TRUE(stream.ok());
    // The size is in frames, two floats each. An odd number such as 333 makes it likely that block
    // edges fall inside the decoder's own packets.
    std::vector<float> blocks, block(2 * 333);
    // read returns frames, and the last block may be short, so only the part it filled is copied;
    // the rest still holds older samples.
    for (int got; (got = stream.read(block.data(), 333)) > 0;)
        blocks.insert(blocks.end(), block.begin(), block.begin() + 2 * got);
    EXPECT_EQ(blocks, whole);
    // The stream is at its end here, so matching the opening samples again shows that no decoder
    // state is left over.
    stream.rewind();
    ASSERT_EQ(stream.read(block.data(), 333), 333);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), whole.begin()));
}

TEST(Music, AFileThatIsNotVorbisIsRefusedByName) {
    std::string error;
    // The first file exists but is not Vorbis, the second does not exist; both must give null and
    // an error that names the path.
    EXPECT_FALSE(read_vorbis_file(content_dir() + "/scenes/yard.json", error));
    EXPECT_NE(error.find("yard.json"), std::string::npos) << error;
    EXPECT_FALSE(read_vorbis_file("/no/such/file.ogg", error));
    EXPECT_NE(error.find("/no/such/file.ogg"), std::string::npos) << error;
}

}  // namespace
}  // namespace zd
