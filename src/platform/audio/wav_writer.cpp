/*
 * Records 16-bit stereo sound to a WAV file whose sizes are known only at the end. open() writes a
 * header with a zero data size, write() appends samples behind it, and mark() only collects
 * markers in memory. close() then appends the marker chunks after the samples and goes back to
 * overwrite the header with the real sizes. Until close() has run, the file holds neither markers
 * nor correct sizes.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace zd {

namespace {

// Bytes are pushed low first, as RIFF wants, whatever the machine's own byte order.
void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Takes exactly four characters, so shorter tags carry their own space, as in "fmt " and "cue ".
void put_tag(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// Always gives 44 bytes, which lets close() overwrite the header in place. `riff_bytes` leaves out
// the first 8 bytes (tag and size), hence the 36 for a file without samples or markers.
std::vector<unsigned char> header(int rate, std::uint32_t data_bytes, std::uint32_t riff_bytes) {
    std::vector<unsigned char> h;
    put_tag(h, "RIFF");
    put32(h, riff_bytes);
    put_tag(h, "WAVE");
    put_tag(h, "fmt ");
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 2);
    put32(h, static_cast<std::uint32_t>(rate));
    // Bytes per second: two channels of two bytes make 4 per frame, so 48000 Hz gives 192000.
    put32(h, static_cast<std::uint32_t>(rate) * 4);
    put16(h, 4);
    put16(h, 16);
    put_tag(h, "data");
    put32(h, data_bytes);
    return h;
}

}  // namespace

bool WavWriter::open(const std::string& path, int sample_rate, std::string& error) {
    // Finishes any recording still open, using its own frames and markers, before they are reset
    // below.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the sound recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    rate_ = sample_rate;
    frames_ = 0;
    markers_.clear();
    const auto h = header(rate_, 0, 36);
    std::fwrite(h.data(), 1, h.size(), file_);
    return true;
}

void WavWriter::write(const float* stereo, int frames) {
    if (!file_ || frames <= 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * 2);
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        const float v = std::clamp(stereo[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        buffer_[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    // Little-endian samples, as WAV wants them, on the machines this runs on.
    std::fwrite(buffer_.data(), sizeof(std::int16_t), buffer_.size(), file_);
    frames_ += frames;
}

void WavWriter::mark(long frame, std::string label) {
    if (file_) markers_.push_back({std::max(0L, frame), std::move(label)});
}

void WavWriter::close() {
    if (!file_) return;
    const auto data_bytes = static_cast<std::uint32_t>(frames_ * 4);
    std::vector<unsigned char> tail;
    if (!markers_.empty()) {
        put_tag(tail, "cue ");
        // A count of 4 bytes, then six 4-byte fields per point: two markers give 52.
        put32(tail, static_cast<std::uint32_t>(4 + 24 * markers_.size()));
        put32(tail, static_cast<std::uint32_t>(markers_.size()));
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            // Ids start at 1 and must match those in the labels below, which is how a label finds
            // its cue point.
            put32(tail, static_cast<std::uint32_t>(i + 1));
            put32(tail, static_cast<std::uint32_t>(markers_[i].frame));
            put_tag(tail, "data");
            put32(tail, 0);
            put32(tail, 0);
            put32(tail, static_cast<std::uint32_t>(markers_[i].frame));
        }
        std::vector<unsigned char> list;
        put_tag(list, "adtl");
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            const std::string& s = markers_[i].label;
            // Counts the id, the text and its closing zero, but not the padding byte. "bell" gives
            // 4 + 4 + 1 = 9, which is odd, so one more zero follows to keep the next chunk on an
            // even offset.
            const std::uint32_t size = static_cast<std::uint32_t>(4 + s.size() + 1);
            put_tag(list, "labl");
            put32(list, size);
            put32(list, static_cast<std::uint32_t>(i + 1));
            for (char ch : s) list.push_back(static_cast<unsigned char>(ch));
            list.push_back(0);
            if (size % 2) list.push_back(0);
        }
        put_tag(tail, "LIST");
        // Taken once the list is complete, so here the padding bytes do count.
        put32(tail, static_cast<std::uint32_t>(list.size()));
        for (unsigned char b : list) tail.push_back(b);
    }
    std::fwrite(tail.data(), 1, tail.size(), file_);
    const auto h =
        header(rate_, data_bytes, static_cast<std::uint32_t>(36 + data_bytes + tail.size()));
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fclose(file_);
    // Makes a second close(), such as the destructor's, do nothing.
    file_ = nullptr;
}

}  // namespace zd
