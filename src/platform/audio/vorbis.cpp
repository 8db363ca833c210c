/*
 * Loads Ogg Vorbis files whole into memory and decodes them on demand through stb_vorbis.
 * read_vorbis_file opens a throwaway decoder to check the data and fill in channels, rate and
 * length, then hands out a shared immutable clip. Each VorbisStream opens a decoder of its own
 * over those same bytes, so several can play one clip at separate positions. decode_all drains
 * such a stream from start to end.
 */
#include "platform/audio/vorbis.h"

#include <cstdio>
#include <fstream>
#include <iterator>

// Debian's libstb already holds the decoder's implementation: only its declarations are wanted
// here. The browser build has no such library and compiles the decoder in this file.
#ifndef ZDAYS_COMPILE_STB_VORBIS
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb_vorbis.h>

namespace zd {

float EncodedClip::seconds() const {
    return sample_rate > 0 ? static_cast<float>(frames) / static_cast<float>(sample_rate) : 0.0f;
}

namespace {

// stb_vorbis reads straight from this memory without copying it, so `c.bytes` must stay alive and
// unchanged until the decoder is closed.
stb_vorbis* open_decoder(const EncodedClip& c, int* error) {
    return stb_vorbis_open_memory(c.bytes.data(), static_cast<int>(c.bytes.size()), error, nullptr);
}

}  // namespace

std::shared_ptr<const EncodedClip> read_vorbis_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the sound file '" + path + "'";
        return nullptr;
    }
    auto clip = std::make_shared<EncodedClip>();
    clip->path = path;
    clip->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int code = 0;
    stb_vorbis* v = open_decoder(*clip, &code);
    if (!v) {
        error = "the sound file '" + path + "' is not Ogg Vorbis (decoder error " +
                std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    clip->channels = info.channels;
    clip->sample_rate = static_cast<int>(info.sample_rate);
    clip->frames = static_cast<long>(stb_vorbis_stream_length_in_samples(v));
    stb_vorbis_close(v);
    // A file can open as Vorbis and still be refused here, for instance one with six channels or
    // no frames.
    if (clip->channels < 1 || clip->channels > 2 || clip->sample_rate <= 0 || clip->frames <= 0) {
        error = "the sound file '" + path + "' is empty or has " + std::to_string(clip->channels) +
                " channels (mono or stereo expected)";
        return nullptr;
    }
    return clip;
}

VorbisStream::VorbisStream(std::shared_ptr<const EncodedClip> clip) : clip_(std::move(clip)) {
    int code = 0;
    // A null clip or a failed open leaves decoder_ null: ok() is then false and read() gives 0.
    if (clip_) decoder_ = open_decoder(*clip_, &code);
}

VorbisStream::~VorbisStream() {
    if (decoder_) stb_vorbis_close(decoder_);
}

int VorbisStream::read(float* out, int frames) {
    if (!decoder_ || frames <= 0) return 0;
    int done = 0;
    while (done < frames) {
        // The capacity is passed in floats but the result counts frames. With 1000 of 4096 frames
        // done, the next call writes at float 2000 with room for 6192.
        const int got = stb_vorbis_get_samples_float_interleaved(decoder_, 2, out + 2 * done,
                                                                 2 * (frames - done));
        if (got <= 0) break;
        done += got;
    }
    return done;
}

void VorbisStream::rewind() {
    if (decoder_) stb_vorbis_seek_start(decoder_);
}

std::vector<float> decode_all(const std::shared_ptr<const EncodedClip>& clip) {
    std::vector<float> out;
    VorbisStream s(clip);
    float block[2 * 4096];
    for (int got; (got = s.read(block, 4096)) > 0;) out.insert(out.end(), block, block + 2 * got);
    return out;
}

}  // namespace zd
