// Ogg Vorbis recordings (music, long sounds): the file is read whole, compressed, once; each voice
// that plays it decodes its own stream a block at a time, so a three-minute track never sits in
// memory as samples. stb_vorbis does the decoding (the same in the desktop and browser builds).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace zd {

// An Ogg Vorbis file as it is on disk, checked to decode.
struct EncodedClip {
    std::string path;
    std::vector<unsigned char> bytes;
    int channels = 0;
    int sample_rate = 0;
    long frames = 0;  // length in sample frames
    float seconds() const;
};

// Reads and checks an Ogg Vorbis file. Null, with the reason in `error` (naming the file), when it
// cannot be read or is not Ogg Vorbis.
std::shared_ptr<const EncodedClip> read_vorbis_file(const std::string& path, std::string& error);

// One decoding pass over an EncodedClip, always giving stereo frames.
class VorbisStream {
  public:
    explicit VorbisStream(std::shared_ptr<const EncodedClip> clip);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool ok() const { return decoder_ != nullptr; }
    // Decodes up to `frames` interleaved stereo frames into `out`; fewer (0) at the end.
    int read(float* out, int frames);
    // Back to the first frame (for loops).
    void rewind();
    const EncodedClip& clip() const { return *clip_; }

  private:
    std::shared_ptr<const EncodedClip> clip_;
    stb_vorbis* decoder_ = nullptr;
};

// Decodes a whole file to interleaved stereo (tests, analysis).
std::vector<float> decode_all(const std::shared_ptr<const EncodedClip>& clip);

}  // namespace zd
