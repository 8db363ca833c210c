// Writes what the mixer plays to a WAV file: 16-bit stereo PCM, with a marker (a labelled cue
// point, shown by sound editors) where each clip started, so a recorded run can be listened to and
// measured without a sound card.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zd {

class WavWriter {
  public:
    ~WavWriter() { close(); }
    // Creates the file; false with the reason (naming the file) when it cannot.
    bool open(const std::string& path, int sample_rate, std::string& error);
    bool is_open() const { return file_ != nullptr; }
    // Appends interleaved stereo frames in -1..1 (clamped).
    void write(const float* stereo, int frames);
    // A marker at the frame `frame` (counted from the start of the file).
    void mark(long frame, std::string label);
    long frames_written() const { return frames_; }
    // Writes the markers and the header sizes; the file is complete after this.
    void close();

  private:
    struct Marker {
        long frame;
        std::string label;
    };
    std::FILE* file_ = nullptr;
    int rate_ = 48000;
    long frames_ = 0;
    std::vector<Marker> markers_;
    std::vector<std::int16_t> buffer_;
};

}  // namespace zd
