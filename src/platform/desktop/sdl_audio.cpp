/*
 * Opens the default output through SDL and feeds it from a Mixer, which SDL's audio thread calls
 * through the callback. The audio subsystem is started by open and released by close, or by open
 * itself when no device opens.
 */
#include "platform/desktop/sdl_audio.h"

namespace zd {

bool AudioDevice::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    // Only the rate may differ from the request, so the callback can count on stereo floats while
    // the mixer takes its rate from `have`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = std::make_unique<Mixer>(have.freq);
    // The device opens paused; it starts only now that the mixer exists.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ == 0) return;
    // SDL lets a running callback finish before this returns, so the mixer is no longer in use
    // afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioDevice*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo frame is 8 bytes, so 8192 bytes make 1024 frames.
    int frames = len / static_cast<int>(2 * sizeof(float));
    if (self->mixer_)
        self->mixer_->mix(out, frames);
    else
        SDL_memset(stream, 0, static_cast<size_t>(len));
}

}  // namespace zd
